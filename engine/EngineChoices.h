#pragma once

// Value sets of the plug-in's choice parameters, as the engine and the plug-in read them
// (the integer part of the stored parameter value). The numbers are stored in host projects
// through the parameter values, so they never change.

enum FilterType : int
{
  kFilterLowPass = 0,
  kFilterHighPass = 1,
  kFilterBandPass = 2,
  kFilterBandStop = 3
};

enum FilterSlope : int
{
  kSlope12dB = 0,
  kSlope24dB = 1
};

enum LfoSync : int
{
  kSyncOff = 0,
  kSync16th = 1,
  kSync8th = 2,
  kSync8thDotted = 3,
  kSync4th = 4,
  kSync4thDotted = 5,
  kSyncHalfBar = 6,
  kSyncBar = 7
};

enum LfoWaveform : int
{
  kWaveSine = 0,
  kWaveTriangle = 1,
  kWaveSquare = 2,
  kWaveSaw = 3
};

// The resonant filter's two ways of filtering (not a plug-in parameter: the plug-in always runs
// the RBJ stages).
enum FilterMode : int
{
  kModeRbj = 0,          // RBJ stages whose Q follows the resonance
  kModeButterworth = 1,  // Butterworth stages with output feedback
};

static_assert(kFilterBandStop == 3 && kSlope24dB == 1 && kSyncBar == 7 && kWaveSaw == 3,
              "choice values are stored in host projects");

#pragma once

#include <cstdint>

// The plug-in's parameter indices. The editor layout and the bindings use the same numbers (the
// bindings as plain parameter indices, the VST3 binding as parameter ids), and host projects
// store values in this order, so the numbers never change.
enum ParamIndex : int32_t
{
  kParamCutoff = 0,
  kParamResonance = 1,
  kParamFilterType = 2,
  kParamFilterSlope = 3,
  kParamCutoffAttack = 4,
  kParamCutoffRelease = 5,
  kParamCutoffEnvAmount = 6,
  kParamCutoffLfoFreq = 7,
  kParamCutoffLfoSync = 8,
  kParamCutoffLfoWaveform = 9,
  kParamCutoffLfoAmount = 10,
  kParamResonanceAttack = 11,
  kParamResonanceRelease = 12,
  kParamResonanceEnvAmount = 13,
  kParamResonanceLfoFreq = 14,
  kParamResonanceLfoSync = 15,
  kParamResonanceLfoWaveform = 16,
  kParamResonanceLfoAmount = 17,
  kParamAnalogSaturation = 18,
  kParamAnalogHiss = 19,
  kParamCount = 20
};

static_assert(kParamAnalogHiss == 19 && kParamCount == 20, "stored in host projects");

#pragma once

#include "engine/Dsp/Cascade.h"
#include "engine/Dsp/CascadeFilter.h"

namespace Dsp {

// A one-stage cascade: the base of the RBJ stage kinds. The owner writes the design set
// (a set-up or SetPassThrough) before the first sample is processed.
class Biquad : public CascadeSpace<1>
{
public:
  Biquad();

protected:
  ~Biquad() = default;
};

// The processing part of a one-stage filter: history for `Channels` channels of one stage,
// zeroed at construction.
template <int Channels>
class BiquadFilter : public CascadeFilter
{
public:
  static_assert(Channels >= 1, "a filter has at least one channel");

  BiquadFilter()
  {
    mNumChannels = Channels;
    mState = mStateArray;
    mStateCapacity = Channels;
  }

  StageState mStateArray[Channels] = {};

protected:
  ~BiquadFilter() = default;
};

// RBJ cookbook second-order stages, evaluated with the parabolic FastSinCos.
// DesignFast(frequency, q): frequency in cycles per sample (below 0.5), q the quality factor.
// Writes the design set only; the current set and the history stay as they are, so a running
// stage continues smoothly into the new coefficients.

// Low-pass, unity gain at DC.
class BiquadLp : public Biquad
{
public:
  void DesignFast(double frequency, double q);
};

// High-pass with inverted polarity: b0 and b2 negative, b1 positive; unity magnitude at
// Nyquist. Two in series pass high frequencies upright.
class BiquadHp : public Biquad
{
public:
  void DesignFast(double frequency, double q);
};

// Band-pass with 0 dB at the centre.
class BiquadBp2 : public Biquad
{
public:
  void DesignFast(double frequency, double q);
};

// Band-stop (notch).
class BiquadBs : public Biquad
{
public:
  void DesignFast(double frequency, double q);
};

// Stage kind + processing part, sharing one Cascade (virtual base).
template <int Channels>
class BiquadLowPass : public BiquadLp, public BiquadFilter<Channels>
{
};

template <int Channels>
class BiquadHighPass : public BiquadHp, public BiquadFilter<Channels>
{
};

template <int Channels>
class BiquadBandPass2 : public BiquadBp2, public BiquadFilter<Channels>
{
};

template <int Channels>
class BiquadBandStop : public BiquadBs, public BiquadFilter<Channels>
{
};

}  // namespace Dsp

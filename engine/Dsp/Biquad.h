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

// w0 = 2 pi frequency (frequency in cycles per sample) with its sine and cosine, exact or from
// the parabolic FastSinCos (which wraps w0 once into [-pi, pi]; w0 itself is kept unwrapped).
// Every RBJ set-up starts from one of them.
struct RbjAngle
{
  double w0;
  double s;
  double c;
};
// [any thread]
RbjAngle ExactAngle(double frequency);
// [any thread]
RbjAngle ParabolicAngle(double frequency);

// RBJ cookbook second-order stages (Audio EQ Cookbook, R. Bristow-Johnson). Each kind has three
// set-ups writing the design set of its one stage:
//   Design(frequency, q)            exact sine and cosine of w0;
//   DesignFast(frequency, q)        the parabolic FastSinCos (what the resonant filter uses);
//   DesignFromSinCos(s, c, q)       the coefficients from s = sin w0, c = cos w0 (the common half
//                                   of the two others).
// frequency in cycles per sample (below 0.5), q the quality factor. The current set and the
// history stay as they are, so a running stage continues smoothly into the new coefficients.
// These four divide by D = 1 + alpha per coefficient; the further kinds multiply by 1 / a0.
// [audio thread] all set-ups.

// Low-pass, unity gain at DC.
class BiquadLp : public Biquad
{
public:
  void Design(double frequency, double q);
  void DesignFast(double frequency, double q);
  void DesignFromSinCos(double s, double c, double q);
};

// High-pass with inverted polarity: b0 and b2 negative, b1 positive; unity magnitude at
// Nyquist. Two in series pass high frequencies upright.
class BiquadHp : public Biquad
{
public:
  void Design(double frequency, double q);
  void DesignFast(double frequency, double q);
  void DesignFromSinCos(double s, double c, double q);
};

// Band-pass with 0 dB at the centre.
class BiquadBp2 : public Biquad
{
public:
  void Design(double frequency, double q);
  void DesignFast(double frequency, double q);
  void DesignFromSinCos(double s, double c, double q);
};

// Band-stop (notch).
class BiquadBs : public Biquad
{
public:
  void Design(double frequency, double q);
  void DesignFast(double frequency, double q);
  void DesignFromSinCos(double s, double c, double q);
};

// The sets of the four kinds above at one s, c and q, each exactly as its DesignFromSinCos
// writes it, with alpha, D and the feedback pair (the same for all four) worked out once.
// [audio thread]
void DesignRbjKindsFromSinCos(double s, double c, double q, BiquadLp& lowPass, BiquadHp& highPass,
                              BiquadBp2& bandPass, BiquadBs& bandStop);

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

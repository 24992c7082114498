#pragma once

// The pole/zero filters of the engine.
//
// A design is three steps: analog prototype, bilinear transform into the digital layout,
// realisation into the cascade. Design() does them through the virtual slot; an owner that
// holds the filter by value performs them directly, with the same result:
//
//     Dsp::ButterLowPass<2, 2> filter;
//     Dsp::DesignSpec args;
//     args.mOrder = 2;
//     args.mSampleRate = 1.0;
//     args.mCutoffFrequency = 0.1;             // cycles per sample
//     filter.mAnalog.DesignPrototype(args);    // prototype design into the analog layout
//     filter.mTransform.Transform(args, filter, filter.mAnalog);  // into the digital layout
//     filter.Realize(filter);                  // digital layout into the stages
//     filter.ProcessDirectForm2(frames, interleavedStereo, 0);
//
// For ButterBandPass set mCenterFrequency and mBandWidth instead of the cutoff; for
// ChebyIILowPass also mStopBandDb. Realising again rewrites the design sets only; the
// history (and the current sets) carry on.

#include "engine/Dsp/DesignSpec.h"
#include "engine/Dsp/PoleFilter.h"
#include "engine/Dsp/Prototype.h"
#include "engine/Dsp/Transform.h"

namespace Dsp {

// Runs the three design steps on a filter of any PoleFilterSpace.
template <class Filter>
void DesignPoleFilter(Filter& filter, const DesignSpec& args)
{
  filter.mAnalog.DesignPrototype(args);
  filter.mTransform.Transform(args, filter, filter.mAnalog);
  filter.Realize(filter);
}

// Butterworth low-pass of the given order (poles = order).
template <int Order, int Channels>
class ButterLowPass final : public PoleFilterSpace<Butter, LowPass, Order, Channels>
{
public:
  void Design(const DesignSpec& args) override { DesignPoleFilter(*this, args); }
};

// Butterworth high-pass of the given order.
template <int Order, int Channels>
class ButterHighPass final : public PoleFilterSpace<Butter, HighPass, Order, Channels>
{
public:
  void Design(const DesignSpec& args) override { DesignPoleFilter(*this, args); }
};

// Butterworth band-pass from a prototype of the given order (twice as many poles).
template <int Order, int Channels>
class ButterBandPass final : public PoleFilterSpace<Butter, BandPass, Order * 2, Channels>
{
public:
  void Design(const DesignSpec& args) override { DesignPoleFilter(*this, args); }
};

// Chebyshev II low-pass of the given order (the anti-alias filters).
template <int Order, int Channels>
class ChebyIILowPass final : public PoleFilterSpace<ChebyII, LowPass, Order, Channels>
{
public:
  void Design(const DesignSpec& args) override { DesignPoleFilter(*this, args); }
};

}  // namespace Dsp

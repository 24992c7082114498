#pragma once

#include "engine/Dsp/SettledHistory.h"

// First-order stereo filter y = b1*x1 + b0*x + a1*y1 (a1 added), used as the resonant filter's
// DC blocker. Coefficients are set by the owner; the history is kept per channel.
struct OnePoleFilter
{
  struct Channel
  {
    double mLastInput = 0.0;
    double mLastOutput = 0.0;
  };

  // [audio thread] One sample of one channel (0 left, 1 right). A tiny offset is added to the
  // input so the recursion never decays into denormal numbers on silence.
  double Process(int channel, double x)
  {
    Channel& history = mChannels[channel];
    x = x + kDenormalOffset;
    const double y = mB1 * history.mLastInput + mB0 * x + mA1 * history.mLastOutput;
    history.mLastInput = x;
    history.mLastOutput = y;
    return y;
  }

  // [audio thread] The offset is DC, which the filter removes: on silence the output decays
  // towards zero like any one-pole history. An output that has decayed below
  // Dsp::kSettledHistory is cleared (the owner calls this at least every Dsp::kSettleFrames
  // frames); the inputs, which carry the offset, never decay.
  void Settle()
  {
    for (Channel& channel : mChannels) channel.mLastOutput = Dsp::Settled(channel.mLastOutput);
  }

  static constexpr double kDenormalOffset = 1e-23;

  Channel mChannels[2];
  double mB0 = 0.0;
  double mB1 = 0.0;
  double mA1 = 0.0;
};

#pragma once

namespace Dsp {

// Parameters of a pole/zero design, filled by the caller. Frequencies are in the unit of
// mSampleRate (the engine passes 1.0, so cycles per sample).
struct DesignSpec
{
  int mOrder = 0;  // prototype order
  double mSampleRate = 1.0;
  double mCutoffFrequency = 0.0;   // low-pass and high-pass
  double mPassBandRippleDb = 0.0;  // Chebyshev I, the Chebyshev shelves, elliptic
  double mStopBandDb = 0.0;        // Chebyshev II stop-band attenuation
  double mCenterFrequency = 0.0;   // band-pass, band-stop
  double mBandWidth = 0.0;         // band-pass, band-stop: cycles per sample, not divided
  double mGainDb = 0.0;            // the shelves
  double mRollOff = 0.0;           // elliptic: stop band from 1 + mRollOff rad/s
};

}  // namespace Dsp

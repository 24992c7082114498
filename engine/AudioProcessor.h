#pragma once

#include <cstddef>
#include <vector>

#include "engine/Dsp/Design.h"

// Block entry of the engine: keeps a dry copy for the wet/dry mix and can run the processing at
// an integer oversampling factor behind a pair of order-6 Chebyshev II anti-alias filters
// (zero-order-hold upsampling, decimation by taking the first frame of each group). The plug-in
// runs it at factor 1.
//
// The engine is never deleted through this base, so the destructor is protected and not virtual.
class AudioProcessor
{
public:
  // [set-up, not processing] Factor n (1 when n <= 0), both anti-alias designs, then a full
  // sample-rate set-up through ReapplySampleRate.
  virtual void SetOversampling(int factor);
  // [any thread, under the plug-in lock] Share of the processed signal, 1.0 = fully wet.
  virtual void SetWetMix(double wetMix);
  // [set-up, not processing] Both anti-alias filters to pass-through, then designed again.
  virtual void DesignAntiAliasFilters();
  // [set-up, not processing] Host sample rate.
  virtual void SetSampleRate(int rate);
  // [audio thread] Processes `frames` interleaved stereo frames in place.
  virtual void ProcessInterleaved(double* samples, int frames) = 0;
  // [set-up, not processing] The sample-rate set-up again with mSampleRate.
  virtual void ReapplySampleRate() = 0;

  // [audio thread] Block entry: 2 * frames interleaved doubles (left, right), in place.
  // 0 or fewer frames change nothing. A non-finite or subnormal input sample is treated as
  // silence.
  // The scratch buffers are only allocated when a block is larger than any reserved before.
  void Process(double* samples, int frames);

  // [set-up, not processing] The anti-alias filters' histories back to 0, as constructed.
  void ClearAntiAliasHistory();

  // [set-up, not processing] Sizes the scratch buffers for blocks of up to
  // maxFrames frames at the current oversampling factor, so Process never allocates for them.
  void ReserveScratch(int maxFrames);

  int mSampleRate = 44100;  // host rate
  int mOversampling = 1;
  double mWetMix = 1.0;
  Dsp::ChebyIILowPass<6, 2> mAntiAliasUp;    // after upsampling
  Dsp::ChebyIILowPass<6, 2> mAntiAliasDown;  // before decimation

protected:
  AudioProcessor() = default;
  ~AudioProcessor() = default;

private:
  static constexpr int kAntiAliasOrder = 6;
  static constexpr double kAntiAliasStopBandDb = 9.0;

  void DesignAntiAliasFilter(Dsp::ChebyIILowPass<6, 2>& filter) const;
  // Grows `buffer` to hold `samples` doubles (never shrinks).
  static void EnsureSize(std::vector<double>& buffer, std::size_t samples);

  std::vector<double> mDry;        // dry copy (factor 1) or dry copy of the upsampled block
  std::vector<double> mUpsampled;  // upsampled block (factor >= 2)
};

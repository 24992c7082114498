#include "engine/AudioProcessor.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/Dsp/Double2.h"

namespace {
// A non-finite or subnormal sample becomes silence (+0); normal samples and zeros pass bit for
// bit. Subnormal input would put the filters' arithmetic on the processor's slow path.
inline double UsableOrSilence(double x) { return std::isnormal(x) || x == 0.0 ? x : 0.0; }
}  // namespace

void AudioProcessor::SetOversampling(int factor)
{
  mOversampling = factor <= 0 ? 1 : factor;
  DesignAntiAliasFilter(mAntiAliasUp);
  DesignAntiAliasFilter(mAntiAliasDown);
  ReapplySampleRate();
}

void AudioProcessor::SetWetMix(double wetMix) { mWetMix = wetMix; }

void AudioProcessor::DesignAntiAliasFilters()
{
  mAntiAliasUp.SetPassThrough();
  mAntiAliasDown.SetPassThrough();
  DesignAntiAliasFilter(mAntiAliasUp);
  DesignAntiAliasFilter(mAntiAliasDown);
}

void AudioProcessor::SetSampleRate(int rate) { mSampleRate = rate; }

void AudioProcessor::ClearAntiAliasHistory()
{
  mAntiAliasUp.ClearHistory();
  mAntiAliasDown.ClearHistory();
}

void AudioProcessor::DesignAntiAliasFilter(Dsp::ChebyIILowPass<6, 2>& filter) const
{
  // Cutoff at the host's Nyquist frequency, in cycles per sample of the oversampled rate.
  // The rate product is formed in integers (64-bit, so no overflow for any factor).
  const std::int64_t oversampledRate =
      static_cast<std::int64_t>(mSampleRate) * static_cast<std::int64_t>(mOversampling);
  Dsp::DesignSpec params;
  params.mOrder = kAntiAliasOrder;
  params.mSampleRate = 1.0;
  params.mStopBandDb = kAntiAliasStopBandDb;
  params.mCutoffFrequency = mSampleRate * 0.5 / static_cast<double>(oversampledRate);
  Dsp::DesignPoleFilter(filter, params);
}

void AudioProcessor::EnsureSize(std::vector<double>& buffer, std::size_t samples)
{
  if (buffer.size() < samples) buffer.resize(samples);
}

void AudioProcessor::ReserveScratch(int maxFrames)
{
  if (maxFrames <= 0) return;
  const std::size_t frames = static_cast<std::size_t>(maxFrames);
  if (mOversampling < 2)
  {
    EnsureSize(mDry, 2 * frames);
  }
  else
  {
    const std::size_t samples = 2 * frames * static_cast<std::size_t>(mOversampling);
    EnsureSize(mDry, samples);
    EnsureSize(mUpsampled, samples);
  }
}

void AudioProcessor::Process(double* samples, int frames)
{
  if (frames <= 0 || samples == nullptr) return;
  const std::size_t count = 2 * static_cast<std::size_t>(frames);
  const double wet = mWetMix;
  const double dryGain = 1.0 - wet;

  if (mOversampling < 2)
  {
    EnsureSize(mDry, count);
    double* dry = mDry.data();
    // A frame at a time as one SSE2 vector: UsableOrSilence per lane, by comparisons of the
    // magnitude only (no arithmetic on a subnormal sample); then the mix, per lane as in scalar
    // code.
    const Dsp::Double2 silence(0.0);
    const Dsp::Double2 smallest(std::numeric_limits<double>::min());
    const Dsp::Double2 largest(std::numeric_limits<double>::max());
    for (std::size_t i = 0; i < count; i += 2)
    {
      Dsp::Double2 frame = Dsp::Double2::Load(samples + i);
      const Dsp::Double2 magnitude = Dsp::Abs(frame);
      const Dsp::Double2Mask usable =
          Dsp::Or(Dsp::And(magnitude >= smallest, magnitude <= largest), magnitude == silence);
      frame = Dsp::Select(usable, frame, silence);
      frame.Store(samples + i);
      frame.Store(dry + i);
    }
    ProcessInterleaved(samples, frames);
    const Dsp::Double2 wetGain(wet);
    const Dsp::Double2 dryGain2(dryGain);
    for (std::size_t i = 0; i < count; i += 2)
      (Dsp::Double2::Load(dry + i) * dryGain2 + Dsp::Double2::Load(samples + i) * wetGain)
          .Store(samples + i);
    return;
  }

  // Oversampled: zero-order hold up, anti-alias, process, mix, anti-alias, decimate.
  const std::size_t factor = static_cast<std::size_t>(mOversampling);
  const std::size_t upFrames = static_cast<std::size_t>(frames) * factor;
  if (upFrames > static_cast<std::size_t>(INT_MAX)) return;  // the engine counts frames in int
  const std::size_t upCount = 2 * upFrames;
  EnsureSize(mUpsampled, upCount);
  EnsureSize(mDry, upCount);
  double* up = mUpsampled.data();
  double* dry = mDry.data();
  for (std::size_t frame = 0; frame < static_cast<std::size_t>(frames); ++frame)
  {
    const double left = UsableOrSilence(samples[2 * frame]);
    const double right = UsableOrSilence(samples[2 * frame + 1]);
    for (std::size_t r = 0; r < factor; ++r)
    {
      up[2 * (frame * factor + r)] = left;
      up[2 * (frame * factor + r) + 1] = right;
    }
  }
  mAntiAliasUp.ProcessDirectForm2(upFrames, up, 0);
  for (std::size_t i = 0; i < upCount; ++i) dry[i] = up[i];
  ProcessInterleaved(up, static_cast<int>(upFrames));
  for (std::size_t i = 0; i < upCount; ++i) up[i] = dry[i] * dryGain + up[i] * wet;
  mAntiAliasDown.ProcessDirectForm2(upFrames, up, 0);
  for (std::size_t frame = 0; frame < static_cast<std::size_t>(frames); ++frame)
  {
    samples[2 * frame] = up[2 * frame * factor];
    samples[2 * frame + 1] = up[2 * frame * factor + 1];
  }
}

#include "engine/ResonantFilter.h"

#include <cmath>

namespace
{
constexpr double kTwoPi = 2.0 * 3.141592653589793;
constexpr double kEuler = 2.718281828459045;
constexpr float kDcBlockerHz = 10.0f;     // below audible
constexpr double kMinQ = 0.707;           // resonance 0: Butterworth-like stage
constexpr double kQPerResonance = 5.0;    // resonance 1: q = 5.707
constexpr double kHissLevel = 1e-5;       // -100 dBFS peak
constexpr double kBandWidthPerCutoff = 0.707;
constexpr double kFeedbackGain = 0.95;
constexpr int kButterOrder = 2;

bool IsFinite(const double* values, int count)
{
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(values[i]))
      return false;
  return true;
}

// Clears the history records of a cascade filter that hold a non-finite value.
void ClearNonFiniteRecords(Dsp::CascadeFilter& filter)
{
  if (filter.mState == nullptr)
    return;
  const int records = filter.mNumChannels * filter.mMaxStages;
  for (int i = 0; i < records; ++i)
  {
    Dsp::CascadeFilter::StageState& record = filter.mState[i];
    const double values[4] = {record.x1, record.x2, record.y1, record.y2};
    if (!IsFinite(values, 4))
      record = Dsp::CascadeFilter::StageState{};
  }
}

} // namespace

ResonantFilter::ResonantFilter() = default;

void ResonantFilter::SetupFixedFilters()
{
  // One-pole DC blocker at 10 Hz: pole c = e^(-2*pi*fc/fs), zero at DC, unity gain at
  // Nyquist. The normalised frequency is formed in single precision.
  const float t = kDcBlockerHz / static_cast<float>(mSampleRate);
  const double c = std::pow(kEuler, -kTwoPi * static_cast<double>(t));
  mDcBlocker.mB0 = (1.0 + c) / 2.0;
  mDcBlocker.mB1 = -(1.0 + c) / 2.0;
  mDcBlocker.mA1 = c;

  mNoiseScale = kNoiseScale;
  mNoiseA = kNoiseSeedA;
  mNoiseB = kNoiseSeedB;

  mSaturation = true;

  mDrive = std::exp(0.0);
  mDriveCompensation = 1.0 / mDrive;

  mFeedback[0] = 0.0;
  mFeedback[1] = 0.0;

  for (int pass = 0; pass < 2; ++pass)
  {
    mButterHighPass[pass].SetPassThrough();
    mButterLowPass[pass].SetPassThrough();
    mButterBandPass[pass].SetPassThrough();
    mBandPass[pass].SetPassThrough();
    mHighPass[pass].SetPassThrough();
    mLowPass[pass].SetPassThrough();
    mBandStop[pass].SetPassThrough();
  }
}

double ResonantFilter::DesignFrequency() const
{
  return mCutoff > kMaxDesignFrequency ? kMaxDesignFrequency : mCutoff;
}

void ResonantFilter::UpdateCoefficients()
{
  const double frequency = DesignFrequency();
  if (mMode == 0)
  {
    const double q = mResonance * kQPerResonance + kMinQ;
    for (int pass = 0; pass < 2; ++pass)
    {
      mBandPass[pass].DesignFast(frequency, q);
      mHighPass[pass].DesignFast(frequency, q);
      mLowPass[pass].DesignFast(frequency, q);
      mBandStop[pass].DesignFast(frequency, q);
    }
  }
  else if (mMode == 1)
  {
    Dsp::DesignSpec params;
    params.mOrder = kButterOrder;
    params.mSampleRate = 1.0;
    params.mCutoffFrequency = frequency;
    params.mCenterFrequency = frequency;
    params.mBandWidth = frequency * kBandWidthPerCutoff;
    for (int pass = 0; pass < 2; ++pass)
    {
      Dsp::DesignPoleFilter(mButterHighPass[pass], params);
      Dsp::DesignPoleFilter(mButterLowPass[pass], params);
      Dsp::DesignPoleFilter(mButterBandPass[pass], params);
    }
  }
}

void ResonantFilter::Saturate(double* samples, int count)
{
  for (int i = 0; i < count; ++i)
  {
    double y = std::tanh(mDrive * samples[i]) * mDriveCompensation;
    if (mHiss)
    {
      // White noise from an add/xor generator; the word before the step is the sample.
      const auto n = static_cast<std::int32_t>(mNoiseB);
      y = y + mNoiseScale * kHissLevel * n;
      mNoiseA = mNoiseA ^ mNoiseB;
      mNoiseB = mNoiseA + mNoiseB;
    }
    samples[i] = y;
  }
}

void ResonantFilter::BlockDc(double* frames, int count)
{
  for (int i = 0; i < count; ++i)
  {
    frames[2 * i] = mDcBlocker.Process(0, frames[2 * i]);
    frames[2 * i + 1] = mDcBlocker.Process(1, frames[2 * i + 1]);
  }
}

void ResonantFilter::ProcessRbj(double* frames, int count)
{
  if (count <= 0)
    return;
  const auto n = static_cast<std::uint64_t>(count);
  const int passes = mSlope == 0 ? 1 : 2;
  for (int pass = 0; pass < passes; ++pass)
  {
    switch (mType)
    {
    case 0: mLowPass[pass].ProcessDirectForm1(n, frames, 0); break;
    case 1: mHighPass[pass].ProcessDirectForm1(n, frames, 0); break;
    case 2: mBandPass[pass].ProcessDirectForm1(n, frames, 0); break;
    case 3: mBandStop[pass].ProcessDirectForm1(n, frames, 0); break;
    default: break;
    }
  }
  if (!mSaturation)
    return;
  Saturate(frames, 2 * count);
  BlockDc(frames, count);
}

void ResonantFilter::ProcessButterworth(double* frames, int count)
{
  const int passes = mSlope == 0 ? 1 : 2;
  for (int i = 0; i < count; ++i)
  {
    double* frame = frames + 2 * i;
    const double fedLeft = frame[0] + mFeedback[0];
    const double fedRight = frame[1] + mFeedback[1];
    double lowPass[2] = {fedLeft, fedRight};
    double highPass[2] = {fedLeft, fedRight};
    double bandPass[2] = {fedLeft, fedRight};
    for (int pass = 0; pass < passes; ++pass)
    {
      mButterLowPass[pass].ProcessDirectForm2(1, lowPass, 0);
      mButterHighPass[pass].ProcessDirectForm2(1, highPass, 0);
      mButterBandPass[pass].ProcessDirectForm2(1, bandPass, 0);
    }

    double* chosen = nullptr;
    switch (mType)
    {
    case 0: chosen = lowPass; break;
    case 1: chosen = highPass; break;
    case 2: chosen = bandPass; break; // saturating it also changes the fed-back copy
    default: break;                   // no band-stop here: the frame stays as it came in
    }
    if (chosen != nullptr)
    {
      if (mSaturation)
      {
        Saturate(chosen, 2);
        BlockDc(chosen, 1);
      }
      frame[0] = chosen[0];
      frame[1] = chosen[1];
    }

    mFeedback[0] = bandPass[0] * mResonance * kFeedbackGain;
    mFeedback[1] = bandPass[1] * mResonance * kFeedbackGain;
  }
}

void ResonantFilter::ClearNonFiniteHistory()
{
  for (int pass = 0; pass < 2; ++pass)
  {
    ClearNonFiniteRecords(mButterHighPass[pass]);
    ClearNonFiniteRecords(mButterLowPass[pass]);
    ClearNonFiniteRecords(mButterBandPass[pass]);
    ClearNonFiniteRecords(mLowPass[pass]);
    ClearNonFiniteRecords(mHighPass[pass]);
    ClearNonFiniteRecords(mBandPass[pass]);
    ClearNonFiniteRecords(mBandStop[pass]);
  }
  for (OnePoleFilter::Channel& channel : mDcBlocker.mChannels)
  {
    const double values[2] = {channel.mLastInput, channel.mLastOutput};
    if (!IsFinite(values, 2))
      channel = OnePoleFilter::Channel{};
  }
  if (!IsFinite(mFeedback, 2))
  {
    mFeedback[0] = 0.0;
    mFeedback[1] = 0.0;
  }
}

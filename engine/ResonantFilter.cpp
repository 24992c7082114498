#include "engine/ResonantFilter.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/Dsp/CascadeFilter.h"
#include "engine/Dsp/FastSinCos.h"
#include "engine/Dsp/StereoStage.h"
#include "engine/Dsp/ExactMath.h"

namespace {
constexpr double kTwoPi = 2.0 * 3.141592653589793;
constexpr double kEuler = 2.718281828459045;
constexpr float kDcBlockerHz = 10.0f;  // below audible
constexpr double kHissLevel = 1e-5;    // -100 dBFS peak
// Mode 1's band-pass is as wide as the cutoff times 0.707 (about 1/sqrt 2, the Q of a
// Butterworth pair), so its width follows the cutoff.
constexpr double kBandWidthPerCutoff = 0.707;
// Mode 1 feeds the band-pass output back scaled by the resonance and by this gain, kept below 1
// so that full resonance rings without running away.
constexpr double kFeedbackGain = 0.95;
constexpr int kButterOrder = 2;

using Dsp::DirectForm1Step;

// The design set DesignFast writes for FilterType `Type` (Dsp::BiquadLp, BiquadHp, BiquadBp2,
// BiquadBs: RBJ cookbook with the parabolic sine and cosine), written out so that a run of
// frames designs without two calls per frame, for one frame or two in SSE2 lanes. The same
// operations in the same order as there, so the same bits; the engine's tests compare the two.
template <int Type, class V>
struct RbjDesign
{
  V a1;
  V a2;
  V b0;
  V b1;
  V b2;
};

// x / (2d) from q = x / d: q / 2 is the same double wherever q is finite and zero or at least
// 2^-1021 (halving is then exact, and rounding commutes with it); elsewhere (an overflow to
// infinity, a result in the subnormals, NaN) the quotient is formed as it stands.
template <class V, class Direct>
inline V HalfOf(V q, Direct direct)
{
  const V aq = Dsp::Abs(q);
  const auto exact = Dsp::And(aq < V(__builtin_inf()), Dsp::Or(aq >= V(0x1p-1021), aq == V(0.0)));
  const V half = q * V(0.5);
  if (!Dsp::Any(Dsp::Not(exact))) return half;
  return Dsp::Select(exact, half, direct());
}

template <int Type, class V>
inline RbjDesign<Type, V> RbjSetOf(V frequency, V q)
{
  V s;
  V c;
  Dsp::FastSinCosOf(V(kTwoPi) * frequency, s, c);
  const V alpha = s / (V(2.0) * q);
  const V d = V(1.0) + alpha;
  RbjDesign<Type, V> set;
  set.a1 = (V(2.0) * c) / d;
  set.a2 = (alpha - V(1.0)) / d;
  if constexpr (Type == kFilterLowPass)
  {
    set.b1 = (V(1.0) - c) / d;
    set.b0 = HalfOf(set.b1, [&] { return (V(1.0) - c) / (V(2.0) * d); });
    set.b2 = set.b0;
  }
  else if constexpr (Type == kFilterHighPass)
  {
    // Negated after the division, the form the compiler gives the scalar -(1 + c) / (2d): the
    // same NaN bits too.
    set.b1 = (V(1.0) + c) / d;
    set.b0 = -HalfOf(set.b1, [&] { return (V(1.0) + c) / (V(2.0) * d); });
    set.b2 = set.b0;
  }
  else if constexpr (Type == kFilterBandPass)
  {
    set.b0 = alpha / d;
    set.b1 = V(0.0);
    set.b2 = -(alpha / d);
  }
  else
  {
    set.b0 = V(1.0) / d;
    // (-2c) / d is -(2c / d) exactly (rounding to nearest is symmetric); only a NaN's sign may
    // differ, and a NaN's sign is not part of a design.
    set.b1 = -set.a1;
    set.b2 = set.b0;
  }
  return set;
}

template <int Type>
inline Dsp::Cascade::Coefficients RbjSet(double frequency, double q)
{
  const RbjDesign<Type, double> d = RbjSetOf<Type>(frequency, q);
  return {d.a1, d.a2, d.b0, d.b1, d.b2};
}

// Two frames' designs at once, lane 0 into `first`, lane 1 into `second`.
template <int Type>
inline void RbjSetPair(Dsp::Double2 frequency, Dsp::Double2 q, Dsp::StereoCoefficients& first,
                       Dsp::StereoCoefficients& second)
{
  const RbjDesign<Type, Dsp::Double2> d = RbjSetOf<Type>(frequency, q);
  Dsp::StereoCoefficients::OfLanes(d.a1, d.a2, d.b0, d.b1, d.b2, first, second);
}

// tanh saturation of one sample, then the hiss when it is on: white noise from an add/xor
// generator (words a, b), the word before the step being the sample.
inline double Saturated(double x, double drive, double compensation, bool hiss, double noiseScale,
                        std::uint32_t& a, std::uint32_t& b)
{
  double y = Dsp::Tanh(drive * x) * compensation;
  if (hiss)
  {
    const auto n = static_cast<std::int32_t>(b);
    y = y + noiseScale * kHissLevel * n;
    a = a ^ b;
    b = a + b;
  }
  return y;
}

// A stage object keeps the shape its construction gives it: one stage, two channels, both held
// in the object. For that shape the loops here are ProcessDirectForm1 without its per-call
// set-up, which the engine would otherwise pay in every frame.
template <class Stage>
bool IsPlain(const Stage& stage)
{
  return stage.mStageCount == 1 && stage.mMaxStages == 1 && stage.mNumChannels == 2 &&
         stage.mStages == stage.mStageArray && stage.mState == stage.mStateArray;
}

// count stereo frames through one RBJ stage object; any other shape than the plain one goes
// through the general loop.
template <class Stage>
void RunDirectForm1(Stage& stage, double* frames, int count)
{
  if (!IsPlain(stage))
  {
    stage.ProcessDirectForm1(static_cast<std::uint64_t>(count), frames, 0);
    return;
  }
  const Dsp::Cascade::Coefficients& c = stage.mStageArray[0].design;
  Dsp::CascadeFilter::StageState& left = stage.mStateArray[0];
  Dsp::CascadeFilter::StageState& right = stage.mStateArray[1];
  for (int i = 0; i < count; ++i)
  {
    frames[2 * i] = DirectForm1Step(c, left, frames[2 * i]);
    frames[2 * i + 1] = DirectForm1Step(c, right, frames[2 * i + 1]);
  }
}

// Designs the first pass's stage if it is stale and gives the second pass the same set: the
// same (frequency, q) designs the same coefficients, so copying equals designing.
template <class Stage>
void DesignPasses(Stage (&stages)[2], bool firstStale, double frequency, double q)
{
  if (firstStale) stages[0].DesignFast(frequency, q);
  stages[1].mStageArray[0].design = stages[0].mStageArray[0].design;
}

// DesignPasses with the parabolic angle of the frequency already worked out: DesignFast is that
// angle followed by DesignFromSinCos, so kinds designed at one frequency can share it.
template <class Stage>
void DesignPassesAt(Stage (&stages)[2], bool firstStale, const Dsp::RbjAngle& angle, double q)
{
  if (firstStale) stages[0].DesignFromSinCos(angle.s, angle.c, q);
  stages[1].mStageArray[0].design = stages[0].mStageArray[0].design;
}

// True when every value is finite and within the history range (see kMaxHistory).
bool InRange(const double* values, int count)
{
  for (int i = 0; i < count; ++i)
    if (!(std::fabs(values[i]) <= ResonantFilter::kMaxHistory)) return false;  // NaN too
  return true;
}

// Clears the history records of a cascade filter that hold a value out of range.
void ClearUnusableRecords(Dsp::CascadeFilter& filter)
{
  if (filter.mState == nullptr) return;
  const int records = filter.mNumChannels * filter.mMaxStages;
  for (int i = 0; i < records; ++i)
  {
    Dsp::CascadeFilter::StageState& record = filter.mState[i];
    const double values[4] = {record.x1, record.x2, record.y1, record.y2};
    if (!InRange(values, 4)) record = Dsp::CascadeFilter::StageState{};
  }
}

}  // namespace

ResonantFilter::ResonantFilter() = default;

void ResonantFilter::SetupFixedFilters()
{
  // One-pole DC blocker at 10 Hz: pole c = e^(-2*pi*fc/fs), zero at DC, unity gain at
  // Nyquist. The normalised frequency is formed in single precision.
  const float t = kDcBlockerHz / static_cast<float>(mSampleRate);
  const double c = Dsp::Pow(kEuler, -kTwoPi * static_cast<double>(t));
  mDcBlocker.mB0 = (1.0 + c) / 2.0;
  mDcBlocker.mB1 = -(1.0 + c) / 2.0;
  mDcBlocker.mA1 = c;

  mNoiseScale = kNoiseScale;
  mNoiseA = kNoiseSeedA;
  mNoiseB = kNoiseSeedB;

  mSaturation = true;

  mDrive = Dsp::Exp(0.0);
  mDriveCompensation = 1.0 / mDrive;

  mFeedback[0] = 0.0;
  mFeedback[1] = 0.0;

  mStaleStages = 0;  // no redesign is owed to a pass-through stage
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

void ResonantFilter::UpdateCoefficients()
{
  if (mMode == kModeRbj)
  {
    // Every kind of both passes, so a change of type or slope takes effect at once.
    RequestCoefficients();
    CommitCoefficients();
  }
  else if (mMode == kModeButterworth)
  {
    const double frequency = DesignFrequency();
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

void ResonantFilter::DesignKind(int type)
{
  const unsigned first = 1u << (2 * type);
  const unsigned both = first | (first << 1);
  if ((mStaleStages & both) == 0) return;
  const bool firstStale = (mStaleStages & first) != 0;
  switch (type)
  {
    case kFilterLowPass: DesignPasses(mLowPass, firstStale, mPendingFrequency, mPendingQ); break;
    case kFilterHighPass: DesignPasses(mHighPass, firstStale, mPendingFrequency, mPendingQ); break;
    case kFilterBandPass: DesignPasses(mBandPass, firstStale, mPendingFrequency, mPendingQ); break;
    case kFilterBandStop: DesignPasses(mBandStop, firstStale, mPendingFrequency, mPendingQ); break;
    default: return;
  }
  mStaleStages &= ~both;
}

void ResonantFilter::CommitCoefficients()
{
  if (mStaleStages == 0) return;
  // Every stale kind is owed the same (frequency, q): one parabolic angle serves all of them,
  // each kind then designed as DesignKind designs it, the first pass first.
  constexpr unsigned kFirstPasses = 0x55u;  // bit 2 * type
  const unsigned stale = mStaleStages;
  if ((stale & kFirstPasses) == 0)
  {
    for (int type = kFilterLowPass; type <= kFilterBandStop; ++type) DesignKind(type);
    return;
  }
  const Dsp::RbjAngle angle = Dsp::ParabolicAngle(mPendingFrequency);
  const double q = mPendingQ;
  if (stale == kAllStagesStale)
  {
    // The common case (every request marks all stages): the four kinds in one set-up.
    Dsp::DesignRbjKindsFromSinCos(angle.s, angle.c, q, mLowPass[0], mHighPass[0], mBandPass[0],
                                  mBandStop[0]);
    mLowPass[1].mStageArray[0].design = mLowPass[0].mStageArray[0].design;
    mHighPass[1].mStageArray[0].design = mHighPass[0].mStageArray[0].design;
    mBandPass[1].mStageArray[0].design = mBandPass[0].mStageArray[0].design;
    mBandStop[1].mStageArray[0].design = mBandStop[0].mStageArray[0].design;
    mStaleStages = 0;
    return;
  }
  auto firstStale = [stale](int type) { return (stale & (1u << (2 * type))) != 0; };
  auto anyStale = [stale](int type) { return (stale & (3u << (2 * type))) != 0; };
  if (anyStale(kFilterLowPass)) DesignPassesAt(mLowPass, firstStale(kFilterLowPass), angle, q);
  if (anyStale(kFilterHighPass)) DesignPassesAt(mHighPass, firstStale(kFilterHighPass), angle, q);
  if (anyStale(kFilterBandPass)) DesignPassesAt(mBandPass, firstStale(kFilterBandPass), angle, q);
  if (anyStale(kFilterBandStop)) DesignPassesAt(mBandStop, firstStale(kFilterBandStop), angle, q);
  mStaleStages = 0;
}

void ResonantFilter::ProcessRbjFrame(double* frame)
{
  if (mStaleStages != 0)
    DesignKind(mType);  // only the kind this frame runs; the others wait for the commit
  ProcessRbj(frame, 1);
}

void ResonantFilter::RunStages(double* frames, int count)
{
  const int passes = mSlope == kSlope12dB ? 1 : 2;
  for (int pass = 0; pass < passes; ++pass)
  {
    switch (mType)
    {
      case kFilterLowPass: RunDirectForm1(mLowPass[pass], frames, count); break;
      case kFilterHighPass: RunDirectForm1(mHighPass[pass], frames, count); break;
      case kFilterBandPass: RunDirectForm1(mBandPass[pass], frames, count); break;
      case kFilterBandStop: RunDirectForm1(mBandStop[pass], frames, count); break;
      default: break;
    }
  }
}

inline double ResonantFilter::SaturateSample(double x)
{
  return Saturated(x, mDrive, mDriveCompensation, mHiss, mNoiseScale, mNoiseA, mNoiseB);
}

void ResonantFilter::Saturate(double* samples, int count)
{
  for (int i = 0; i < count; ++i) samples[i] = SaturateSample(samples[i]);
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
  if (count <= 0) return;
  RunStages(frames, count);
  if (!mSaturation) return;
  Saturate(frames, 2 * count);
  BlockDc(frames, count);
}

void ResonantFilter::ProcessButterworth(double* frames, int count)
{
  const int passes = mSlope == kSlope12dB ? 1 : 2;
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
      case kFilterLowPass: chosen = lowPass; break;
      case kFilterHighPass: chosen = highPass; break;
      case kFilterBandPass:
        chosen = bandPass;
        break;         // saturating it also changes the fed-back copy
      default: break;  // no band-stop here: the frame stays as it came in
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

void ResonantFilter::ClearHistory()
{
  for (int pass = 0; pass < 2; ++pass)
  {
    mButterHighPass[pass].ClearHistory();
    mButterLowPass[pass].ClearHistory();
    mButterBandPass[pass].ClearHistory();
    mLowPass[pass].ClearHistory();
    mHighPass[pass].ClearHistory();
    mBandPass[pass].ClearHistory();
    mBandStop[pass].ClearHistory();
  }
  mDcBlocker.mChannels[0] = OnePoleFilter::Channel{};
  mDcBlocker.mChannels[1] = OnePoleFilter::Channel{};
  mFeedback[0] = 0.0;
  mFeedback[1] = 0.0;
  mNoiseA = kNoiseSeedA;
  mNoiseB = kNoiseSeedB;
}

void ResonantFilter::ClearUnusableHistory()
{
  for (int pass = 0; pass < 2; ++pass)
  {
    ClearUnusableRecords(mButterHighPass[pass]);
    ClearUnusableRecords(mButterLowPass[pass]);
    ClearUnusableRecords(mButterBandPass[pass]);
    ClearUnusableRecords(mLowPass[pass]);
    ClearUnusableRecords(mHighPass[pass]);
    ClearUnusableRecords(mBandPass[pass]);
    ClearUnusableRecords(mBandStop[pass]);
  }
  for (OnePoleFilter::Channel& channel : mDcBlocker.mChannels)
  {
    const double values[2] = {channel.mLastInput, channel.mLastOutput};
    if (!InRange(values, 2)) channel = OnePoleFilter::Channel{};
  }
  if (!InRange(mFeedback, 2))
  {
    mFeedback[0] = 0.0;
    mFeedback[1] = 0.0;
  }
}

void ResonantFilter::SettleHistories()
{
  Dsp::CascadeFilter::StageState* histories[2] = {nullptr, nullptr};
  if (ActiveHistories(histories))
  {
    for (int pass = 0; pass < 2; ++pass)
    {
      Dsp::SettleRecord(histories[pass][0]);
      Dsp::SettleRecord(histories[pass][1]);
    }
  }
  mDcBlocker.Settle();
}

bool ResonantFilter::CanFilterRbjRun() const
{
  if (mMode != 0) return false;
  switch (mType)
  {
    case kFilterLowPass: return IsPlain(mLowPass[0]) && IsPlain(mLowPass[1]);
    case kFilterHighPass: return IsPlain(mHighPass[0]) && IsPlain(mHighPass[1]);
    case kFilterBandPass: return IsPlain(mBandPass[0]) && IsPlain(mBandPass[1]);
    case kFilterBandStop: return IsPlain(mBandStop[0]) && IsPlain(mBandStop[1]);
    default: return true;  // no stage runs
  }
}

void ResonantFilter::ActiveDesigns(Dsp::Cascade::Coefficients sets[2])
{
  if (mType < kFilterLowPass || mType > kFilterBandStop) return;
  DesignKind(mType);  // a design still owed to these stages is theirs already
  for (int pass = 0; pass < 2; ++pass)
  {
    switch (mType)
    {
      case kFilterLowPass: sets[pass] = mLowPass[pass].mStageArray[0].design; break;
      case kFilterHighPass: sets[pass] = mHighPass[pass].mStageArray[0].design; break;
      case kFilterBandPass: sets[pass] = mBandPass[pass].mStageArray[0].design; break;
      default: sets[pass] = mBandStop[pass].mStageArray[0].design; break;
    }
  }
}

bool ResonantFilter::RequestRun(int count, const double* cutoff, const double* resonance,
                                double baseCutoff, double baseResonance, bool* redesign,
                                double* frequency, double* q)
{
  // Per frame, RequestCoefficients after the cutoff is set (when it differs from its base),
  // then again after the resonance is set (when that differs): a cutoff request alone takes
  // the resonance of the frame before. Two frames at a time in SSE2 lanes, as the scalar
  // steps per lane.
  const Dsp::Double2 cutoffBase(baseCutoff);
  const Dsp::Double2 resonanceBase(baseResonance);
  const Dsp::Double2 maxFrequency(kMaxDesignFrequency);
  const Dsp::Double2 qPerResonance(kQPerResonance);
  const Dsp::Double2 minQ(kMinQ);
  double previousResonance = mResonance;
  int last = -1;
  int i = 0;
  for (; i + 2 <= count; i += 2)
  {
    const Dsp::Double2 c = Dsp::Double2::Load(cutoff + i);
    const Dsp::Double2 r = Dsp::Double2::Load(resonance + i);
    const Dsp::Double2 before(previousResonance, resonance[i]);
    const Dsp::Double2Mask resonanceRequest = r != resonanceBase;
    const Dsp::Double2Mask request = Dsp::Or(c != cutoffBase, resonanceRequest);  // NaN too
    redesign[i] = Dsp::Lane0(request);
    redesign[i + 1] = Dsp::Lane1(request);
    Dsp::Select(c > maxFrequency, maxFrequency, c).Store(frequency + i);
    (Dsp::Select(resonanceRequest, r, before) * qPerResonance + minQ).Store(q + i);
    previousResonance = resonance[i + 1];
    last = redesign[i + 1] ? i + 1 : (redesign[i] ? i : last);
  }
  for (; i < count; ++i)
  {
    const bool resonanceRequest = resonance[i] != baseResonance;
    redesign[i] = cutoff[i] != baseCutoff || resonanceRequest;  // NaN too
    RequestOf(cutoff[i], resonance[i], resonanceRequest, previousResonance, frequency[i], q[i]);
    last = redesign[i] ? i : last;
  }
  if (count <= 0) return false;
  return EndRequests(cutoff[count - 1], resonance[count - 1], last, frequency, q);
}

bool ResonantFilter::EndRequests(double lastCutoff, double lastResonance, int last,
                                 const double* frequency, const double* q)
{
  mCutoff = lastCutoff;
  mResonance = lastResonance;
  if (last < 0) return false;
  mPendingFrequency = frequency[last];
  mPendingQ = q[last];
  mStaleStages = kAllStagesStale;
  return true;
}

void ResonantFilter::DesignRun(int count, const bool* redesign, const double* frequency,
                               const double* q, Dsp::StereoCoefficients* sets) const
{
  // The frames that redesign, two at a time in SSE2 lanes (the designs are independent).
  auto run = [&](auto type) {
    constexpr int kType = decltype(type)::value;
    int pending = -1;  // a frame waiting for a partner
    for (int i = 0; i < count; ++i)
    {
      if (!redesign[i]) continue;
      if (pending < 0)
      {
        pending = i;
        continue;
      }
      RbjSetPair<kType>(Dsp::Double2(frequency[pending], frequency[i]),
                        Dsp::Double2(q[pending], q[i]), sets[pending], sets[i]);
      pending = -1;
    }
    if (pending >= 0)
      sets[pending] = Dsp::StereoCoefficients::Of(RbjSet<kType>(frequency[pending], q[pending]));
  };
  switch (mType)
  {
    case kFilterLowPass: run(std::integral_constant<int, kFilterLowPass>{}); break;
    case kFilterHighPass: run(std::integral_constant<int, kFilterHighPass>{}); break;
    case kFilterBandPass: run(std::integral_constant<int, kFilterBandPass>{}); break;
    case kFilterBandStop: run(std::integral_constant<int, kFilterBandStop>{}); break;
    default: break;
  }
}

bool ResonantFilter::ActiveHistories(Dsp::CascadeFilter::StageState* histories[2])
{
  switch (mType)
  {
    case kFilterLowPass:
      histories[0] = mLowPass[0].mStateArray;
      histories[1] = mLowPass[1].mStateArray;
      break;
    case kFilterHighPass:
      histories[0] = mHighPass[0].mStateArray;
      histories[1] = mHighPass[1].mStateArray;
      break;
    case kFilterBandPass:
      histories[0] = mBandPass[0].mStateArray;
      histories[1] = mBandPass[1].mStateArray;
      break;
    case kFilterBandStop:
      histories[0] = mBandStop[0].mStateArray;
      histories[1] = mBandStop[1].mStateArray;
      break;
    default: return false;
  }
  return true;
}

int ResonantFilter::FilterRbjFrames(double* frames, int count, const bool* redesign,
                                    const Dsp::StereoCoefficients* sets,
                                    Dsp::Cascade::Coefficients current[2])
{
  Dsp::CascadeFilter::StageState* histories[2] = {nullptr, nullptr};
  const bool filtering = ActiveHistories(histories);
  const bool secondPass = mSlope != kSlope12dB;
  for (int i = 0; i < count; ++i)
  {
    double* frame = frames + 2 * i;
    if (filtering)
    {
      if (redesign[i])
      {
        current[0] = sets[i].Set();
        current[1] = current[0];
      }
      frame[0] = DirectForm1Step(current[0], histories[0][0], frame[0]);
      frame[1] = DirectForm1Step(current[0], histories[0][1], frame[1]);
      if (secondPass)
      {
        frame[0] = DirectForm1Step(current[1], histories[1][0], frame[0]);
        frame[1] = DirectForm1Step(current[1], histories[1][1], frame[1]);
      }
    }
    if (mSaturation)
    {
      frame[0] = SaturateSample(frame[0]);
      frame[1] = SaturateSample(frame[1]);
      frame[0] = mDcBlocker.Process(0, frame[0]);
      frame[1] = mDcBlocker.Process(1, frame[1]);
    }
    if (!(std::isfinite(frame[0]) && std::isfinite(frame[1]))) return i + 1;
  }
  return count;
}

int ResonantFilter::FilterRbjRun(double* frames, int count, const bool* redesign,
                                 const Dsp::StereoCoefficients* sets,
                                 Dsp::Cascade::Coefficients current[2])
{
  if (count > kMaxRunFrames) return FilterRbjFrames(frames, count, redesign, sets, current);

  // Two loops over the run: the passes (with the hiss words and the drive), then tanh, hiss and
  // the DC blocker. Each sample sees the same operations in the same order as frame by frame,
  // but the tanh calls of consecutive samples no longer wait for each other. What the frame loop could change on the
  // way (a recovery after a non-finite frame) is not known until the end, so the state the run
  // leaves (histories, generator words, DC blocker, current sets) is held in locals and only
  // written back once every output is finite; otherwise the frame loop starts from the input.
  Dsp::CascadeFilter::StageState* histories[2] = {nullptr, nullptr};
  const bool filtering = ActiveHistories(histories);
  const bool secondPass = mSlope != kSlope12dB;
  const int passes = filtering ? (secondPass ? 2 : 1) : 0;
  double input[2 * kMaxRunFrames];
  std::copy(frames, frames + 2 * count, input);

  // Histories and generator words are worked on in locals, so that the recursions stay in
  // registers instead of going through memory the samples might share. The stereo pair goes
  // through every step as one SSE2 vector (lane 0 left, lane 1 right), with the scalar
  // operations per lane: the same bits.
  //
  // First loop: the passes, the hiss words and the drive. The three recursions (two stages and
  // the generator) are independent chains, so they run side by side within one loop. Frame i
  // takes sets[i] into both passes when it redesigns.
  int last = -1;                   // the last frame that redesigns
  Dsp::StereoStageState state[2];  // the passes' histories after the run (those that run)
  std::uint32_t noiseA = mNoiseA;  // the generator words after the run
  std::uint32_t noiseB = mNoiseB;
  const bool saturate = mSaturation;
  const bool hissOn = saturate && mHiss;
  const Dsp::Double2 drive(mDrive);
  const Dsp::Double2 limit(Dsp::kTanhSmallArgument);
  const double noiseLevel = mNoiseScale * kHissLevel;
  alignas(16) double hiss[2 * kMaxRunFrames];
  // Whether every driven sample is small enough for tanh's rational form alone (the common case at
  // moderate levels: no branch and no exponential in the saturation loop).
  Dsp::Double2Mask small = Dsp::Double2(0.0) == Dsp::Double2(0.0);
  // A drive of exactly 1 (the engine's own) multiplies nothing: x * 1 is x.
  const bool unitDrive = mDrive == 1.0 && mDriveCompensation == 1.0;
  auto firstLoop = [&](auto passes, auto hissC, auto saturateC, auto unitDriveC) {
    constexpr int kPasses = decltype(passes)::value;
    constexpr bool kHiss = decltype(hissC)::value;
    constexpr bool kSaturate = decltype(saturateC)::value;
    constexpr bool kUnitDrive = decltype(unitDriveC)::value;
    // Only the passes that run are loaded (and later stored): the others' state stays as it is.
    Dsp::StereoStageState first;
    Dsp::StereoStageState second;
    Dsp::StereoCoefficients before[2];
    if constexpr (kPasses >= 1)
    {
      first = Dsp::StereoStageState::Load(histories[0][0], histories[0][1]);
      before[0] = Dsp::StereoCoefficients::Of(current[0]);
    }
    if constexpr (kPasses >= 2)
    {
      second = Dsp::StereoStageState::Load(histories[1][0], histories[1][1]);
      before[1] = Dsp::StereoCoefficients::Of(current[1]);
    }
    const Dsp::StereoCoefficients* firstSet = &before[0];
    const Dsp::StereoCoefficients* secondSet = &before[1];
    std::uint32_t a = noiseA;
    std::uint32_t b = noiseB;
    for (int i = 0; i < count; ++i)
    {
      double* frame = frames + 2 * i;
      Dsp::Double2 pair = Dsp::Double2::Load(frame);
      if constexpr (kPasses >= 1)
      {
        if (redesign[i])
        {
          firstSet = secondSet = &sets[i];
          last = i;
        }
        pair = Dsp::DirectForm1Step(*firstSet, first, pair);
      }
      if constexpr (kPasses >= 2) pair = Dsp::DirectForm1Step(*secondSet, second, pair);
      if constexpr (kHiss)
      {
        // The word before each step is the sample (left, then right).
        hiss[2 * i] = noiseLevel * static_cast<std::int32_t>(b);
        a = a ^ b;
        b = a + b;
        hiss[2 * i + 1] = noiseLevel * static_cast<std::int32_t>(b);
        a = a ^ b;
        b = a + b;
      }
      if constexpr (kSaturate)
      {
        if constexpr (!kUnitDrive) pair = drive * pair;
        small = Dsp::And(small, Dsp::Abs(pair) <= limit);
      }
      pair.Store(frame);
    }
    if constexpr (kPasses >= 1) state[0] = first;
    if constexpr (kPasses >= 2) state[1] = second;
    noiseA = a;
    noiseB = b;
  };
  auto withPasses = [&](auto... flags) {
    if (!filtering)
      firstLoop(std::integral_constant<int, 0>{}, flags...);
    else if (secondPass)
      firstLoop(std::integral_constant<int, 2>{}, flags...);
    else
      firstLoop(std::integral_constant<int, 1>{}, flags...);
  };
  if (!saturate)
    withPasses(std::false_type{}, std::false_type{}, std::false_type{});
  else if (unitDrive)
    hissOn ? withPasses(std::true_type{}, std::true_type{}, std::true_type{})
           : withPasses(std::false_type{}, std::true_type{}, std::true_type{});
  else
    hissOn ? withPasses(std::true_type{}, std::true_type{}, std::false_type{})
           : withPasses(std::false_type{}, std::true_type{}, std::false_type{});

  bool finite = true;
  if (saturate)
  {
    // tanh and hiss, then the DC blocker (OnePoleFilter::Process per lane), both channels at
    // once. In a run within the rational form the blocker's recursion runs beside the next
    // frames' tanh; a run beyond it has its tanh values worked out first. With hiss off the
    // saturated value is used as it is (adding +0 would turn -0 into +0).
    const Dsp::Double2 compensation(mDriveCompensation);
    const Dsp::Double2 b0(mDcBlocker.mB0);
    const Dsp::Double2 b1(mDcBlocker.mB1);
    const Dsp::Double2 a1(mDcBlocker.mA1);
    const Dsp::Double2 offset(OnePoleFilter::kDenormalOffset);
    Dsp::Double2 lastInput(mDcBlocker.mChannels[0].mLastInput, mDcBlocker.mChannels[1].mLastInput);
    Dsp::Double2 lastOutput(mDcBlocker.mChannels[0].mLastOutput,
                            mDcBlocker.mChannels[1].mLastOutput);
    Dsp::Double2 sum(0.0);  // stays finite while every output is
    // A run that reaches beyond the rational form has its samples sorted by the form their tanh
    // takes (without branches: each sample is written to both lists and one of them keeps it),
    // each list goes through its own form two at a time, and the values go back to their places.
    // Evaluating both forms for every sample, or branching per sample on a signal that keeps
    // crossing the limit, costs more.
    alignas(16) double saturated[2 * kMaxRunFrames + 1];  // the last place takes a list's padding
    auto sortedTanh = [&] {
      alignas(16) double smallValues[2 * kMaxRunFrames + 1];
      alignas(16) double largeValues[2 * kMaxRunFrames + 1];
      int smallPlaces[2 * kMaxRunFrames + 1];
      int largePlaces[2 * kMaxRunFrames + 1];
      int smallCount = 0;
      int largeCount = 0;
      const int samples = 2 * count;
      for (int j = 0; j < samples; ++j)
      {
        const double x = frames[j];
        const int large = std::fabs(x) <= Dsp::kTanhSmallArgument ? 0 : 1;  // NaN too
        smallValues[smallCount] = x;
        smallPlaces[smallCount] = j;
        largeValues[largeCount] = x;
        largePlaces[largeCount] = j;
        smallCount += 1 - large;
        largeCount += large;
      }
      // An odd list is made even with an argument of its own side, written to the spare place.
      smallValues[smallCount] = 0.0;
      smallPlaces[smallCount] = samples;
      largeValues[largeCount] = 1.0;
      largePlaces[largeCount] = samples;
      for (int k = 0; k < smallCount; k += 2)
      {
        const Dsp::Double2 y = Dsp::TanhOfSmall(Dsp::Double2::Load(smallValues + k));
        saturated[smallPlaces[k]] = y.Lane0();
        saturated[smallPlaces[k + 1]] = y.Lane1();
      }
      for (int k = 0; k < largeCount; k += 2)
      {
        const Dsp::Double2 y = Dsp::TanhOfLarge(Dsp::Double2::Load(largeValues + k));
        saturated[largePlaces[k]] = y.Lane0();
        saturated[largePlaces[k + 1]] = y.Lane1();
      }
    };
    auto saturateLoop = [&](auto smallC, auto hissC, auto unitDriveC) {
      for (int i = 0; i < count; ++i)
      {
        double* frame = frames + 2 * i;
        Dsp::Double2 pair;
        if constexpr (decltype(smallC)::value)
          pair = Dsp::TanhOfSmall(Dsp::Double2::Load(frame));
        else
          pair = Dsp::Double2::Load(saturated + 2 * i);
        if constexpr (!decltype(unitDriveC)::value) pair = pair * compensation;
        if constexpr (decltype(hissC)::value) pair = pair + Dsp::Double2::Load(hiss + 2 * i);
        const Dsp::Double2 x = pair + offset;
        const Dsp::Double2 y = b1 * lastInput + b0 * x + a1 * lastOutput;
        lastInput = x;
        lastOutput = y;
        y.Store(frame);
        sum = sum + y * Dsp::Double2(0.0);
      }
    };
    auto withFlags = [&](auto smallC) {
      if (unitDrive)
        hissOn ? saturateLoop(smallC, std::true_type{}, std::true_type{})
               : saturateLoop(smallC, std::false_type{}, std::true_type{});
      else
        hissOn ? saturateLoop(smallC, std::true_type{}, std::false_type{})
               : saturateLoop(smallC, std::false_type{}, std::false_type{});
    };
    if (!Dsp::Any(Dsp::Not(small)))
    {
      withFlags(std::true_type{});
    }
    else
    {
      sortedTanh();
      withFlags(std::false_type{});
    }
    finite = sum.Lane0() == 0.0 && sum.Lane1() == 0.0;
    if (finite)
    {
      mDcBlocker.mChannels[0] = {lastInput.Lane0(), lastOutput.Lane0()};
      mDcBlocker.mChannels[1] = {lastInput.Lane1(), lastOutput.Lane1()};
    }
  }
  else
  {
    for (int i = 0; i < 2 * count; ++i) finite = finite && std::isfinite(frames[i]);
  }
  if (!finite)
  {
    // Some frame needs the recovery: back to the start of the run, whose state is untouched,
    // and frame by frame.
    std::copy(input, input + 2 * count, frames);
    return FilterRbjFrames(frames, count, redesign, sets, current);
  }
  for (int pass = 0; pass < passes; ++pass)
    state[pass].Store(histories[pass][0], histories[pass][1]);
  if (filtering && last >= 0)
  {
    current[0] = sets[last].Set();
    current[1] = current[0];
  }
  mNoiseA = noiseA;
  mNoiseB = noiseB;
  return count;
}

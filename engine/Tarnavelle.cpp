#include "engine/Tarnavelle.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/Dsp/Double2.h"

namespace {
constexpr double kMaxCutoffHz = 20000.0;
constexpr double kMinCutoffHz = 20.0;
constexpr double kMaxResonance = 1.0;
constexpr double kMinResonance = 0.0;
// Followers and levels up to this size cannot overflow in a step (far below the double maximum).
constexpr double kFollowerBound = 1e300;

// The owner's once-per-sample advance of an oscillator's cycle counter; returns the new count.
inline int AdvanceCounter(Oscillator& oscillator)
{
  oscillator.mCounter = oscillator.mCounter + 1;
  if (oscillator.mCounter > oscillator.mPeriod) oscillator.mCounter = 0;
  return oscillator.mCounter;
}

inline bool SameBits(double a, double b)
{
  std::uint64_t x = 0;
  std::uint64_t y = 0;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

// A non-finite input sample is silence; it must not reach the histories.
inline void SilenceNonFiniteInput(double* frame)
{
  if (!(std::isfinite(frame[0]) && std::isfinite(frame[1])))
  {
    frame[0] = std::isfinite(frame[0]) ? frame[0] : 0.0;
    frame[1] = std::isfinite(frame[1]) ? frame[1] : 0.0;
  }
}

// One frame of both followers on the level |(L + R) / 2|: the attack coefficient while the
// level is above the follower's value, the release coefficient otherwise.
//
// Finite input keeps the followers finite. Where L + R overflows (both samples beyond half the
// double maximum) the level is taken as L / 2 + R / 2, and a value that rounds past the double
// maximum is held at it. An infinite follower made the modulated cutoff NaN (infinity times an
// envelope amount of 0), and the filter, designed for NaN, stayed silent for good. Wherever the
// plain formula does not overflow, both give its bits.
inline void StepFollowers(const double* frame, EnvelopeFollower& cutoff,
                          EnvelopeFollower& resonance)
{
  constexpr double kMaxValue = std::numeric_limits<double>::max();
  const double sum = frame[0] + frame[1];
  const double level = std::fabs(std::isfinite(sum) ? sum * 0.5 : frame[0] * 0.5 + frame[1] * 0.5);
  for (EnvelopeFollower* follower : {&cutoff, &resonance})
  {
    const double c = level > follower->mValue ? follower->mAttack : follower->mRelease;
    follower->mValue = std::min((1.0 - c) * level + follower->mValue * c, kMaxValue);
  }
}

// value held to at most high, or at least low; a NaN value stays (the comparison fails).
inline double HeldBelow(double value, double high) { return value > high ? high : value; }
inline double HeldAbove(double value, double low) { return value < low ? low : value; }
// The same per lane: minpd and maxpd give their second operand where the comparison fails.
inline Dsp::Double2 HeldBelow(Dsp::Double2 value, Dsp::Double2 high)
{
  return Dsp::Double2(_mm_min_pd(high.v, value.v));
}
inline Dsp::Double2 HeldAbove(Dsp::Double2 value, Dsp::Double2 low)
{
  return Dsp::Double2(_mm_max_pd(low.v, value.v));
}

// A modulated setting: the base plus envelope and LFO contributions, in this order of
// operations, held to [low, high]. A NaN stays NaN, so the caller's comparison with the base
// still requests a redesign.
template <class V>
inline V Modulated(V base, V envelope, V envAmount, V lfo, V lfoAmount, V low, V high)
{
  const V value = (envelope * envAmount + base) + lfo * lfoAmount;
  return HeldAbove(HeldBelow(value, high), low);
}

// Modulated for count frames, two at a time in SSE2 lanes.
void ModulateRun(int count, double base, const double* envelope, double envAmount,
                 const double* lfo, double lfoAmount, double low, double high, double* values)
{
  int i = 0;
  for (; i + 2 <= count; i += 2)
  {
    Modulated(Dsp::Double2(base), Dsp::Double2::Load(envelope + i), Dsp::Double2(envAmount),
              Dsp::Double2::Load(lfo + i), Dsp::Double2(lfoAmount), Dsp::Double2(low),
              Dsp::Double2(high))
        .Store(values + i);
  }
  if (i < count) values[i] = Modulated(base, envelope[i], envAmount, lfo[i], lfoAmount, low, high);
}
}  // namespace

Tarnavelle::Tarnavelle() = default;

void Tarnavelle::SetSampleRate(int rate)
{
  AudioProcessor::mSampleRate = rate;
  DesignAntiAliasFilters();

  ResonantFilter::mSampleRate = rate * mOversampling;
  SetupFixedFilters();

  for (EnvelopeFollower* follower : {&mCutoffFollower, &mResonanceFollower})
  {
    follower->mValue = 0.0;
    follower->mSampleRate = rate;
    follower->mAttack = 0.0;
    follower->mRelease = 0.0;
  }

  for (Oscillator* oscillator :
       {static_cast<Oscillator*>(&mCutoffSine), static_cast<Oscillator*>(&mCutoffSquare),
        static_cast<Oscillator*>(&mCutoffSaw), static_cast<Oscillator*>(&mCutoffTriangle),
        static_cast<Oscillator*>(&mResonanceSine), static_cast<Oscillator*>(&mResonanceSquare),
        static_cast<Oscillator*>(&mResonanceSaw), static_cast<Oscillator*>(&mResonanceTriangle)})
    oscillator->mSampleRate = rate;
  for (TriangleOscillator* triangle : {&mCutoffTriangle, &mResonanceTriangle})
  {
    triangle->mSlewValue = 0.0;
    triangle->mSlewRate = rate;
    triangle->mRise = 0.0;
    triangle->mFall = 0.0;
  }

  mSampleRate = rate;
  mMaxCutoff = kMaxCutoffHz / rate;
  mMinCutoff = kMinCutoffHz / rate;
}

void Tarnavelle::ReapplySampleRate() { SetSampleRate(AudioProcessor::mSampleRate); }

void Tarnavelle::SetCutoffLfoFrequency(double hz)
{
  mCutoffSine.SetFrequency(hz);
  mCutoffSquare.SetFrequency(hz);
  mCutoffTriangle.SetFrequency(hz);
  mCutoffSaw.SetFrequency(hz);
}

void Tarnavelle::SetResonanceLfoFrequency(double hz)
{
  mResonanceSine.SetFrequency(hz);
  mResonanceSquare.SetFrequency(hz);
  mResonanceTriangle.SetFrequency(hz);
  mResonanceSaw.SetFrequency(hz);
}

void Tarnavelle::SetCutoffLfoSyncDivision(double beats)
{
  mCutoffSine.SetSyncDivision(beats);
  mCutoffSquare.SetSyncDivision(beats);
  mCutoffTriangle.SetSyncDivision(beats);
  mCutoffSaw.SetSyncDivision(beats);
}

void Tarnavelle::SetResonanceLfoSyncDivision(double beats)
{
  mResonanceSine.SetSyncDivision(beats);
  mResonanceSquare.SetSyncDivision(beats);
  mResonanceTriangle.SetSyncDivision(beats);
  mResonanceSaw.SetSyncDivision(beats);
}

void Tarnavelle::SetTempo(double bpm)
{
  // Every oscillator holds mTempo already: most blocks repeat the last tempo and change nothing.
  if (bpm == mTempo) return;
  mTempo = bpm;
  // Each through its own class: the triangle's SetTempo also moves its slew.
  mCutoffSine.SetTempo(bpm);
  mCutoffSquare.SetTempo(bpm);
  mCutoffTriangle.SetTempo(bpm);
  mCutoffSaw.SetTempo(bpm);
  mResonanceSine.SetTempo(bpm);
  mResonanceSquare.SetTempo(bpm);
  mResonanceTriangle.SetTempo(bpm);
  mResonanceSaw.SetTempo(bpm);
}

void Tarnavelle::Reset()
{
  ClearAntiAliasHistory();
  ClearHistory();
  mCutoffFollower.mValue = 0.0;
  mResonanceFollower.mValue = 0.0;
  for (Oscillator* oscillator :
       {static_cast<Oscillator*>(&mCutoffSine), static_cast<Oscillator*>(&mCutoffSquare),
        static_cast<Oscillator*>(&mCutoffSaw), static_cast<Oscillator*>(&mResonanceSine),
        static_cast<Oscillator*>(&mResonanceSquare), static_cast<Oscillator*>(&mResonanceSaw)})
    oscillator->Restart();
  for (TriangleOscillator* triangle : {&mCutoffTriangle, &mResonanceTriangle}) triangle->Restart();
  mTransportStopped = false;  // as a restarted oscillator's
  mFramesToSettle = Dsp::kSettleFrames;
}

void Tarnavelle::CountFrames(int frames)
{
  mFramesToSettle -= frames;
  if (mFramesToSettle > 0) return;
  SettleHistories();
  mCutoffFollower.mValue = Dsp::Settled(mCutoffFollower.mValue);
  mResonanceFollower.mValue = Dsp::Settled(mResonanceFollower.mValue);
  mFramesToSettle = Dsp::kSettleFrames;
}

void Tarnavelle::SetTransportStopped(bool stopped)
{
  // Every oscillator's transport state is mTransportStopped: only a change reaches them.
  if (stopped == mTransportStopped) return;
  mTransportStopped = stopped;
  mCutoffSine.SetTransportStopped(stopped);
  mCutoffSquare.SetTransportStopped(stopped);
  mCutoffTriangle.SetTransportStopped(stopped);
  mCutoffSaw.SetTransportStopped(stopped);
  mResonanceSine.SetTransportStopped(stopped);
  mResonanceSquare.SetTransportStopped(stopped);
  mResonanceTriangle.SetTransportStopped(stopped);
  mResonanceSaw.SetTransportStopped(stopped);
}

double Tarnavelle::NextLfoValue(int waveform, SineOscillator& sine, TriangleOscillator& triangle,
                                SquareOscillator& square, SawOscillator& saw)
{
  SineOscillator* oscillator = nullptr;
  switch (waveform)
  {
    case kWaveSine: oscillator = &sine; break;
    case kWaveTriangle: oscillator = &triangle; break;
    case kWaveSquare: oscillator = &square; break;
    case kWaveSaw: oscillator = &saw; break;
    default: return 0.0;  // nothing advances
  }
  return oscillator->NextSample(AdvanceCounter(*oscillator));
}

void Tarnavelle::RecoverFromNonFinite(double* frame, bool followers)
{
  ClearUnusableHistory();
  if (followers)
  {
    for (EnvelopeFollower* follower : {&mCutoffFollower, &mResonanceFollower})
      if (!std::isfinite(follower->mValue)) follower->mValue = 0.0;
  }
  if (!std::isfinite(frame[0])) frame[0] = 0.0;
  if (!std::isfinite(frame[1])) frame[1] = 0.0;
}

Tarnavelle::LfoValues Tarnavelle::LfoValuesWanted(double depth, double base)
{
  if (depth != 0.0) return LfoValues::kAll;
  // A setting is (envelope term + base) + value * depth. With a zero depth the last term is a
  // zero, and adding a zero of either sign changes no sum but a -0, which the first sum is only
  // when the base is -0 too: otherwise any finite values serve.
  return base == 0.0 && std::signbit(base) ? LfoValues::kSigns : LfoValues::kNone;
}

void Tarnavelle::NextLfoValues(int waveform, SineOscillator& sine, TriangleOscillator& triangle,
                               SquareOscillator& square, SawOscillator& saw, double* values,
                               int count, LfoValues wanted)
{
  // The waveform is chosen once for the run; each call names its class, so no slot is looked
  // up per frame (the members are of exactly these classes).
  switch (waveform)
  {
    // The sine, square and triangle do not read the counter: it advances over the run at once
    // (as count single steps leave it), and their values come for the whole run.
    case kWaveSine:
      sine.AdvanceCounterBy(count);
      if (wanted == LfoValues::kNone)
        sine.SineOscillator::SkipSamples(values, count);
      else if (wanted == LfoValues::kSigns)
        sine.SineOscillator::NextSigns(values, count);
      else
        sine.SineOscillator::NextSamples(values, count);
      break;
    case kWaveTriangle:
      triangle.AdvanceCounterBy(count);
      triangle.TriangleOscillator::NextSamples(values, count);
      break;
    case kWaveSquare:
      square.AdvanceCounterBy(count);
      if (wanted == LfoValues::kNone)
        square.SineOscillator::SkipSamples(values, count);  // the square's phase is the sine's
      else if (wanted == LfoValues::kSigns)
        square.SineOscillator::NextSigns(values, count);  // tanh(20 x) has the sign of x
      else
        square.SquareOscillator::NextSamples(values, count);
      break;
    case kWaveSaw:
      saw.SawOscillator::AdvanceSamples(values, count);  // each value from its counter
      break;
    default:
      for (int i = 0; i < count; ++i) values[i] = 0.0;  // nothing advances
      break;
  }
}

void Tarnavelle::ProcessInterleaved(double* samples, int frames)
{
  if (!CanFilterRbjRun())
  {
    ProcessFrameByFrame(samples, frames);
    return;
  }
  static_assert(kRunFrames >= Dsp::kSettleFrames, "a run never passes a settling");
  int done = 0;
  while (done < frames)
  {
    const int run = ProcessRun(samples + 2 * static_cast<std::ptrdiff_t>(done),
                               std::min(mFramesToSettle, frames - done));
    CountFrames(run);
    done += run;
  }
  CommitCoefficients();  // every stage as UpdateCoefficients would have left it
}

bool Tarnavelle::SameLfoRun() const
{
  // Only the sine and the square: their values are a function of the phase sequence alone
  // (the counter does not enter them), and both LFOs' sequences are the same when phase and
  // step are. Checked before the cutoff LFO advances.
  const SineOscillator* cutoff = nullptr;
  const SineOscillator* resonance = nullptr;
  if (mCutoffWaveform != mResonanceWaveform) return false;
  if (mCutoffWaveform == kWaveSine)
  {
    cutoff = &mCutoffSine;
    resonance = &mResonanceSine;
  }
  else if (mCutoffWaveform == kWaveSquare)
  {
    cutoff = &mCutoffSquare;
    resonance = &mResonanceSquare;
  }
  else
  {
    return false;
  }
  // The same kind of values (sign stand-ins for a zero depth, else the values themselves).
  if ((mCutoffLfoAmount == 0.0) != (mResonanceLfoAmount == 0.0)) return false;
  return SameBits(cutoff->mPhase, resonance->mPhase) &&
         SameBits(cutoff->mPhaseIncrement, resonance->mPhaseIncrement);
}

int Tarnavelle::ProcessRun(double* samples, int frames)
{
  // 1. Input and followers. A non-finite input sample is silence; it must not reach the
  //    histories. The run ends at a frame whose follower turned non-finite.
  //    Both followers step together in SSE2 lanes (lane 0 cutoff, lane 1 resonance), each lane
  //    with StepFollowers' operations, its overflow guards included: the same bits.
  //    Both candidates (attack and release) are worked out before the comparison picks one, so
  //    that the frame-to-frame chain runs through one product, one sum and the pick.
  //    The followers' coefficients and values are read where they are used: held across the
  //    calls in between, they would be saved and restored around each.
  struct Followers
  {
    Dsp::Double2 attack;
    Dsp::Double2 release;
    Dsp::Double2 value;
  };
  auto followers = [this] {
    return Followers{Dsp::Double2(mCutoffFollower.mAttack, mResonanceFollower.mAttack),
                     Dsp::Double2(mCutoffFollower.mRelease, mResonanceFollower.mRelease),
                     Dsp::Double2(mCutoffFollower.mValue, mResonanceFollower.mValue)};
  };
  //    The levels first (no chain between frames), with the run's largest.
  double level[kRunFrames];
  double peak = 0.0;
  //    Two frames at a time: x - x is 0 for finite x only, so the selections give
  //    SilenceNonFiniteInput and std::isfinite per sample, as in StepFollowers.
  const Dsp::Double2 silence(0.0);
  const Dsp::Double2 half(0.5);
  Dsp::Double2 peaks(0.0);
  int i = 0;
  for (; i + 2 <= frames; i += 2)
  {
    double* pair = samples + 2 * i;
    Dsp::Double2 first = Dsp::Double2::Load(pair);
    Dsp::Double2 second = Dsp::Double2::Load(pair + 2);
    first = Dsp::Select(first - first == silence, first, silence);
    second = Dsp::Select(second - second == silence, second, silence);
    first.Store(pair);
    second.Store(pair + 2);
    const Dsp::Double2 left(_mm_unpacklo_pd(first.v, second.v));
    const Dsp::Double2 right(_mm_unpackhi_pd(first.v, second.v));
    const Dsp::Double2 sum = left + right;
    const Dsp::Double2 levels =
        Dsp::Abs(Dsp::Select(sum - sum == silence, sum * half, left * half + right * half));
    levels.Store(level + i);
    peaks = Dsp::Select(levels > peaks, levels, peaks);
  }
  peak = std::max(peaks.Lane0(), peaks.Lane1());
  for (; i < frames; ++i)
  {
    double* frame = samples + 2 * i;
    SilenceNonFiniteInput(frame);
    const double sum = frame[0] + frame[1];
    level[i] = std::fabs(std::isfinite(sum) ? sum * 0.5 : frame[0] * 0.5 + frame[1] * 0.5);
    peak = level[i] > peak ? level[i] : peak;
  }
  //    With coefficients within [0, 1], each new value lies between the level and the old value
  //    (up to rounding): while both stay within kFollowerBound nothing can overflow, so the
  //    guards change no bit and the chain drops them.
  const Dsp::Double2 unit(1.0);
  const Dsp::Double2 zero(0.0);
  const Dsp::Double2 bound(kFollowerBound);
  bool guarded = true;
  {
    const Followers f = followers();
    guarded = !(peak <= kFollowerBound && !Dsp::Any(Dsp::Not(Dsp::Abs(f.value) <= bound)) &&
                !Dsp::Any(Dsp::Not(Dsp::And(f.attack >= zero, f.attack <= unit))) &&
                !Dsp::Any(Dsp::Not(Dsp::And(f.release >= zero, f.release <= unit))));
  }
  Dsp::Cascade::Coefficients current[2] = {};
  ActiveDesigns(current);  // the sets in use before the run (before any request of it)
  //    A zero depth multiplies the LFO values to a zero whose sign is theirs: the sines and
  //    squares then only advance. Returns where the resonance LFO's values are: the cutoff
  //    LFO's own when they are the same.
  auto nextLfoValues = [&](double* cutoffLfo, double* resonanceLfo, int count) -> const double* {
    const bool same = SameLfoRun();
    LfoValues cutoffWanted = LfoValuesWanted(mCutoffLfoAmount, mBaseCutoff);
    const LfoValues resonanceWanted = LfoValuesWanted(mResonanceLfoAmount, mBaseResonance);
    // Shared values must serve both LFOs.
    if (same && resonanceWanted != LfoValues::kNone && cutoffWanted == LfoValues::kNone)
      cutoffWanted = LfoValues::kSigns;
    NextLfoValues(mCutoffWaveform, mCutoffSine, mCutoffTriangle, mCutoffSquare, mCutoffSaw,
                  cutoffLfo, count, cutoffWanted);
    if (same)
    {
      // The resonance LFO gives the cutoff LFO's values: it only advances its counter, and its
      // phase, stepped from the same phase by the same step, ends where the cutoff LFO's did.
      const bool square = mCutoffWaveform == kWaveSquare;
      SineOscillator& resonance = square ? mResonanceSquare : mResonanceSine;
      const SineOscillator& cutoff = square ? mCutoffSquare : mCutoffSine;
      resonance.AdvanceCounterBy(count);
      resonance.mPhase = cutoff.mPhase;
      return cutoffLfo;
    }
    NextLfoValues(mResonanceWaveform, mResonanceSine, mResonanceTriangle, mResonanceSquare,
                  mResonanceSaw, resonanceLfo, count, resonanceWanted);
    return resonanceLfo;
  };
  double cutoffLfo[kRunFrames];
  double resonanceLfo[kRunFrames];
  bool redesign[kRunFrames];
  double designFrequency[kRunFrames];
  double designQ[kRunFrames];
  int count = 0;
  Dsp::Double2 value;
  bool requested = false;
  if (!guarded)
  {
    // 2. The two LFOs over the whole run (nothing ends it early).
    count = frames;
    const double* resonanceValues = nextLfoValues(cutoffLfo, resonanceLfo, count);
    const Followers f = followers();
    const Dsp::Double2 attack = f.attack;
    const Dsp::Double2 release = f.release;
    const Dsp::Double2 attackWeight = Dsp::Double2(1.0) - attack;
    const Dsp::Double2 releaseWeight = Dsp::Double2(1.0) - release;
    value = f.value;
    // 3. Followers, modulated cutoff and resonance and the requests in one loop: the followers'
    //    step is the loop's only recursion, and the rest of each frame's work runs beside it.
    //    Lane 0 cutoff, lane 1 resonance, each with the operations of Modulated and RequestOf.
    const Dsp::Double2 base(mBaseCutoff, mBaseResonance);
    const Dsp::Double2 envAmount(mCutoffEnvAmount, mResonanceEnvAmount);
    const Dsp::Double2 lfoAmount(mCutoffLfoAmount, mResonanceLfoAmount);
    const Dsp::Double2 low(mMinCutoff, kMinResonance);
    const Dsp::Double2 high(mMaxCutoff, kMaxResonance);
    double previousResonance = mResonance;
    int last = -1;
    Dsp::Double2 modulated;
    for (int i = 0; i < count; ++i)
    {
      const Dsp::Double2 l(level[i]);
      value = Dsp::Select(l > value, attackWeight * l + value * attack,
                          releaseWeight * l + value * release);
      modulated = Modulated(base, value, envAmount, Dsp::Double2(cutoffLfo[i], resonanceValues[i]),
                            lfoAmount, low, high);
      const int requests = _mm_movemask_pd((modulated != base).m);  // NaN requests too
      redesign[i] = requests != 0;
      RequestOf(modulated.Lane0(), modulated.Lane1(), (requests & 2) != 0, previousResonance,
                designFrequency[i], designQ[i]);
      last = requests != 0 ? i : last;
    }
    requested = EndRequests(modulated.Lane0(), modulated.Lane1(), last, designFrequency, designQ);
  }
  else
  {
    // Guarded: the run ends at a frame whose follower turned non-finite.
    const Followers f = followers();
    const Dsp::Double2 attack = f.attack;
    const Dsp::Double2 release = f.release;
    const Dsp::Double2 attackWeight = Dsp::Double2(1.0) - attack;
    const Dsp::Double2 releaseWeight = Dsp::Double2(1.0) - release;
    const Dsp::Double2 maxValue(std::numeric_limits<double>::max());
    value = f.value;
    double cutoffEnvelope[kRunFrames];
    double resonanceEnvelope[kRunFrames];
    while (count < frames)
    {
      const Dsp::Double2 l(level[count]);
      const Dsp::Double2 attacked = attackWeight * l + value * attack;
      const Dsp::Double2 released = releaseWeight * l + value * release;
      value = Dsp::Min(Dsp::Select(l > value, attacked, released), maxValue);
      cutoffEnvelope[count] = value.Lane0();
      resonanceEnvelope[count] = value.Lane1();
      ++count;
      if (!(std::isfinite(cutoffEnvelope[count - 1]) &&
            std::isfinite(resonanceEnvelope[count - 1])))
        break;
    }
    // 2. The two LFOs (independent oscillators, so one after the other over the run).
    const double* resonanceValues = nextLfoValues(cutoffLfo, resonanceLfo, count);
    // 3. Modulated cutoff and resonance, and the requests.
    double cutoff[kRunFrames];
    double resonance[kRunFrames];
    ModulateRun(count, mBaseCutoff, cutoffEnvelope, mCutoffEnvAmount, cutoffLfo, mCutoffLfoAmount,
                mMinCutoff, mMaxCutoff, cutoff);
    ModulateRun(count, mBaseResonance, resonanceEnvelope, mResonanceEnvAmount, resonanceValues,
                mResonanceLfoAmount, kMinResonance, kMaxResonance, resonance);
    requested = RequestRun(count, cutoff, resonance, mBaseCutoff, mBaseResonance, redesign,
                           designFrequency, designQ);
  }
  mCutoffFollower.mValue = value.Lane0();
  mResonanceFollower.mValue = value.Lane1();

  // The design of every frame that redesigns.
  Dsp::StereoCoefficients sets[kRunFrames];
  // The stages themselves take the last request's design later: the next run's ActiveDesigns
  // designs the kind it runs, and the block's CommitCoefficients every kind at once. A run
  // without requests reads no set.
  if (requested) DesignRun(count, redesign, designFrequency, designQ, sets);

  // 4. The filter, with the recovery after a non-finite output frame.
  int done = 0;
  while (done < count)
  {
    done += FilterRbjRun(samples + 2 * done, count - done, redesign + done, sets + done, current);
    double* frame = samples + 2 * (done - 1);
    if (!(std::isfinite(frame[0]) && std::isfinite(frame[1])))
    {
      // Before the run's last frame the followers were finite in that frame.
      RecoverFromNonFinite(frame, done == count);
    }
  }
  return count;
}

void Tarnavelle::ProcessFrameByFrame(double* samples, int frames)
{
  for (int i = 0; i < frames; ++i)
  {
    double frame[2] = {samples[2 * i], samples[2 * i + 1]};
    SilenceNonFiniteInput(frame);
    StepFollowers(frame, mCutoffFollower, mResonanceFollower);

    const double cutoffLfo =
        NextLfoValue(mCutoffWaveform, mCutoffSine, mCutoffTriangle, mCutoffSquare, mCutoffSaw);
    const double resonanceLfo = NextLfoValue(mResonanceWaveform, mResonanceSine, mResonanceTriangle,
                                             mResonanceSquare, mResonanceSaw);

    const double cutoff = Modulated(mBaseCutoff, mCutoffFollower.mValue, mCutoffEnvAmount,
                                    cutoffLfo, mCutoffLfoAmount, mMinCutoff, mMaxCutoff);
    mCutoff = cutoff;
    if (cutoff != mBaseCutoff)  // true for NaN as well
      RequestCoefficients();

    const double resonance =
        Modulated(mBaseResonance, mResonanceFollower.mValue, mResonanceEnvAmount, resonanceLfo,
                  mResonanceLfoAmount, kMinResonance, kMaxResonance);
    mResonance = resonance;
    if (resonance != mBaseResonance) RequestCoefficients();

    if (mMode == kModeRbj)
      ProcessRbjFrame(frame);
    else if (mMode == kModeButterworth)
      ProcessButterworth(frame, 1);

    if (!(std::isfinite(frame[0]) && std::isfinite(frame[1]))) RecoverFromNonFinite(frame, true);

    samples[2 * i] = frame[0];
    samples[2 * i + 1] = frame[1];
    CountFrames(1);
  }
  CommitCoefficients();  // every stage as UpdateCoefficients would have left it
}

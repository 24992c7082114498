// LFO oscillators: waveforms, rate set-ups, tempo sync, song-position alignment, transport, and
// the runs of many values at once against the same number of single steps.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/Dsp/ExactMath.h"
#include "engine/SawOscillator.h"
#include "engine/SineOscillator.h"
#include "engine/SquareOscillator.h"
#include "engine/TriangleOscillator.h"

namespace {

// The triangle's slew coefficient raised to a period, and a sine sample at an exact quarter
// cycle: a few rounding steps of pow and sin.
constexpr double kRoundingTolerance = 1e-12;
// The sine's phase summed step by step over thousands of samples drifts by this much.
constexpr double kSummedPhaseTolerance = 1e-9;
// A slew step bound of 2 (1 - c), computed in double: one rounding step of slack.
constexpr double kStepBoundSlack = 1e-15;

constexpr double kTwoPi = 2.0 * 3.141592653589793;

// Advances an oscillator as the engine does: counter + 1, wrap past the period, NextSample.
double Step(SineOscillator& oscillator)
{
  oscillator.mCounter = oscillator.mCounter + 1;
  if (oscillator.mCounter > oscillator.mPeriod) oscillator.mCounter = 0;
  return oscillator.NextSample(oscillator.mCounter);
}

// ---------------------------------------------------------------------------------------------
// Waveforms

TEST(OscillatorWaveform, SineRestartsAtExactlyZeroAfterPassingTwoPi)
{
  SineOscillator sine;
  sine.mSampleRate = 44100;
  sine.SetFrequency(1.0);
  ASSERT_EQ(sine.mPeriod, 44100);
  ASSERT_EQ(sine.mPhaseIncrement, kTwoPi / 44100.0);

  // Put the phase one step below 2*pi: the next value is sin of that phase, the phase then
  // exceeds 2*pi and the following sample restarts at exactly sin(0) = 0.
  sine.mPhase = kTwoPi - 0.5 * sine.mPhaseIncrement;
  EXPECT_EQ(sine.NextSample(0), Dsp::Sin(kTwoPi - 0.5 * sine.mPhaseIncrement));
  EXPECT_GT(sine.mPhase, kTwoPi);
  EXPECT_EQ(sine.NextSample(0), 0.0);
  EXPECT_EQ(sine.mPhase, sine.mPhaseIncrement);  // restarted, not reduced by 2*pi
}

TEST(OscillatorWaveform, SineRunsOneCyclePerPeriod)
{
  SineOscillator sine;
  sine.mSampleRate = 48000;
  sine.SetFrequency(4.0);  // 12000 samples per cycle
  double quarter = 0.0;
  double half = 0.0;
  for (int i = 0; i <= 6000; ++i)
  {
    const double v = Step(sine);
    if (i == 3000) quarter = v;
    if (i == 6000) half = v;
  }
  EXPECT_NEAR(quarter, 1.0, kRoundingTolerance);
  EXPECT_NEAR(half, 0.0, kSummedPhaseTolerance);  // phase summed over 6000 steps
}

TEST(OscillatorWaveform, SawFollowsTheCounter)
{
  SawOscillator saw;
  saw.mSampleRate = 4;
  saw.SetFrequency(1.0);
  ASSERT_EQ(saw.mPeriod, 4);
  constexpr int kCounters[] = {0, 1, 2, 3, 4, 0};
  constexpr double kValues[] = {-1.0, -0.5, 0.0, 0.5, 1.0, -1.0};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(saw.NextSample(kCounters[i]), kValues[i]) << "counter " << kCounters[i];
  EXPECT_EQ(saw.mPhase, 0.0);  // the saw does not use the phase

  // Driven as the engine drives it, the counter runs 0..4 and wraps: the same sequence.
  saw.mCounter = -1;
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Step(saw), kValues[i]);
}

TEST(OscillatorWaveform, SquareIsRoundedTanhOfTheSine)
{
  SquareOscillator square;
  SineOscillator sine;
  for (Oscillator* o : {static_cast<Oscillator*>(&square), static_cast<Oscillator*>(&sine)})
  {
    o->mSampleRate = 48000;
    o->SetFrequency(2.0);
  }
  double low = 1.0;
  double high = -1.0;
  for (int i = 0; i < 24000; ++i)
  {
    const double s = Step(sine);
    const double q = Step(square);
    ASSERT_EQ(q, Dsp::Tanh(20.0 * s)) << "sample " << i;
    low = std::min(low, q);
    high = std::max(high, q);
  }
  EXPECT_LT(low, -0.999999);
  EXPECT_GT(high, 0.999999);
}

TEST(OscillatorWaveform, TriangleSlewsTheSquareOverOnePeriod)
{
  TriangleOscillator triangle;
  triangle.mSampleRate = 48000;
  triangle.mSlewRate = 48000;
  triangle.SetFrequency(2.0);
  // 40 dB in one period of 24000 samples.
  EXPECT_NEAR(std::pow(triangle.mRise, 24000.0), 0.01, kRoundingTolerance);
  EXPECT_EQ(triangle.mRise, triangle.mFall);

  double previous = 0.0;
  double maxStep = 0.0;
  double low = 1.0;
  double high = -1.0;
  for (int i = 0; i < 4 * 24000; ++i)
  {
    const double v = Step(triangle);
    ASSERT_LE(std::fabs(v), 1.0);
    maxStep = std::max(maxStep, std::fabs(v - previous));
    previous = v;
    if (i >= 2 * 24000)
    {
      low = std::min(low, v);
      high = std::max(high, v);
    }
  }
  // No square jumps: each step moves at most (1 - c) of the full swing of 2.
  EXPECT_LE(maxStep, 2.0 * (1.0 - triangle.mRise) + kStepBoundSlack);
  // Half a period of slew towards +-1 covers 20 dB: the ramps swing far but stay rounded.
  EXPECT_GT(high, 0.7);
  EXPECT_LT(low, -0.7);
}

// ---------------------------------------------------------------------------------------------
// Rate set-ups

TEST(OscillatorRate, FreeRateIsTruncatedToWholeHertz)
{
  struct Case
  {
    const char* name;
    int rate;
    double hz;
    double frequency;
    int period;
  };
  constexpr Case kCases[] = {
      {"1 Hz at 44.1k", 44100, 1.0, 1.0, 44100},
      {"2.9 Hz runs at 2 Hz", 44100, 2.9, 2.0, 22050},
      {"1.9 Hz runs at 1 Hz", 48000, 1.9, 1.0, 48000},
      {"7 Hz at 48k rounds the period", 48000, 7.0, 7.0, 6857},
      {"10 Hz at 96k", 96000, 10.0, 10.0, 9600},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    SineOscillator o;
    o.mSampleRate = c.rate;
    o.mTempo = 90.0;
    o.mPhase = 1.25;
    o.mCounter = 17;
    o.SetFrequency(c.hz);
    EXPECT_EQ(o.mFrequency, c.frequency);
    EXPECT_EQ(o.mPeriod, c.period);
    EXPECT_EQ(o.mBeatsPerCycle, 90.0 / 60.0 / c.frequency);
    EXPECT_EQ(o.mPhaseIncrement, kTwoPi / ((1.0 / c.frequency) * c.rate));
    EXPECT_EQ(o.mPhase, 1.25);  // phase and counter untouched
    EXPECT_EQ(o.mCounter, 17);
  }
}

TEST(OscillatorRate, TriangleSlewUsesTheUntruncatedRate)
{
  TriangleOscillator triangle;
  triangle.mSampleRate = 44100;
  triangle.mSlewRate = 44100;
  triangle.SetFrequency(2.9);
  EXPECT_EQ(triangle.mFrequency, 2.0);
  const double periodSamples = 44100.0 / 2.9;
  EXPECT_NEAR(std::pow(triangle.mRise, periodSamples), 0.01, kRoundingTolerance);
}

TEST(OscillatorRate, RateBelowOneHertzKeepsThePreviousRate)
{
  constexpr double kRefused[] = {0.0, 0.99, -3.0, std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity()};
  for (double hz : kRefused)
  {
    SCOPED_TRACE(hz);
    TriangleOscillator o;
    o.mSampleRate = 48000;
    o.mSlewRate = 48000;
    o.SetFrequency(3.0);
    const double rise = o.mRise;
    const double increment = o.mPhaseIncrement;
    o.SetFrequency(hz);
    EXPECT_EQ(o.mFrequency, 3.0);
    EXPECT_EQ(o.mPeriod, 16000);
    EXPECT_EQ(o.mBeatsPerCycle, 120.0 / 60.0 / 3.0);
    EXPECT_EQ(o.mPhaseIncrement, increment);
    EXPECT_EQ(o.mRise, rise);
  }
}

// ---------------------------------------------------------------------------------------------
// Tempo sync and song position

TEST(OscillatorSync, DivisionSetsRateAndAlignsTheCounter)
{
  struct Case
  {
    const char* name;
    double beats;
    double tempo;
    int rate;
    double songPosition;
    double frequency;
    int period;
    int counter;
  };
  constexpr Case kCases[] = {
      {"quarter at 120/48k, position 2.25", 1.0, 120.0, 48000, 2.25, 2.0, 24000, 6000},
      {"sixteenth at 120/48k", 0.25, 120.0, 48000, 0.0, 8.0, 6000, 0},
      {"one bar at 120/48k, position 5", 4.0, 120.0, 48000, 5.0, 0.5, 96000, 24000},
      {"dotted quarter rounds half away", 1.5, 120.0, 44100, 0.75, 120.0 / 90.0, 33075, 16538},
      {"pre-roll position -0.25", 1.0, 120.0, 48000, -0.25, 2.0, 24000, 18000},
      {"count-in one bar before", 4.0, 120.0, 48000, -5.0, 0.5, 96000, 72000},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    SineOscillator o;
    o.mSampleRate = c.rate;
    o.mTempo = c.tempo;
    o.mSongPosition = c.songPosition;
    o.mPhase = 0.75;
    o.SetSyncDivision(c.beats);
    EXPECT_EQ(o.mBeatsPerCycle, c.beats);
    EXPECT_DOUBLE_EQ(o.mFrequency, c.frequency);
    EXPECT_EQ(o.mPeriod, c.period);
    EXPECT_EQ(o.mCounter, c.counter);
    EXPECT_DOUBLE_EQ(o.mPhaseIncrement, kTwoPi * c.frequency / c.rate);
    EXPECT_EQ(o.mPhase, 0.75);
  }
}

TEST(OscillatorSync, NegativeSongPositionKeepsTheSawInRange)
{
  SawOscillator saw;
  saw.mSampleRate = 48000;
  for (double position : {-0.001, -0.5, -3.75, -1000.2})
  {
    SCOPED_TRACE(position);
    saw.mSongPosition = position;
    saw.SetSyncDivision(1.0);
    EXPECT_GE(saw.mCounter, 0);
    EXPECT_LE(saw.mCounter, saw.mPeriod);
    const double value = saw.NextSample(saw.mCounter);
    EXPECT_GE(value, -1.0);
    EXPECT_LE(value, 1.0);
  }
}

TEST(OscillatorSync, SyncedTriangleGetsItsSlew)
{
  // After a preparation the engine zeroes the triangle's slew; a synced triangle used to stay a
  // square because only the free rate set it.
  TriangleOscillator triangle;
  triangle.mSampleRate = 48000;
  triangle.mSlewRate = 48000;
  triangle.mRise = 0.0;
  triangle.mFall = 0.0;
  triangle.SetSyncDivision(1.0);  // 2 Hz at 120 bpm
  ASSERT_GT(triangle.mRise, 0.0);
  EXPECT_NEAR(std::pow(triangle.mRise, 24000.0), 0.01, kRoundingTolerance);

  double previous = 0.0;
  for (int i = 0; i < 48000; ++i)
  {
    const double v = Step(triangle);
    ASSERT_LE(std::fabs(v - previous), 2.0 * (1.0 - triangle.mRise) + kStepBoundSlack)
        << "sample " << i;
    previous = v;
  }
}

TEST(OscillatorSync, UnusableDivisionKeepsThePreviousRate)
{
  constexpr double kRefused[] = {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(), 1e12};
  for (double beats : kRefused)
  {
    SCOPED_TRACE(beats);
    TriangleOscillator o;
    o.mSampleRate = 48000;
    o.mSlewRate = 48000;
    o.SetSyncDivision(1.0);
    const double rise = o.mRise;
    o.SetSyncDivision(beats);
    EXPECT_EQ(o.mBeatsPerCycle, 1.0);
    EXPECT_EQ(o.mFrequency, 2.0);
    EXPECT_EQ(o.mPeriod, 24000);
    EXPECT_EQ(o.mRise, rise);
  }
}

// The usable-period query answers exactly as the rate set-ups decide. At the edges of the tempo
// range in which a division gets a period (a cycle of at least one sample, below INT_MAX
// samples), found to the last double, the query accepts the edge and refuses the next double
// beyond it, SetSyncDivision takes and refuses the same tempos, and a synced oscillator moves to
// the edge tempo but keeps its rate at the one beyond.
TEST(OscillatorSync, UsablePeriodQueryMatchesTheRateSetUpsAtItsEdges)
{
  auto asDouble = [](std::uint64_t bits) {
    double v = 0.0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  };
  auto asBits = [](double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    return bits;
  };
  // The last usable tempo below or above 120 BPM, by bisection over the bit patterns of positive
  // doubles (in the order of their values; the period only grows as the tempo falls).
  auto edge = [&](const Oscillator& probe, double beats, bool lowest) {
    std::uint64_t usable = asBits(120.0);
    std::uint64_t refused = asBits(lowest ? 0x1p-1074 : 1e300);
    while (usable - refused != 1 && refused - usable != 1)
    {
      const std::uint64_t middle = usable / 2 + refused / 2 + (usable & refused & 1);
      (probe.HasUsableSyncedPeriod(beats, asDouble(middle)) ? usable : refused) = middle;
    }
    return asDouble(usable);
  };
  for (const int rate : {8000, 44100, 48000, 192000})
  {
    for (const double beats : {0.25, 0.75, 4.0})
    {
      for (const bool lowest : {true, false})
      {
        SawOscillator probe;
        probe.mSampleRate = rate;
        const double tempo = edge(probe, beats, lowest);
        const double beyond =
            std::nextafter(tempo, lowest ? 0.0 : std::numeric_limits<double>::infinity());
        SCOPED_TRACE(testing::Message()
                     << beats << " beats at " << rate << " Hz, " << (lowest ? "lowest" : "highest")
                     << " tempo " << std::hexfloat << tempo);
        EXPECT_TRUE(probe.HasUsableSyncedPeriod(beats, tempo));
        EXPECT_FALSE(probe.HasUsableSyncedPeriod(beats, beyond));

        // Chosen at the edge tempo and beyond it.
        SawOscillator chosen = probe;
        chosen.mTempo = tempo;
        chosen.SetSyncDivision(beats);
        EXPECT_TRUE(chosen.mSynced);
        EXPECT_EQ(chosen.mPeriod, lowest ? INT_MAX - 1 : 1);
        SawOscillator refused = probe;
        refused.mTempo = beyond;
        refused.SetSyncDivision(beats);
        EXPECT_FALSE(refused.mSynced);

        // Synced at 120 BPM, then the edge tempo and the one beyond.
        SawOscillator moved = probe;
        moved.SetSyncDivision(beats);
        moved.SetTempo(tempo);
        EXPECT_EQ(moved.mPeriod, chosen.mPeriod);
        EXPECT_EQ(moved.mFrequency, chosen.mFrequency);
        SawOscillator kept = probe;
        kept.SetSyncDivision(beats);
        const SawOscillator at120 = kept;
        kept.SetTempo(beyond);
        EXPECT_EQ(kept.mPeriod, at120.mPeriod);
        EXPECT_EQ(kept.mFrequency, at120.mFrequency);
      }
    }
  }
  // Tempos without a usable period for any division.
  SineOscillator probe;
  probe.mSampleRate = 48000;
  for (const double tempo : {0.0, -120.0, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(), 1e300})
  {
    SCOPED_TRACE(tempo);
    EXPECT_FALSE(probe.HasUsableSyncedPeriod(1.0, tempo));
  }
}

TEST(OscillatorTempo, SameTempoChangesNothing)
{
  SineOscillator o;
  o.mSampleRate = 44100;
  o.SetSyncDivision(1.5);  // 1.333 Hz
  const double frequency = o.mFrequency;
  o.SetTempo(120.0);
  EXPECT_EQ(o.mFrequency, frequency);
  EXPECT_EQ(o.mPeriod, 33075);
}

// A synced oscillator at a new tempo runs exactly as if its division had been chosen at that
// tempo (frequency, period, phase step and beats per cycle to the bit), while phase and counter
// keep their place in the cycle. It used to keep the phase step of the tempo at which the
// division was chosen and to truncate frequency and period to whole hertz, so a song at 90 BPM
// ran a "4th" at the 2 Hz of 120 BPM.
TEST(OscillatorTempo, NewTempoRetimesASyncedRate)
{
  struct Case
  {
    const char* name;
    double beats;  // synced division, chosen at 120 bpm
    double newTempo;
    double frequency;  // at the new tempo: tempo / 60 / beats
    int period;        // at 48 kHz
  };
  constexpr Case kCases[] = {
      {"dotted quarter 1.333 Hz -> 1.556 Hz", 1.5, 140.0, 140.0 / 90.0, 30857},
      {"eighth 4 Hz -> 3 Hz", 0.5, 90.0, 3.0, 16000},
      {"one bar 0.5 Hz -> 0.417 Hz", 4.0, 100.0, 100.0 / 240.0, 115200},
      {"half bar 1 Hz -> 0.5 Hz", 2.0, 60.0, 0.5, 96000},
      {"sixteenth 8 Hz -> 11.6 Hz", 0.25, 174.0, 11.6, 4138},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    SawOscillator o;
    o.mSampleRate = 48000;
    o.SetSyncDivision(c.beats);
    o.mCounter = o.mPeriod / 4;  // a quarter into the cycle
    o.mPhase = 1.25;
    o.SetTempo(c.newTempo);

    SawOscillator chosen;  // the division chosen at the new tempo
    chosen.mSampleRate = 48000;
    chosen.SetTempo(c.newTempo);
    chosen.SetSyncDivision(c.beats);

    EXPECT_EQ(o.mTempo, c.newTempo);
    EXPECT_DOUBLE_EQ(o.mFrequency, c.frequency);
    EXPECT_EQ(o.mPeriod, c.period);
    EXPECT_EQ(o.mFrequency, chosen.mFrequency);
    EXPECT_EQ(o.mPeriod, chosen.mPeriod);
    EXPECT_EQ(o.mPhaseIncrement, chosen.mPhaseIncrement);
    EXPECT_EQ(o.mBeatsPerCycle, c.beats);
    EXPECT_TRUE(o.mSynced);
    EXPECT_EQ(o.mPhase, 1.25);
    EXPECT_EQ(o.mCounter, static_cast<int>(std::lround(c.period / 4.0)));
    EXPECT_NEAR(o.NextSample(o.mCounter), -0.5, 1e-3) << "the saw goes on where it was";
  }
}

TEST(OscillatorTempo, FreeRateIgnoresTheTempoButCountsItsBeats)
{
  SineOscillator o;
  o.mSampleRate = 48000;
  o.SetSyncDivision(1.0);
  o.SetFrequency(3.0);  // free again
  o.mCounter = 700;
  o.mPhase = 0.5;
  const double increment = o.mPhaseIncrement;
  o.SetTempo(90.0);
  EXPECT_FALSE(o.mSynced);
  EXPECT_EQ(o.mFrequency, 3.0);
  EXPECT_EQ(o.mPeriod, 16000);
  EXPECT_EQ(o.mPhaseIncrement, increment);
  EXPECT_EQ(o.mCounter, 700);
  EXPECT_EQ(o.mPhase, 0.5);
  EXPECT_EQ(o.mBeatsPerCycle, 90.0 / 60.0 / 3.0);
}

TEST(OscillatorTempo, SyncedTriangleSlewFollowsTheTempo)
{
  TriangleOscillator o;
  o.mSampleRate = 48000;
  o.mSlewRate = 48000;
  o.SetSyncDivision(1.0);
  o.SetTempo(90.0);  // the triangle's own SetTempo

  TriangleOscillator chosen;
  chosen.mSampleRate = 48000;
  chosen.mSlewRate = 48000;
  chosen.SetTempo(90.0);
  chosen.SetSyncDivision(1.0);
  EXPECT_EQ(o.mPeriod, 32000);
  EXPECT_EQ(o.mRise, chosen.mRise);
  EXPECT_EQ(o.mFall, chosen.mFall);
  EXPECT_NEAR(std::pow(o.mRise, 32000.0), 0.01, kRoundingTolerance);
}

TEST(OscillatorTempo, UnusableTempoKeepsTheSyncedRate)
{
  SineOscillator o;
  o.mSampleRate = 48000;
  o.SetSyncDivision(1.0);
  o.SetTempo(1e-300);  // a period far beyond the counter's range
  EXPECT_EQ(o.mFrequency, 2.0);
  EXPECT_EQ(o.mPeriod, 24000);
  EXPECT_EQ(o.mBeatsPerCycle, 1.0);
  o.SetTempo(60.0);  // a usable tempo again
  EXPECT_EQ(o.mFrequency, 1.0);
  EXPECT_EQ(o.mPeriod, 48000);
}

TEST(OscillatorTempo, SongPositionAlignsWithTheDivisionAtTheNewTempo)
{
  SawOscillator saw;
  saw.mSampleRate = 48000;
  saw.SetSyncDivision(4.0);
  saw.SetTempo(90.0);  // one bar: 128000 samples
  saw.SetTransportStopped(true);
  saw.mSongPosition = 5.0;  // a quarter into the second bar
  saw.SetTransportStopped(false);
  EXPECT_EQ(saw.mCounter, 32000);
  EXPECT_DOUBLE_EQ(saw.NextSample(saw.mCounter), -0.5);
}

TEST(OscillatorTempo, RestartKeepsRateAndTempo)
{
  SineOscillator o;
  o.mSampleRate = 48000;
  o.SetSyncDivision(1.0);
  o.SetTempo(90.0);
  o.mCounter = 77;
  o.mPhase = 2.0;
  o.Restart();
  EXPECT_EQ(o.mTempo, 90.0);
  EXPECT_EQ(o.mPeriod, 32000);
  EXPECT_TRUE(o.mSynced);
  EXPECT_EQ(o.mCounter, -1);
  EXPECT_EQ(o.mPhase, 0.0);
}

// ---------------------------------------------------------------------------------------------
// Transport

TEST(OscillatorTransport, StopResetsTheCounterOnlyOnTheEdge)
{
  SineOscillator o;
  o.mSampleRate = 48000;
  o.SetFrequency(2.0);
  o.mCounter = 500;
  o.SetTransportStopped(true);
  EXPECT_EQ(o.mCounter, 0);
  o.mCounter = 42;
  o.SetTransportStopped(true);
  EXPECT_EQ(o.mCounter, 42);
}

TEST(OscillatorTransport, StartAlignsCounterAndPhase)
{
  SineOscillator o;
  o.mSampleRate = 48000;
  o.SetSyncDivision(1.0);
  o.SetTransportStopped(true);
  o.mSongPosition = 2.25;
  o.mPhase = 3.0;
  o.SetTransportStopped(false);
  EXPECT_EQ(o.mCounter, 6000);
  EXPECT_EQ(o.mPhase, 6000 * o.mPhaseIncrement);
  EXPECT_NEAR(o.NextSample(o.mCounter), 1.0, kRoundingTolerance);  // a quarter into the cycle

  // Playing on: no further alignment.
  o.mSongPosition = 3.0;
  o.mCounter = 7;
  o.SetTransportStopped(false);
  EXPECT_EQ(o.mCounter, 7);
}

TEST(OscillatorTransport, PlayingAtTheFirstCallCausesNoAlignment)
{
  SineOscillator o;
  o.mSampleRate = 48000;
  o.SetSyncDivision(1.0);
  o.mSongPosition = 2.25;
  o.mCounter = 3;
  o.mPhase = 0.5;
  o.SetTransportStopped(false);
  EXPECT_EQ(o.mCounter, 3);
  EXPECT_EQ(o.mPhase, 0.5);
}

TEST(OscillatorTransport, FreshOscillatorAlignsToDefinedValues)
{
  // Song position and beats per cycle are defined before any write.
  SineOscillator o;
  EXPECT_EQ(o.mSongPosition, 0.0);
  o.SetTransportStopped(true);
  o.SetTransportStopped(false);
  EXPECT_EQ(o.mCounter, 0);
  EXPECT_EQ(o.mPhase, 0.0);

  TriangleOscillator t;
  EXPECT_EQ(t.mSlewRate, 44100);
  EXPECT_EQ(t.NextSample(0), 0.0);  // slew 0, square of sin(0) = 0
}

TEST(OscillatorTransport, NonFiniteSongPositionStartsTheCycle)
{
  SineOscillator o;
  o.mSampleRate = 48000;
  o.SetSyncDivision(1.0);
  o.SetTransportStopped(true);
  o.mSongPosition = std::numeric_limits<double>::quiet_NaN();
  o.SetTransportStopped(false);
  EXPECT_EQ(o.mCounter, 0);
  EXPECT_EQ(o.mPhase, 0.0);
}

// ---------------------------------------------------------------------------------------------
// Runs of values against single steps

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::uint64_t Bits(double v)
{
  std::uint64_t b = 0;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// The same bits; a NaN matches any NaN (its sign is the compiler's choice).
bool SameBits(double a, double b) { return (std::isnan(a) && std::isnan(b)) || Bits(a) == Bits(b); }

// Run lengths the engine uses (up to its run of 128 frames) and odd ones for the tails.
constexpr int kRunLengths[] = {0, 1, 2, 3, 4, 5, 7, 63, 64, 127, 128};

TEST(OscillatorRun, CounterAdvancedAtOnceLandsWhereSingleStepsDo)
{
  struct Case
  {
    const char* name;
    int counter;
    int period;
  };
  constexpr Case kCases[] = {
      {"fresh (counter -1)", -1, 4},
      {"fresh, no period yet", -1, 0},
      {"at 0", 0, 10},
      {"at the period", 10, 10},
      {"one below the period", 9, 10},
      {"past the period (rate raised)", 500, 100},
      {"period 1", 0, 1},
      {"period 2", 1, 2},
      {"period near INT_MAX", INT_MAX - 40, INT_MAX - 1},
      {"at a period of INT_MAX - 1", INT_MAX - 1, INT_MAX - 1},
      {"far below 0", -100, 3},
      {"period below 0", 5, -3},
  };
  for (const Case& c : kCases)
  {
    for (int count : {0, 1, 2, 5, 11, 12, 40, 64, 1000})
    {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(count) + " steps");
      Oscillator once;
      once.mCounter = c.counter;
      once.mPeriod = c.period;
      Oscillator single = once;
      once.AdvanceCounterBy(count);
      for (int i = 0; i < count; ++i)
      {
        single.mCounter = single.mCounter + 1;
        if (single.mCounter > single.mPeriod) single.mCounter = 0;
      }
      EXPECT_EQ(once.mCounter, single.mCounter);
    }
  }
}

TEST(OscillatorRun, SawRunGivesTheSingleStepsValuesAndCounter)
{
  struct Case
  {
    const char* name;
    int sampleRate;
    double frequency;
    int counter;  // where the run starts
  };
  constexpr Case kCases[] = {
      {"fresh", 48000, 1.0, -1},
      {"just before the wrap", 48000, 7.0, 6856},
      {"at the period", 48000, 7.0, 6857},
      {"past the period", 48000, 7.0, 40000},
      {"period 4, several wraps per run", 4, 1.0, 2},
      {"period 1", 2, 2.0, 0},
  };
  for (const Case& c : kCases)
  {
    SawOscillator start;
    start.mSampleRate = c.sampleRate;
    start.SetFrequency(c.frequency);
    start.mCounter = c.counter;
    for (int count : kRunLengths)
    {
      SawOscillator run = start;
      SawOscillator single = start;
      for (int pass = 0; pass < 2; ++pass)
      {
        SCOPED_TRACE(std::string(c.name) + ", run of " + std::to_string(count) + ", pass " +
                     std::to_string(pass));
        std::vector<double> values(static_cast<std::size_t>(count) + 1, kNaN);
        run.AdvanceSamples(values.data(), count);
        for (int i = 0; i < count; ++i) ASSERT_TRUE(SameBits(values[i], Step(single))) << i;
        EXPECT_TRUE(std::isnan(values[count])) << "wrote past the run";
        EXPECT_EQ(run.mCounter, single.mCounter);
      }
    }
  }
}

// The sine's phase from edges of its cycle and unusual steps (an owner or a test may write
// both): the runs of the sine, square and triangle give the bits of one NextSample after the
// other, and the sign stand-ins the signs of those values.
struct PhaseCase
{
  const char* name;
  double phase;
  double increment;
};

constexpr double kStep48k = kTwoPi / 48000.0;
const PhaseCase kPhaseCases[] = {
    {"0", 0.0, kStep48k},
    {"-0", -0.0, kStep48k},
    {"exactly 2 pi", kTwoPi, kStep48k},
    {"just above 2 pi", std::nextafter(kTwoPi, kInf), kStep48k},
    {"half a step below 2 pi", kTwoPi - 0.5 * kStep48k, kStep48k},
    {"at the double nearest pi", 3.141592653589793, kStep48k},
    {"just below pi, a step of 1e-16", std::nextafter(3.141592653589793, 0.0), 1e-16},
    {"tiny phase, its sine is itself", 1e-300, 1e-300},
    {"step 0", 1.0, 0.0},
    {"at the double nearest pi, step 0", 3.141592653589793, 0.0},
    {"step -0, phase -0", -0.0, -0.0},
    {"large step, a restart every few values", 0.5, 2.0},
    {"step beyond 2 pi, a restart every other value", 1.0, 7.0},
    {"infinite phase", kInf, kStep48k},
    {"infinite step", 1.0, kInf},
    {"NaN step", 1.0, kNaN},
    {"NaN phase", kNaN, kStep48k},
    {"negative phase", -3.0, kStep48k},
    {"negative step", 0.01, -0.004},
    {"huge negative phase", -1e7, 1.0},
    {"negative step into huge phases", 0.5, -1e6},
};

// From the same start, each run length twice in a row (the second from where the first ended):
// the run method against one NextSample after the other.
template <class Osc>
void ExpectRunsGiveSingleValues(const Osc& start, void (Osc::*next)(double*, int))
{
  for (int count : kRunLengths)
  {
    Osc run = start;
    Osc single = start;
    for (int pass = 0; pass < 2; ++pass)
    {
      SCOPED_TRACE("run of " + std::to_string(count) + ", pass " + std::to_string(pass));
      std::vector<double> values(static_cast<std::size_t>(count) + 1, 123.0);
      (run.*next)(values.data(), count);
      for (int i = 0; i < count; ++i)
      {
        const double want = single.NextSample(0);
        ASSERT_TRUE(SameBits(values[i], want))
            << "value " << i << std::hexfloat << ": " << values[i] << " vs " << want;
      }
      EXPECT_EQ(values[count], 123.0) << "wrote past the run";
      EXPECT_TRUE(SameBits(run.mPhase, single.mPhase)) << run.mPhase << " vs " << single.mPhase;
    }
  }
}

TEST(OscillatorRun, SineSquareAndTriangleRunsGiveTheSingleValuesBits)
{
  for (const PhaseCase& c : kPhaseCases)
  {
    SCOPED_TRACE(c.name);
    SineOscillator sine;
    SquareOscillator square;
    TriangleOscillator triangle;
    triangle.mSampleRate = 48000;
    triangle.mSlewRate = 48000;
    triangle.SetFrequency(5.0);
    for (SineOscillator* o :
         {&sine, static_cast<SineOscillator*>(&square), static_cast<SineOscillator*>(&triangle)})
    {
      o->mPhase = c.phase;
      o->mPhaseIncrement = c.increment;
    }
    {
      SCOPED_TRACE("sine");
      ExpectRunsGiveSingleValues(sine, &SineOscillator::NextSamples);
    }
    {
      SCOPED_TRACE("square");
      ExpectRunsGiveSingleValues(square, &SquareOscillator::NextSamples);
    }
    {
      SCOPED_TRACE("triangle");
      ExpectRunsGiveSingleValues(triangle, &TriangleOscillator::NextSamples);
    }
    {
      SCOPED_TRACE("triangle, rising faster than falling");
      triangle.mRise = 0.9;
      triangle.mFall = 0.999;
      ExpectRunsGiveSingleValues(triangle, &TriangleOscillator::NextSamples);
    }
  }
}

TEST(OscillatorRun, SignStandInsCarryTheSignsOfTheSineAndSquareValues)
{
  for (const PhaseCase& c : kPhaseCases)
  {
    SCOPED_TRACE(c.name);
    for (int count : kRunLengths)
    {
      SineOscillator run;
      run.mPhase = c.phase;
      run.mPhaseIncrement = c.increment;
      SineOscillator sine = run;
      SquareOscillator square;
      square.mPhase = c.phase;
      square.mPhaseIncrement = c.increment;
      for (int pass = 0; pass < 2; ++pass)
      {
        SCOPED_TRACE("run of " + std::to_string(count) + ", pass " + std::to_string(pass));
        std::vector<double> values(static_cast<std::size_t>(count) + 1, 123.0);
        run.NextSigns(values.data(), count);
        for (int i = 0; i < count; ++i)
        {
          const double s = sine.NextSample(0);
          const double q = square.NextSample(0);
          // Multiplied by a zero depth, the stand-in gives the value's product: the same signed
          // zero (or NaN). It is +-1 or the value itself.
          ASSERT_TRUE(SameBits(values[i] * 0.0, s * 0.0)) << "value " << i << ": " << s;
          ASSERT_TRUE(SameBits(values[i] * 0.0, q * 0.0)) << "value " << i << ": " << q;
          ASSERT_TRUE(std::fabs(values[i]) == 1.0 || SameBits(values[i], s))
              << "value " << i << ": " << values[i] << " for " << s;
        }
        EXPECT_EQ(values[count], 123.0) << "wrote past the run";
        EXPECT_TRUE(SameBits(run.mPhase, sine.mPhase)) << run.mPhase << " vs " << sine.mPhase;
      }
    }
  }
}

TEST(OscillatorRun, LongRunsFollowTheSingleStepsAtEveryRate)
{
  // Whole cycles in the engine's runs of 128 (and in runs of 61, which meet the restarts and the
  // phase's binades at other places): the runs work out stretches of the phase sequence at once,
  // which must give every phase of the step-by-step sum.
  auto rate = [](int sampleRate, double hz) {
    SineOscillator o;
    o.mSampleRate = sampleRate;
    o.SetFrequency(hz);
    return o.mPhaseIncrement;
  };
  constexpr double kUnitAtOne = 0x1p-52;  // the grid of phases in [1, 2)
  const PhaseCase kCases[] = {
      {"1 Hz at 48 kHz", 0.0, rate(48000, 1.0)},
      {"7 Hz at 44.1 kHz", 0.0, rate(44100, 7.0)},
      {"20 Hz at 96 kHz", 0.0, rate(96000, 20.0)},
      {"1 Hz at 8 kHz", 0.0, rate(8000, 1.0)},
      {"500 Hz at 48 kHz", 0.0, rate(48000, 500.0)},
      {"halfway between grid points in [1, 2)", 1.0, 2.5 * kUnitAtOne},
      {"halfway between grid points in [4, 8)", 4.0, 2.5 * 4.0 * kUnitAtOne},
      {"exactly half a grid unit", 1.0, 0.5 * kUnitAtOne},
      {"below half a grid unit: the phase stands", 1.0, 1e-20},
      {"a little over half a unit, into the next binade", std::nextafter(2.0, 0.0),
       0.6 * kUnitAtOne},
      {"the step just below the phase's binade", 0.5, std::nextafter(0.5, 0.0)},
      {"a restart every few values", 0.25, 1.5},
  };
  constexpr int kValues = 60000;
  for (const PhaseCase& c : kCases)
  {
    for (int runLength : {128, 61})
    {
      SCOPED_TRACE(std::string(c.name) + ", runs of " + std::to_string(runLength));
      SineOscillator single;
      single.mPhase = c.phase;
      single.mPhaseIncrement = c.increment;
      SineOscillator samples = single;
      SineOscillator signs = single;
      std::vector<double> values(static_cast<std::size_t>(runLength));
      std::vector<double> standIns(static_cast<std::size_t>(runLength));
      for (int done = 0; done < kValues; done += runLength)
      {
        samples.NextSamples(values.data(), runLength);
        signs.NextSigns(standIns.data(), runLength);
        for (int i = 0; i < runLength; ++i)
        {
          const double want = single.NextSample(0);
          ASSERT_TRUE(SameBits(values[i], want))
              << "value " << done + i << std::hexfloat << ": " << values[i] << " vs " << want;
          const bool standsIn =
              std::fabs(standIns[i]) == 1.0 && SameBits(standIns[i] * 0.0, want * 0.0);
          ASSERT_TRUE(standsIn || SameBits(standIns[i], want))
              << "stand-in " << done + i << ": " << standIns[i] << " for " << want;
        }
        ASSERT_TRUE(SameBits(samples.mPhase, single.mPhase)) << std::hexfloat << samples.mPhase;
        ASSERT_TRUE(SameBits(signs.mPhase, single.mPhase)) << std::hexfloat << signs.mPhase;
      }
    }
  }
}

}  // namespace

#pragma once

// Rate, tempo and transport handling shared by the LFO waveforms.
//
// An oscillator keeps a cycle counter (0 .. mPeriod) that its owner advances once per sample,
// and a phase for the waveforms built on a sine. It runs either at a free rate in whole hertz
// (SetFrequency) or one cycle per a number of beats at the host tempo (SetSyncDivision), and can
// align counter and phase to the host's song position when the transport starts.
//
// [any thread, under the plug-in lock]
class Oscillator
{
public:
  // Free-running rate: f truncated to whole hertz. A rate below 1 Hz (or not finite) has no
  // usable period and keeps the previous rate.
  void SetFrequency(double f);

  // Tempo-synced rate: one cycle per `beats` quarter notes at the current tempo (not truncated).
  // Also aligns the counter to the song position. A division that gives no usable period (not a
  // positive, finite rate, or a period beyond the counter's range) keeps the previous rate.
  // The rate then follows every tempo change (SetTempo) until a free rate is set.
  void SetSyncDivision(double beats);

  // New host tempo. A synced oscillator takes the rate of its division at the new tempo:
  // frequency, period and phase step as SetSyncDivision at that tempo gives them, while phase and
  // counter keep their place in the cycle (the counter scaled to the new period), so the
  // waveform goes on without a jump and stays aligned to the song position. A free-running
  // oscillator keeps its rate; only its beats per cycle (for the song-position alignment) follow
  // the tempo. A tempo that gives a synced division no usable period keeps the previous rate.
  // The triangle hides this with its own SetTempo, which also moves its slew: call it on the
  // triangle itself.
  void SetTempo(double t);

  // Whether one cycle per `beats` quarter notes at `tempo` beats per minute has a usable period
  // at this oscillator's sample rate: the test SetSyncDivision and SetTempo apply before they take
  // a synced rate, by the same arithmetic, so a rate this accepts is never refused by them.
  bool HasUsableSyncedPeriod(double beats, double tempo) const;

  // Counter from the fractional part of the song position in cycles (floor, so negative
  // positions such as a pre-roll map into the cycle as well).
  void SyncToSongPosition();

  // Transport edge handling: a stop resets the counter, a start aligns counter and phase.
  void SetTransportStopped(bool stopped);

  // [audio thread] The counter after `count` of the owner's single steps (counter + 1, back to 0
  // once it has passed the period), worked out at once: the same counter as the steps leave,
  // without overflow for any counter and period.
  void AdvanceCounterBy(int count);

  // Back to how a new oscillator runs: counter, phase, transport state and song position. The
  // rate and the tempo stay (the last host tempo outlives a re-activation): the owner sets the
  // rate again, and a synced rate follows the next tempo the host reports.
  void Restart();

  int mSampleRate = 44100;
  double mFrequency = 1000.0;  // Hz
  int mPeriod = 0;             // samples per cycle
  int mCounter = -1;           // position in the cycle
  bool mWasStopped = false;    // transport state of the last SetTransportStopped
  double mSongPosition = 0.0;  // quarter notes, written by the owner while the host plays
  double mTempo = 120.0;       // beats per minute
  double mBeatsPerCycle = 120.0 / 60.0 / 1000.0;  // consistent with the default tempo and rate
  double mPhaseIncrement = 0.0;                   // radians per sample
  double mPhase = 0.0;                            // radians
  // The rate comes from a division (SetSyncDivision) and follows the tempo; false for a free
  // rate (SetFrequency) and before any rate is set.
  bool mSynced = false;

protected:
  // The rate set-ups above; false (and nothing changed) when the rate is refused.
  bool TrySetFrequency(double f);
  bool TrySetSyncDivision(double beats);
  // SetTempo; true when a synced rate was set for the new tempo.
  bool TrySetTempo(double t);

  // Rounded period in samples for a frequency; false when it has no usable value
  // (not finite, below one sample or beyond the int range).
  bool PeriodFor(double frequency, int& period) const;

private:
  // Frequency and period of one cycle per `beats` at `tempo`; false when they have no usable
  // value (not a positive, finite rate, or a period PeriodFor refuses).
  bool SyncedRateFor(double beats, double tempo, double& frequency, int& period) const;
  // Frequency, period and phase step of one cycle per `beats` at mTempo (counter and phase
  // untouched); false (nothing changed) when they have no usable value.
  bool TrySetSyncedRate(double beats);
};

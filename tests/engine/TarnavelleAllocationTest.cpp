// The engine's block entry allocates nothing once its scratch is reserved: every road of the
// block (the runs of frames, the frame-by-frame road, the recovery after a non-finite frame,
// oversampling) with every waveform, filter kind and slope.

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/EngineChoices.h"
#include "engine/Tarnavelle.h"

namespace {
// Counted while armed; the test runs on one thread.
bool gCounting = false;
int gAllocations = 0;

// Counts the request before calling malloc, so a failed one counts too. Zero bytes become one
// because malloc(0) may return null, which would be mistaken here for running out of memory.
void* Allocate(std::size_t size)
{
  if (gCounting) ++gAllocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace

// Replacements of the global operators must stand outside the unnamed namespace. They serve the
// whole test program, so gCounting limits the count to the Process calls.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// Memory from Allocate comes from malloc, so each matching delete form, sized or not, has to
// release it with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kBlockFrames = 512;

TEST(TarnavelleAllocation, BlocksAllocateNothingOnceTheScratchIsReserved)
{
  struct Case
  {
    const char* name;
    int type;
    int slope;
    int cutoffWave;
    int resonanceWave;
    int oversampling;
    int mode;
  };
  constexpr Case kCases[] = {
      {"low-pass 24 dB, sine and triangle", kFilterLowPass, kSlope24dB, kWaveSine, kWaveTriangle, 1,
       0},
      {"high-pass 12 dB, square and saw", kFilterHighPass, kSlope12dB, kWaveSquare, kWaveSaw, 1, 0},
      {"band-pass 24 dB, saw and sine, oversampling 2", kFilterBandPass, kSlope24dB, kWaveSaw,
       kWaveSine, 2, 0},
      {"band stop 12 dB, triangle and square, oversampling 4", kFilterBandStop, kSlope12dB,
       kWaveTriangle, kWaveSquare, 4, 0},
      {"frame by frame (mode 1)", kFilterLowPass, kSlope24dB, kWaveSine, kWaveSine, 1, 1},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    auto engine = std::make_unique<Tarnavelle>();
    engine->SetSampleRate(48000);
    engine->SetOversampling(c.oversampling);
    engine->mBaseCutoff = 1000.0 / engine->mSampleRate;
    // The qualified name picks the filter's own rate, while mBaseCutoff above is relative to the
    // engine's. Both are read after SetOversampling, once the rates are settled.
    engine->mCutoff = 1000.0 / engine->ResonantFilter::mSampleRate;
    engine->mBaseResonance = engine->mResonance = 0.5;
    engine->mMode = c.mode;
    engine->UpdateCoefficients();
    engine->mType = c.type;
    engine->mSlope = c.slope;
    engine->mSaturation = true;
    engine->mHiss = true;
    for (EnvelopeFollower* f : {&engine->mCutoffFollower, &engine->mResonanceFollower})
    {
      f->mAttack = f->TimeCoefficient(1.0);
      f->mRelease = f->TimeCoefficient(20.0);
    }
    // Non-zero amounts keep both envelopes and both LFOs contributing.
    engine->mCutoffEnvAmount = 0.5;
    engine->mResonanceEnvAmount = 1.0;
    engine->mCutoffLfoAmount = 0.1;
    engine->mResonanceLfoAmount = 1.0;
    engine->mCutoffWaveform = c.cutoffWave;
    engine->mResonanceWaveform = c.resonanceWave;
    engine->SetCutoffLfoFrequency(7.0);
    engine->SetResonanceLfoFrequency(3.0);
    // Must come before counting starts and cover the largest block below, 512 frames.
    engine->ReserveScratch(kBlockFrames);

    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> block = engine_test::Noise(5, kBlockFrames, 0.5);
    gAllocations = 0;
    gCounting = true;
    for (int i = 0; i < 4; ++i)
    {
      // The third block is poisoned, so the fourth also runs after a recovery. Samples are
      // interleaved: index 101 = 2 * 50 + 1 is the right channel of frame 50.
      if (i == 2)
      {
        block[101] = kNaN;                                   // an input sample taken as silence
        engine->mDcBlocker.mChannels[0].mLastOutput = kNaN;  // a non-finite frame: the recovery
      }
      // Works in place, so each block's output is the next one's input. The last call passes 505
      // frames, a length below the reserved one.
      engine->Process(block.data(), i == 3 ? kBlockFrames - 7 : kBlockFrames);
    }
    // Disarmed before the check, since a failing expectation allocates for its message.
    gCounting = false;
    EXPECT_EQ(gAllocations, 0);
  }
}

}  // namespace

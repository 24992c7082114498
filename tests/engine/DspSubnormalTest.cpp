// Subnormal numbers: the cascade loops on silence after noise (their histories never reach the
// subnormals: Direct Form I clears what has died away, Direct Form II carries its offsets), and
// the scoped flush-to-zero/denormals-are-zero mode of the bindings.

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/Dsp/Biquad.h"
#include "engine/Dsp/CpuFeatures.h"
#include "engine/Dsp/ScopedFlushDenormals.h"

namespace {

using engine_test::IsSubnormal;

#if ZT_HAS_MXCSR
constexpr int kRate = 48000;
constexpr std::uint32_t kSeed = 777;

// 1 s of noise, then 12 s of silence, interleaved stereo.
std::vector<double> NoiseThenSilence()
{
  std::vector<double> samples = engine_test::Noise(kSeed, kRate, 0.5);
  samples.resize(2 * static_cast<std::size_t>(kRate) * 13, 0.0);
  return samples;
}

TEST(DspSubnormal, CascadeLoopsNeverLeaveTheirHistoriesSubnormal)
{
  const engine_test::ScopedMxcsr noFlush(engine_test::ScopedMxcsr::kDefault);
  enum class Loop
  {
    DirectForm1,
    DirectForm2,
    DirectForm1Float,
    DirectForm2Float,
  };
  struct Case
  {
    const char* name;
    Loop loop;
    bool twoChannels;  // the two-channel form (gCpuHasSse3), else the generic one
    std::uint64_t block;
  };
  constexpr std::uint64_t kWhole = 13 * kRate;
  const Case kCases[] = {
      {"Direct Form I, generic", Loop::DirectForm1, false, 512},
      {"Direct Form I, two channels", Loop::DirectForm1, true, 512},
      {"Direct Form I, two channels, in one call", Loop::DirectForm1, true, kWhole},
      {"Direct Form I, generic, blocks of 100", Loop::DirectForm1, false, 100},
      {"Direct Form I, single precision", Loop::DirectForm1Float, false, 512},
      {"Direct Form II, generic", Loop::DirectForm2, false, 512},
      {"Direct Form II, two channels", Loop::DirectForm2, true, 512},
      {"Direct Form II, single precision", Loop::DirectForm2Float, false, 512},
  };
  std::vector<double> directForm1;  // the first Direct Form I output, for the others
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    const engine_test::ScopedCpuFlag form(c.twoChannels);
    // A resonant RBJ low-pass at 1 kHz (q 5.707, the engine's most resonant stage): its history
    // decays slowly, and without a guard ends in a subnormal limit cycle.
    Dsp::BiquadLowPass<2> stage;
    stage.DesignFast(1000.0 / kRate, 5.707);
    std::vector<double> samples = NoiseThenSilence();
    std::vector<float> floats(samples.begin(), samples.end());
    const std::uint64_t frames = samples.size() / 2;
    for (std::uint64_t start = 0; start < frames; start += c.block)
    {
      const std::uint64_t n = std::min(c.block, frames - start);
      double* block = samples.data() + 2 * start;
      switch (c.loop)
      {
        case Loop::DirectForm1: stage.ProcessDirectForm1(n, block, 0); break;
        case Loop::DirectForm2: stage.ProcessDirectForm2(n, block, 0); break;
        case Loop::DirectForm1Float:
          stage.ProcessDirectForm1(n, floats.data() + 2 * start, 0);
          break;
        case Loop::DirectForm2Float:
          stage.ProcessDirectForm2(n, floats.data() + 2 * start, 0);
          break;
      }
      for (const Dsp::CascadeFilter::StageState& r : stage.mStateArray)
      {
        for (const double v : {r.x1, r.x2, r.y1, r.y2})
          ASSERT_FALSE(IsSubnormal(v)) << "history after frame " << start + n << ": " << v;
      }
    }
    if (c.loop != Loop::DirectForm1) continue;
    for (std::size_t i = 0; i < samples.size(); ++i)
      ASSERT_FALSE(IsSubnormal(samples[i])) << "sample " << i << " (seed " << kSeed << ")";
    // Both forms clear at the same frames, every 128 frames of a call (so a long call clears
    // where calls of 512 frames do): the same bits.
    if (c.block % Dsp::kSettleFrames != 0) continue;
    if (directForm1.empty()) directForm1 = samples;
    ASSERT_EQ(std::memcmp(samples.data(), directForm1.data(), samples.size() * sizeof(double)), 0);
  }
}

// The mode the bindings hold over each process or render call: inside it a result that would be
// subnormal is zero and a subnormal operand counts as zero; afterwards the caller's whole word is
// back, its flush bits, rounding mode and exception flags, and not the flags raised inside.
TEST(DspScopedFlushDenormals, FlushesInsideAndRestoresTheCallersWord)
{
  constexpr unsigned kFlushBits =
      Dsp::ScopedFlushDenormals::kFlushToZero | Dsp::ScopedFlushDenormals::kDenormalsAreZero;
  constexpr unsigned kFlagBits = 0x3F;
  struct Case
  {
    const char* name;
    unsigned word;
  };
  const Case kCases[] = {
      {"default", engine_test::ScopedMxcsr::kDefault},
      {"flushing already", engine_test::ScopedMxcsr::kDefault | kFlushBits},
      {"flush-to-zero alone", engine_test::ScopedMxcsr::kDefault | 0x8000},
      {"rounding towards zero", engine_test::ScopedMxcsr::kDefault | 0x6000},
      {"invalid-operation flag raised", engine_test::ScopedMxcsr::kDefault | 0x0001},
  };
  volatile double tiny = 1e-300;
  volatile double scale = 1e-10;
  volatile double subnormal = 1e-310;
  volatile double one = 1.0;
  volatile double three = 3.0;
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    const engine_test::ScopedMxcsr caller(c.word);
    {
      const Dsp::ScopedFlushDenormals flush;
      EXPECT_EQ(_mm_getcsr() & ~kFlagBits, (c.word | kFlushBits) & ~kFlagBits);
      EXPECT_EQ(tiny * scale, 0.0);     // the result is flushed
      EXPECT_EQ(subnormal * one, 0.0);  // the operand counts as zero
      EXPECT_NE(one / three, 0.0);      // raises the inexact flag
    }
    EXPECT_EQ(_mm_getcsr(), c.word);
  }
  // Without it, the caller's mode decides.
  const engine_test::ScopedMxcsr caller(engine_test::ScopedMxcsr::kDefault);
  EXPECT_TRUE(IsSubnormal(tiny * scale));
  EXPECT_TRUE(IsSubnormal(subnormal * one));
}

TEST(DspScopedFlushDenormals, NestedScopesRestoreInTurn)
{
  const engine_test::ScopedMxcsr caller(engine_test::ScopedMxcsr::kDefault | 0x6000);
  {
    const Dsp::ScopedFlushDenormals outer;
    const unsigned flushing = _mm_getcsr();
    {
      const Dsp::ScopedFlushDenormals inner;
      EXPECT_EQ(_mm_getcsr(), flushing);
    }
    EXPECT_EQ(_mm_getcsr(), flushing);
  }
  EXPECT_EQ(_mm_getcsr(), engine_test::ScopedMxcsr::kDefault | 0x6000);
}

// The bypass road's mode inside a flushing call: subnormal operands and results keep their bits
// (a 32-bit subnormal survives widening and narrowing), the rest of the word (rounding) stays, and
// the flushing word is back afterwards; not keeping changes nothing.
TEST(DspScopedKeepDenormals, KeepsSubnormalsInsideAFlushingCallAndRestoresIt)
{
  constexpr unsigned kFlushBits =
      Dsp::ScopedFlushDenormals::kFlushToZero | Dsp::ScopedFlushDenormals::kDenormalsAreZero;
  const engine_test::ScopedMxcsr caller(engine_test::ScopedMxcsr::kDefault | 0x6000);
  const Dsp::ScopedFlushDenormals flush;
  const unsigned flushing = _mm_getcsr();
  volatile float subnormalFloat = 1e-40f;
  {
    const Dsp::ScopedKeepDenormals notKept(false);
    EXPECT_EQ(_mm_getcsr(), flushing);
  }
  {
    const Dsp::ScopedKeepDenormals keep;
    EXPECT_EQ(_mm_getcsr(), flushing & ~kFlushBits);
    const double widened = subnormalFloat;
    volatile double wide = widened;
    const float narrowed = static_cast<float>(wide);
    EXPECT_EQ(narrowed, 1e-40f);
  }
  EXPECT_EQ(_mm_getcsr(), flushing);
}
#endif

}  // namespace

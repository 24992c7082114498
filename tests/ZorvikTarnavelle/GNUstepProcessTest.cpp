// The macOS deliverable's process call as a host's audio thread meets it: once processing runs,
// a block with host automation writes nothing to the standard output and allocates nothing (the
// macOS build wrote a line per input channel and call).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "tests/tools/HostTestSupport.h"
#include "tools/vst3host/ParameterChanges.h"
#include "tools/vst3host/PluginInstance.h"

namespace {
// Counted while armed; the test runs on one thread. The module's own operator new resolves to
// the program's replacement, as every library's does.
bool gCounting = false;
int gAllocations = 0;

void* Allocate(std::size_t size)
{
  if (gCounting) ++gAllocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace Steinberg;
using vst3host::ParameterChanges;
using vst3host::testing::BundleHostTest;

constexpr int32 kFrames = 512;
constexpr int32 kChannels = 2;
constexpr int kBlocks = 40;
constexpr Vst::ParamID kCutoff = 0, kResonance = 1, kFilterType = 2;

// The standard output (file descriptor 1) goes to a file while the object lives.
class CapturedStdout
{
public:
  CapturedStdout()
  {
    std::fflush(stdout);
    mFile = std::tmpfile();
    mSaved = dup(1);
    if (mFile && mSaved >= 0) dup2(fileno(mFile), 1);
  }
  // Everything written meanwhile, the C library's buffer included.
  std::string Finish()
  {
    std::fflush(stdout);
    if (mSaved >= 0) dup2(mSaved, 1);
    std::string text;
    if (mFile)
    {
      std::rewind(mFile);
      char buffer[256];
      size_t n = 0;
      while ((n = std::fread(buffer, 1, sizeof buffer, mFile)) > 0) text.append(buffer, n);
    }
    return text;
  }
  ~CapturedStdout()
  {
    if (mSaved >= 0) close(mSaved);
    if (mFile) std::fclose(mFile);
  }

private:
  std::FILE* mFile = nullptr;
  int mSaved = -1;
};

class GNUstepProcess : public BundleHostTest
{
protected:
  GNUstepProcess() : BundleHostTest(ZT_ZORVIK_BUNDLE) {}
};

TEST_F(GNUstepProcess, AutomatedBlocksWriteNothingAndAllocateNothing)
{
  auto instance = create();
  ASSERT_NE(instance, nullptr);
  std::string error;
  ASSERT_TRUE(instance->setMainChannels(kChannels, error)) << error;
  ASSERT_TRUE(instance->setupProcessing(48000.0, kFrames, Vst::kSample32, error)) << error;
  ASSERT_TRUE(instance->setActive(true, error)) << error;
  ASSERT_TRUE(instance->setProcessing(true, error)) << error;

  std::vector<std::vector<float>> in(kChannels, std::vector<float>(kFrames, 0.25f));
  std::vector<std::vector<float>> out(kChannels, std::vector<float>(kFrames));
  float* inPointers[kChannels] = {in[0].data(), in[1].data()};
  float* outPointers[kChannels] = {out[0].data(), out[1].data()};
  Vst::AudioBusBuffers inBus{};
  inBus.numChannels = kChannels;
  inBus.channelBuffers32 = inPointers;
  Vst::AudioBusBuffers outBus{};
  outBus.numChannels = kChannels;
  outBus.channelBuffers32 = outPointers;
  ParameterChanges changes(4, 2);
  Vst::ProcessContext context{};
  context.sampleRate = 48000.0;
  context.tempo = 120.0;
  context.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid;
  Vst::ProcessData data{};
  data.processMode = Vst::kRealtime;
  data.symbolicSampleSize = Vst::kSample32;
  data.numSamples = kFrames;
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &inBus;
  data.outputs = &outBus;
  data.inputParameterChanges = &changes;
  data.processContext = &context;

  // A block with every queue this test sends, before counting: whatever the first call sets up.
  auto automate = [&](int block) {
    changes.clear();
    int32 index = 0;
    const double v = (block % 10) / 10.0;
    for (const Vst::ParamID id : {kCutoff, kResonance, kFilterType})
      if (auto* q = changes.addParameterData(id, index)) q->addPoint(block % kFrames, v, index);
  };
  automate(0);
  ASSERT_EQ(instance->processor()->process(data), kResultOk);

  CapturedStdout captured;
  gAllocations = 0;
  for (int block = 1; block <= kBlocks; ++block)
  {
    automate(block);
    gCounting = true;
    const tresult result = instance->processor()->process(data);
    gCounting = false;
    ASSERT_EQ(result, kResultOk) << "block " << block;
    context.projectTimeSamples += kFrames;
  }
  const std::string written = captured.Finish();
  EXPECT_EQ(written, "") << "the process call wrote to the standard output";
  EXPECT_EQ(gAllocations, 0) << "allocations in " << kBlocks << " process calls";
  EXPECT_NE(out[0][kFrames - 1], 0.0f) << "the blocks were processed";

  ASSERT_TRUE(instance->setProcessing(false, error)) << error;
  ASSERT_TRUE(instance->setActive(false, error)) << error;
}

}  // namespace

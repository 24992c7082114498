// Channel records, host buffer connection, the bypass road and the latency delay line.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "IFx/Core/IFxBase.h"
#include "TestBinding.h"

namespace {

constexpr int32_t kFrames = 8;

// A plug-in whose block is easy to recognise: out = 2 x in + 0.1 (0.1 is not a float, so the
// conversion back to 32 bits shows).
class GainPlug : public TestBinding
{
public:
  using TestBinding::TestBinding;
  void ProcessSampleBlock(double** inputs, double** outputs, int32_t nFrames) override
  {
    ++blocks;
    for (int32_t c = 0; c < NOutChannels(); ++c)
      for (int32_t f = 0; f < nFrames; ++f)
        outputs[c][f] = 2.0 * (inputs && c < NInChannels() ? inputs[c][f] : 0.0) + 0.1;
  }
  int32_t blocks = 0;
};

// Host-side buffers of one block: two channels of each width, inputs filled with a ramp, outputs
// with a sentinel that shows what was not written.
struct HostBlock
{
  static constexpr double kSentinel = -7.0;
  HostBlock()
  {
    for (int32_t c = 0; c < 2; ++c)
      for (int32_t f = 0; f < kFrames; ++f)
      {
        in[c][f] = (c + 1) * 0.25 + f * 0.125;
        inF[c][f] = static_cast<float>(in[c][f]);
        out[c][f] = kSentinel;
        outF[c][f] = static_cast<float>(kSentinel);
      }
  }
  std::array<std::array<double, kFrames>, 2> in{}, out{};
  std::array<std::array<float, kFrames>, 2> inF{}, outF{};
  double* inPtr[2] = {in[0].data(), in[1].data()};
  double* outPtr[2] = {out[0].data(), out[1].data()};
  float* inFPtr[2] = {inF[0].data(), inF[1].data()};
  float* outFPtr[2] = {outF[0].data(), outF[1].data()};
};

class IFxBaseChannels : public ::testing::Test
{
protected:
  void SetUp() override
  {
    plug.ChangeBlockSize(kFrames);
    plug.SetInputChannelsConnected(0, 2, true);
    plug.SetOutputChannelsConnected(0, 2, true);
  }
  GainPlug plug{"1-1 2-2", 1, 0};
  HostBlock host;
};

TEST_F(IFxBaseChannels, ThirtyTwoBitBlockComesBackConvertedFromTheResult)
{
  plug.AttachInputFloats(0, 2, host.inFPtr, kFrames);
  plug.AttachOutputFloats(0, 2, host.outFPtr);
  plug.ProcessFloats(kFrames);
  ASSERT_EQ(plug.blocks, 1);
  for (int32_t c = 0; c < 2; ++c)
    for (int32_t f = 0; f < kFrames; ++f)
      EXPECT_EQ(host.outF[c][f], static_cast<float>(2.0 * double(host.inF[c][f]) + 0.1))
          << c << "/" << f;
}

TEST_F(IFxBaseChannels, SixtyFourBitBlockWritesTheHostBuffersDirectly)
{
  plug.AttachInputDoubles(0, 2, host.inPtr);
  plug.AttachOutputDoubles(0, 2, host.outPtr);
  plug.ProcessDoubles(kFrames);
  for (int32_t c = 0; c < 2; ++c)
    for (int32_t f = 0; f < kFrames; ++f) EXPECT_EQ(host.out[c][f], 2.0 * host.in[c][f] + 0.1);
}

TEST_F(IFxBaseChannels, DisconnectedInputTakesNoHostBufferAndReadsItsZeroedScratch)
{
  struct Case
  {
    const char* name;
    bool floats;
  };
  for (const Case& c : {Case{"64-bit", false}, Case{"32-bit", true}})
  {
    SCOPED_TRACE(c.name);
    plug.SetInputChannelsConnected(0, 2, true);
    plug.SetInputChannelsConnected(0, 1, false);  // input 0 off: input 1 takes host buffer 0
    if (c.floats)
      plug.AttachInputFloats(0, 2, host.inFPtr, kFrames);
    else
      plug.AttachInputDoubles(0, 2, host.inPtr);
    plug.AttachOutputDoubles(0, 2, host.outPtr);
    plug.ProcessDoubles(kFrames);
    for (int32_t f = 0; f < kFrames; ++f)
    {
      EXPECT_EQ(host.out[0][f], 0.1) << "input 0 reads silence";
      EXPECT_EQ(host.out[1][f], 2.0 * host.in[0][f] + 0.1) << "input 1 got the first buffer";
    }
  }
}

TEST_F(IFxBaseChannels, BypassCopiesInputsSampleForSampleAndSkipsTheBlock)
{
  plug.AttachInputFloats(0, 2, host.inFPtr, kFrames);
  plug.AttachOutputFloats(0, 2, host.outFPtr);
  plug.PassThroughFloats(kFrames);
  EXPECT_EQ(host.outF, host.inF);

  plug.AttachInputDoubles(0, 2, host.inPtr);
  plug.AttachOutputDoubles(0, 2, host.outPtr);
  plug.PassThroughDoubles(kFrames);
  EXPECT_EQ(host.out, host.in);
  EXPECT_EQ(plug.blocks, 0);
}

TEST_F(IFxBaseChannels, BypassInPlaceOrOverlappingCopiesTheOriginalSamples)
{
  // The host hands the same buffers as input and output (VST3 allows it).
  const auto before = host.in;
  plug.AttachInputDoubles(0, 2, host.inPtr);
  plug.AttachOutputDoubles(0, 2, host.inPtr);
  plug.PassThroughDoubles(kFrames);
  EXPECT_EQ(host.in, before);

  // Output buffers that overlap their inputs one sample later: a move, never a memcpy (the
  // address sanitizer reports a memcpy on overlapping memory).
  std::array<double, kFrames + 1> shared0{}, shared1{};
  for (int32_t f = 0; f < kFrames; ++f) shared0[f] = shared1[f] = f + 1.0;
  double* ins[2] = {shared0.data(), shared1.data()};
  double* outs[2] = {shared0.data() + 1, shared1.data() + 1};
  plug.AttachInputDoubles(0, 2, ins);
  plug.AttachOutputDoubles(0, 2, outs);
  plug.PassThroughDoubles(kFrames);
  for (int32_t f = 0; f < kFrames; ++f)
  {
    EXPECT_EQ(outs[0][f], f + 1.0) << f;
    EXPECT_EQ(outs[1][f], f + 1.0) << f;
  }
}

TEST_F(IFxBaseChannels, DefaultBlockCopiesUpToTheFirstDisconnectedOutput)
{
  struct Case
  {
    const char* name;
    const char* channelIO;
    int32_t disconnectedOutput;  // -1: none
    bool copies0, copies1, zeros1;
  };
  const Case kCases[] = {
      {"both connected", "1-1 2-2", -1, true, true, false},
      {"output 0 off: nothing is written", "1-1 2-2", 0, false, false, false},
      {"output 1 off", "1-1 2-2", 1, true, false, false},
      {"one input record, two outputs", "1-2", -1, true, false, true},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    TestBinding base(c.channelIO, 1, 0);
    HostBlock block;
    base.ChangeBlockSize(kFrames);
    base.SetInputChannelsConnected(0, 2, true);
    base.SetOutputChannelsConnected(0, 2, true);
    if (c.disconnectedOutput >= 0) base.SetOutputChannelsConnected(c.disconnectedOutput, 1, false);
    base.AttachInputDoubles(0, 2, block.inPtr);
    base.AttachOutputDoubles(0, 2, block.outPtr);
    base.PassThroughDoubles(kFrames);
    for (int32_t f = 0; f < kFrames; ++f)
    {
      EXPECT_EQ(block.out[0][f], c.copies0 ? block.in[0][f] : HostBlock::kSentinel) << f;
      const double expected1 = c.copies1 ? block.in[1][f] : c.zeros1 ? 0.0 : HostBlock::kSentinel;
      EXPECT_EQ(block.out[1][f], expected1) << f;
    }
  }
}

TEST_F(IFxBaseChannels, ThirtyTwoBitFramesAreLimitedToTheBlockSize)
{
  // A host block longer than announced must not run past the scratch buffers.
  plug.ChangeBlockSize(4);
  plug.AttachInputFloats(0, 2, host.inFPtr, kFrames);
  plug.AttachOutputFloats(0, 2, host.outFPtr);
  plug.ProcessFloats(kFrames);
  for (int32_t f = 0; f < kFrames; ++f)
    EXPECT_EQ(host.outF[0][f], f < 4 ? static_cast<float>(2.0 * double(host.inF[0][f]) + 0.1)
                                     : static_cast<float>(HostBlock::kSentinel))
        << f;
}

TEST_F(IFxBaseChannels, ChangeBlockSizeKeepsContentsOnlyWhenTheSizeStays)
{
  plug.AttachInputFloats(0, 2, host.inFPtr, kFrames);
  const double* scratch = *plug.GetInputChannel(0)->mDest;
  ASSERT_NE(scratch, nullptr);
  plug.ChangeBlockSize(kFrames);
  EXPECT_EQ(plug.GetInputChannel(0)->Scratch()[3], double(host.inF[0][3]));

  plug.ChangeBlockSize(512);
  EXPECT_EQ(plug.GetBlockSize(), 512);
  EXPECT_EQ(plug.GetInputChannel(0)->mScratchBuf.Size(), 512 * 8);
  for (int32_t f = 0; f < 512; ++f) ASSERT_EQ(plug.GetInputChannel(0)->Scratch()[f], 0.0) << f;
  EXPECT_EQ(*plug.GetInputChannel(0)->mDest, plug.GetInputChannel(0)->Scratch())
      << "a place on the old scratch block follows it";

  plug.ChangeBlockSize(-3);
  EXPECT_EQ(plug.GetBlockSize(), 0);
  EXPECT_EQ(*plug.GetInputChannel(0)->mDest, nullptr);
}

TEST_F(IFxBaseChannels, DisconnectingPointsThePlaceAtTheScratchBuffer)
{
  plug.AttachInputDoubles(0, 2, host.inPtr);
  plug.AttachOutputDoubles(0, 2, host.outPtr);
  plug.SetInputChannelsConnected(1, 5, false);  // cut at the record count
  plug.SetOutputChannelsConnected(0, 2, false);
  EXPECT_EQ(*plug.GetInputChannel(0)->mDest, host.inPtr[0]);
  EXPECT_EQ(*plug.GetInputChannel(1)->mDest, plug.GetInputChannel(1)->Scratch());
  EXPECT_EQ(*plug.GetOutputChannel(0)->mDest, plug.GetOutputChannel(0)->Scratch());
  EXPECT_FALSE(plug.GetInputChannel(1)->mConnected);
}

TEST_F(IFxBaseChannels, ZeroScratchBuffersClearsEveryScratch)
{
  plug.AttachInputFloats(0, 2, host.inFPtr, kFrames);
  plug.ZeroScratchBuffers();
  for (int32_t c = 0; c < 2; ++c)
    for (int32_t f = 0; f < kFrames; ++f) EXPECT_EQ(plug.GetInputChannel(c)->Scratch()[f], 0.0);
}

// --- Latency delay line ------------------------------------------------------------------------

TEST(IFxBaseLatency, BypassDelaysEveryInputByTheLatencyAcrossBlocks)
{
  for (int32_t latency : {1, 3, 5, 8})
  {
    SCOPED_TRACE(latency);
    TestBinding plug("1-1 2-2", 1, 0, latency);
    plug.CreateLatencyDelay();
    plug.ChangeBlockSize(4);
    plug.SetInputChannelsConnected(0, 2, true);
    plug.SetOutputChannelsConnected(0, 2, true);

    // An impulse on channel 0 and a step on channel 1 at frame 0, run through three blocks of 4,
    // in place (the same buffers in and out).
    std::vector<double> out0, out1;
    for (int32_t block = 0; block < 3; ++block)
    {
      double ch0[4] = {}, ch1[4] = {1.0, 1.0, 1.0, 1.0};
      if (block == 0) ch0[0] = 1.0;
      double* buffers[2] = {ch0, ch1};
      plug.AttachInputDoubles(0, 2, buffers);
      plug.AttachOutputDoubles(0, 2, buffers);
      plug.PassThroughDoubles(4);
      out0.insert(out0.end(), ch0, ch0 + 4);
      out1.insert(out1.end(), ch1, ch1 + 4);
    }
    for (int32_t f = 0; f < 12; ++f)
    {
      EXPECT_EQ(out0[f], f == latency ? 1.0 : 0.0) << f;
      EXPECT_EQ(out1[f], f >= latency ? 1.0 : 0.0) << f;
    }
  }
}

TEST(IFxBaseLatency, ChangeLatencyRestartsAnEmptyLineOfTheNewLength)
{
  TestBinding plug("2-2", 1, 0, 2);
  plug.CreateLatencyDelay();
  plug.ChangeBlockSize(4);
  plug.SetInputChannelsConnected(0, 2, true);
  plug.SetOutputChannelsConnected(0, 2, true);
  double ch0[4] = {1, 1, 1, 1}, ch1[4] = {1, 1, 1, 1};
  double* buffers[2] = {ch0, ch1};
  plug.AttachInputDoubles(0, 2, buffers);
  plug.AttachOutputDoubles(0, 2, buffers);
  plug.PassThroughDoubles(4);  // the line now holds ones

  plug.ChangeLatency(3);
  EXPECT_EQ(plug.GetLatency(), 3);
  EXPECT_EQ(plug.mLatencyDelay->mLength, 3);
  EXPECT_EQ(plug.mLatencyDelay->mBuffer.Size(), 3 * 2 * 8);
  double in0[4] = {5, 5, 5, 5}, in1[4] = {5, 5, 5, 5};
  double* ins[2] = {in0, in1};
  plug.AttachInputDoubles(0, 2, ins);
  plug.AttachOutputDoubles(0, 2, ins);
  plug.PassThroughDoubles(4);
  EXPECT_EQ(in0[0], 0.0) << "the old contents are gone";
  EXPECT_EQ(in0[2], 0.0);
  EXPECT_EQ(in0[3], 5.0);

  plug.ChangeLatency(0);  // back to the plain copy
  double z0[2] = {9, 9}, z1[2] = {9, 9};
  double* zs[2] = {z0, z1};
  double o0[2] = {}, o1[2] = {};
  double* os[2] = {o0, o1};
  plug.AttachInputDoubles(0, 2, zs);
  plug.AttachOutputDoubles(0, 2, os);
  plug.PassThroughDoubles(2);
  EXPECT_EQ(o0[0], 9.0);
}

}  // namespace

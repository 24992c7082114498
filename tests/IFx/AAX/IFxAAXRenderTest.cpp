// The render call: block-size changes, the bypass, the mono component, the hazards of a render
// before the set-up or without buffers, the host time it reads and the MIDI it takes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "IFxAAXTestHost.h"

namespace ifxaaxtest {
namespace {

using AaxRender = AaxHostFixture;

// A host's frame count may change from call to call: the scratch buffers hold the longest block
// from the set-up on, so no count reallocates them or prepares the plug-in again (which cleared
// its state mid-stream), and a count beyond them is rendered in pieces. Nothing is printed.
TEST_F(AaxRender, AnyFrameCountRendersWithoutPreparingAgain)
{
  aaxhost::PluginInstance* instance = Create();
  ASSERT_NE(instance, nullptr);
  TestPlugin* plug = Plug(instance);
  constexpr int32_t kLongest = 3000;
  HostAudio audio(2, 2, kLongest);
  struct Step
  {
    int32_t frames;
    std::vector<double> pieces;  // the blocks the plug-in processes
  };
  const Step kSteps[] = {{1024, {1024}},
                         {512, {512}},
                         {256, {256}},
                         {64, {64}},
                         {1, {1}},
                         {1024, {1024}},
                         {kLongest, {1024, 1024, 952}}};
  testing::internal::CaptureStdout();
  for (const Step& s : kSteps)
  {
    SCOPED_TRACE(s.frames);
    plug->events.clear();
    audio.out.assign(2, std::vector<float>(kLongest, HostAudio::kSentinel));
    audio.outPtrs = {audio.out[0].data(), audio.out[1].data()};
    audio.Render(*instance, s.frames);
    std::vector<double> processed;
    for (const Event& e : plug->events)
    {
      EXPECT_EQ(e.what, "process");
      processed.push_back(e.value);
    }
    EXPECT_EQ(processed, s.pieces);
    EXPECT_EQ(plug->GetBlockSize(), IFxAAX::kInitialBlockSize);
    // The block is processed whole, and not one frame more.
    for (size_t c = 0; c < 2; ++c)
      for (size_t i = 0; i < static_cast<size_t>(kLongest); ++i)
        ASSERT_EQ(audio.out[c][i], i < static_cast<size_t>(s.frames) ? kProcessGain * audio.in[c][i]
                                                                     : HostAudio::kSentinel)
            << "channel " << c << " frame " << i;
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(AaxRender, TheMasterBypassPassesTheInputExactly)
{
  aaxhost::PluginInstance* instance = Create();
  ASSERT_NE(instance, nullptr);
  TestPlugin* plug = Plug(instance);
  HostAudio audio(2, 2, 2500);
  ASSERT_EQ(instance->setParameter("MasterBypass", 1.0), AAX_SUCCESS);
  audio.Render(*instance, 2500);  // longer than the scratch buffers: in pieces
  EXPECT_EQ(audio.out, audio.in);
  EXPECT_EQ(plug->Count("process"), 0);
  ASSERT_EQ(instance->setParameter("MasterBypass", 0.0), AAX_SUCCESS);
  audio.Render(*instance, 256);
  EXPECT_EQ(plug->Count("process"), 1);
  EXPECT_EQ(audio.out[0][100], kProcessGain * audio.in[0][100]);
}

TEST_F(AaxRender, TheMonoComponentConnectsOneChannelEachWay)
{
  aaxhost::PluginInstance* instance = Create(1);
  ASSERT_NE(instance, nullptr);
  ASSERT_EQ(instance->inputChannels(), 1);
  TestPlugin* plug = Plug(instance);
  HostAudio audio(1, 1, 1024);
  audio.Render(*instance, 1024);
  EXPECT_TRUE(plug->GetInputChannel(0)->mConnected);
  EXPECT_FALSE(plug->GetInputChannel(1)->mConnected);
  EXPECT_TRUE(plug->GetOutputChannel(0)->mConnected);
  EXPECT_FALSE(plug->GetOutputChannel(1)->mConnected);
  // The second input reads the zeroed scratch block; only the first output reaches the host.
  EXPECT_GT(plug->inputEnergy[0], 0.0);
  EXPECT_EQ(plug->inputEnergy[1], 0.0);
  for (size_t i = 0; i < 1024; ++i) ASSERT_EQ(audio.out[0][i], kProcessGain * audio.in[0][i]) << i;
}

// A host that renders before the plug-in is set up gets silence and changes nothing.
TEST_F(AaxRender, BeforeTheSetUpOnlySilenceComesOut)
{
  Next().skipInitEffect = true;
  aaxhost::PluginInstance* instance = Create();
  ASSERT_NE(instance, nullptr);
  TestPlugin* plug = Plug(instance);
  HostAudio audio(2, 2, 512);
  testing::internal::CaptureStdout();
  audio.Render(*instance, 512);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(audio.out, std::vector<std::vector<float>>(2, std::vector<float>(512, 0.0f)));
  EXPECT_TRUE(plug->events.empty());
  EXPECT_EQ(plug->GetBlockSize(), IFxAAX::kInitialBlockSize);
  EXPECT_EQ(plug->mHostTransport, nullptr);

  // Without even a controller the plug-in cannot know how many outputs the host passed: it
  // writes none.
  AAX_IEffectParameters* bare = NewEffectParameters();
  ASSERT_NE(bare, nullptr);
  std::vector<uint8_t> data(8);
  bare->InitContextField(kIFxAAXFieldPrivateData, data.data(), 8);
  std::vector<void*> context = instance->contextSlots();
  context[kIFxAAXFieldPrivateData] = data.data();
  context[kIFxAAXFieldAudioIn] = audio.inPtrs.data();
  context[kIFxAAXFieldAudioOut] = audio.outPtrs.data();
  int32_t frames = 512;
  context[kIFxAAXFieldBufferLength] = &frames;
  audio.out.assign(2, std::vector<float>(512, HostAudio::kSentinel));
  void* batch[] = {context.data()};
  RenderContextBatch(batch, batch + 1);
  EXPECT_EQ(audio.out[0][0], HostAudio::kSentinel);
  EXPECT_TRUE(dynamic_cast<TestPlugin*>(bare)->events.empty());
  EXPECT_EQ(bare->Release(), 0u);
}

TEST_F(AaxRender, WithoutOutputsOrBlockLengthNothingIsRendered)
{
  aaxhost::PluginInstance* instance = Create();
  ASSERT_NE(instance, nullptr);
  TestPlugin* plug = Plug(instance);
  plug->events.clear();
  HostAudio audio(2, 2, 256);
  int32_t frames = 256;
  for (const AAX_CFieldIndex missing : {kIFxAAXFieldAudioOut, kIFxAAXFieldBufferLength})
  {
    SCOPED_TRACE(missing);
    std::vector<void*> context = instance->contextSlots();
    context[kIFxAAXFieldAudioIn] = audio.inPtrs.data();
    context[kIFxAAXFieldAudioOut] = audio.outPtrs.data();
    context[kIFxAAXFieldBufferLength] = &frames;
    context[static_cast<size_t>(missing)] = nullptr;
    void* batch[] = {context.data()};
    RenderContextBatch(batch, batch + 1);
    EXPECT_TRUE(plug->events.empty());
    EXPECT_EQ(audio.out[0][0], HostAudio::kSentinel);
  }
}

TEST_F(AaxRender, HostTimeComesFromTheTransportOfTheCurrentCall)
{
  aaxhost::PluginInstance* instance = Create();
  ASSERT_NE(instance, nullptr);
  TestPlugin* plug = Plug(instance);

  // Before the first render call every query answers the defaults.
  const IHostTimeInfo defaults;
  IHostTimeInfo info;
  info.mLastBar = 3.5;
  plug->GetHostTimeInfo(info);
  EXPECT_EQ(info.mTempo, defaults.mTempo);
  EXPECT_EQ(info.mPPQPos, defaults.mPPQPos);
  EXPECT_EQ(info.mSamplePos, defaults.mSamplePos);
  EXPECT_EQ(info.mCycleStart, defaults.mCycleStart);
  EXPECT_EQ(info.mCycleEnd, defaults.mCycleEnd);
  EXPECT_FALSE(info.mTransportIsRunning);
  EXPECT_FALSE(info.mTransportLoopEnabled);
  EXPECT_EQ(info.mLastBar, 3.5);
  EXPECT_EQ(plug->GetHostTempo(), 120.0);
  EXPECT_EQ(plug->GetHostSamplePos(), -1);
  int32_t num = 0, den = 0;
  plug->GetHostTimeSignature(num, den);
  EXPECT_EQ(num * 100 + den, 404);

  aaxhost::Transport& t = instance->transport();
  t.tempo = 133.0;
  t.numerator = 7;
  t.denominator = 8;
  t.playing = true;
  t.tickPosition = 2 * 960000;
  t.looping = true;
  t.loopStart = 0;
  t.loopEnd = 4 * 960000;
  t.sampleLocation = (int64_t{1} << 32) + 5;
  plug->timeInfo.mLastBar = 3.5;
  HostAudio audio(2, 2, 1024);
  audio.Render(*instance, 1024);
  const IHostTimeInfo& seen = plug->timeInfo;  // read inside the block
  EXPECT_EQ(seen.mTempo, 133.0);
  EXPECT_EQ(seen.mNumerator, 7);
  EXPECT_EQ(seen.mDenominator, 8);
  EXPECT_TRUE(seen.mTransportIsRunning);
  EXPECT_EQ(seen.mPPQPos, 2.0);
  EXPECT_TRUE(seen.mTransportLoopEnabled);
  EXPECT_EQ(seen.mCycleStart, 0.0);
  EXPECT_EQ(seen.mCycleEnd, 4.0);
  EXPECT_EQ(seen.mSamplePos, 4294967301.0);
  EXPECT_EQ(seen.mLastBar, 3.5);  // not the transport's: kept
  EXPECT_EQ(plug->blockSamplePos, 5);

  // The host's transport belongs to the call: once it is over, it is not read again (the host
  // may have let go of it), and the queries answer the defaults.
  EXPECT_EQ(plug->mHostTransport, nullptr);
  EXPECT_EQ(plug->GetHostTempo(), 120.0);
  EXPECT_EQ(plug->GetHostSamplePos(), -1);
}

TEST_F(AaxRender, APluginThatTakesMidiGetsTheInputNodesPackets)
{
  Next().doesMidi = true;
  aaxhost::PluginInstance* instance = Create();
  ASSERT_NE(instance, nullptr);
  TestPlugin* plug = Plug(instance);
  plug->events.clear();
  AAX_SMidiPacket on, off;
  on.fTimestamp = 3;
  on.fLength = 3;
  on.fData[0] = 0x90;
  on.fData[1] = 60;
  on.fData[2] = 100;
  off = on;
  off.fTimestamp = 700;
  off.fData[0] = 0x80;
  off.fData[2] = 0;
  instance->midi().packets = {on, off};
  // This component registered no input node; the host gives one in its place.
  instance->contextSlots()[kIFxAAXFieldInputMidi] = static_cast<AAX_IMIDINode*>(&instance->midi());
  HostAudio audio(2, 2, 1024);
  audio.Render(*instance, 1024);
  ASSERT_EQ(plug->Count("midi"), 2);
  EXPECT_EQ(plug->events[0].index, 0x90);
  EXPECT_EQ(plug->events[0].value, 3.0);
  EXPECT_EQ(plug->events[0].extra, 60 * 256 + 100);
  EXPECT_EQ(plug->events[1].index, 0x80);
  EXPECT_EQ(plug->events[1].value, 700.0);
  EXPECT_EQ(plug->events[2].what, "process");  // MIDI first, then the block
}

}  // namespace
}  // namespace ifxaaxtest

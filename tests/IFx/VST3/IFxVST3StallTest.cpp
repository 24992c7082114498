// The audio thread never waits on the host: while a host's state stream or component handler
// keeps a call of the binding waiting, the plug-in lock is free and another thread's process call
// returns; a state is framed before the lock is taken. Deterministic: the host objects below
// block until the test releases them, and nothing waits on time but a failure.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "IFxVST3TestPlugin.h"

namespace ifxvst3test {
namespace {

constexpr int32 kFrames = 64;

// A one-shot gate: Open releases every Wait, before or after it.
class Gate
{
public:
  void Open()
  {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mOpen = true;
    }
    mChanged.notify_all();
  }
  void Wait()
  {
    std::unique_lock<std::mutex> lock(mMutex);
    mChanged.wait(lock, [this] { return mOpen; });
  }

private:
  std::mutex mMutex;
  std::condition_variable mChanged;
  bool mOpen = false;
};

// Where a host call of the plug-in is kept waiting: the first read or write of a host stream, or
// the host's performEdit. Each reports that it was reached, then waits to be released.
struct HostHold
{
  Gate reached;
  Gate release;
  void Hold()
  {
    reached.Open();
    release.Wait();
  }
};

class BlockingStream : public Stream
{
public:
  BlockingStream(std::vector<uint8_t> content, HostHold& hold, bool blockReads)
    : Stream(std::move(content)), mHold(hold), mBlockReads(blockReads)
  {
  }

  tresult PLUGIN_API read(void* buffer, int32 numBytes, int32* numBytesRead) override
  {
    if (mBlockReads && !mHeld) Hold();
    return Stream::read(buffer, numBytes, numBytesRead);
  }
  tresult PLUGIN_API write(void* buffer, int32 numBytes, int32* numBytesWritten) override
  {
    if (!mBlockReads && !mHeld) Hold();
    return Stream::write(buffer, numBytes, numBytesWritten);
  }

private:
  void Hold()
  {
    mHeld = true;
    mHold.Hold();
  }

  HostHold& mHold;
  bool mBlockReads;
  bool mHeld = false;
};

class BlockingHandler : public ComponentHandler
{
public:
  explicit BlockingHandler(HostHold& hold) : mHold(hold) {}
  tresult PLUGIN_API performEdit(ParamID id, ParamValue value) override
  {
    mHold.Hold();
    return ComponentHandler::performEdit(id, value);
  }

private:
  HostHold& mHold;
};

class IFxVST3Stall : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_EQ(plug->initialize(nullptr), kResultOk);
    ActivateAudioBuses(*plug);
    ProcessSetup setup = MakeSetup(kSample32, kFrames);
    ASSERT_EQ(plug->setupProcessing(setup), kResultOk);
    ASSERT_EQ(plug->setActive(true), kResultOk);
  }

  // Runs `hostCall` on a thread of its own until the host keeps it waiting at `hold`; meanwhile
  // the plug-in lock must be free and a process call on another thread must return; then the
  // host lets the call finish.
  void ExpectProcessReturnsWhileHeld(HostHold& hold, const std::function<void()>& hostCall)
  {
    std::thread host(hostCall);
    hold.reached.Wait();

    // A lock held across the host's call would make the process call below wait until the host
    // let go: checked first, so that such a failure ends the test instead of hanging it.
    const bool lockFree = plug->GetMutex().TryEnter();
    if (lockFree) plug->GetMutex().Leave();
    EXPECT_TRUE(lockFree) << "the plug-in lock is held while the host keeps the call waiting";
    if (lockFree)
    {
      HostAudio<float> audio(2, 2, kFrames);
      tresult processed = kResultFalse;
      std::thread audioThread([&] {
        ProcessData data = audio.Data(kFrames);
        processed = plug->process(data);
      });
      audioThread.join();  // returns while the host call is still held
      EXPECT_EQ(processed, kResultOk);
      EXPECT_EQ(audio.out[1][kFrames - 1], 0.5f * audio.in[1][kFrames - 1]);
    }

    hold.release.Open();
    host.join();
  }

  PluginRef plug;
};

TEST_F(IFxVST3Stall, SlowStreamWhileSaving)
{
  HostHold hold;
  BlockingStream stream({}, hold, false);
  tresult saved = kResultFalse;
  ExpectProcessReturnsWhileHeld(hold, [&] { saved = plug->getState(&stream); });
  EXPECT_EQ(saved, kResultOk);
  Stream reference;
  ASSERT_EQ(plug->getState(&reference), kResultOk);
  EXPECT_EQ(stream.bytes, reference.bytes);
}

TEST_F(IFxVST3Stall, SlowStreamWhileRestoring)
{
  ASSERT_EQ(plug->setParamNormalized(kGain, 1.0), kResultOk);
  Stream state;
  ASSERT_EQ(plug->getState(&state), kResultOk);
  ASSERT_EQ(plug->setParamNormalized(kGain, 0.0), kResultOk);

  HostHold hold;
  BlockingStream stream(state.bytes, hold, true);
  tresult restored = kResultFalse;
  ExpectProcessReturnsWhileHeld(hold, [&] { restored = plug->setState(&stream); });
  EXPECT_EQ(restored, kResultOk);
  EXPECT_EQ(plug->GetParam(kGain)->Value(), 12.0);
}

// A state is read and framed in this build's layout before the plug-in lock is taken (framing
// allocates, and a block waiting for the lock must not wait for that): a state refused whole, cut
// short in its bypass flag, is answered while a block holds the lock. Only a plug-in that framed
// under the lock makes the call wait; the bound below just ends such a failure.
TEST_F(IFxVST3Stall, AStateIsFramedWithoutTheLock)
{
  Stream saved;
  ASSERT_EQ(plug->getState(&saved), kResultOk);
  const std::vector<uint8_t> cut(saved.bytes.begin(), saved.bytes.end() - 2);

  plug->GetMutex().Enter();  // a block in progress
  std::promise<tresult> answer;
  std::future<tresult> answered = answer.get_future();
  std::thread host([&] {
    Stream stream(cut);
    answer.set_value(plug->setState(&stream));
  });
  const bool returned = answered.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  plug->GetMutex().Leave();
  host.join();
  EXPECT_TRUE(returned) << "the refused state waited for the plug-in lock";
  EXPECT_EQ(answered.get(), kResultFalse);
}

TEST_F(IFxVST3Stall, SlowHandlerWhileTheEditorEdits)
{
  HostHold hold;
  BlockingHandler handler(hold);
  ASSERT_EQ(plug->setComponentHandler(&handler), kResultOk);
  ExpectProcessReturnsWhileHeld(hold, [&] { plug->SetParameterFromGUI(kGain, 0.75); });
  EXPECT_EQ(handler.calls, (std::vector<ComponentHandler::Call>{{"perform", kGain, 0.75}}));
  EXPECT_EQ(plug->GetParam(kGain)->Value(), 6.0);
  plug->setComponentHandler(nullptr);
}

}  // namespace
}  // namespace ifxvst3test

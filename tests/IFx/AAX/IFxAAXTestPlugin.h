#pragma once

// A small plug-in on the AAX binding for its tests: one parameter of each kind the Windows
// builds define plus one left undefined, one preset, channel pairs "1-1 2-2", and a processing
// that halves the input so processed and bypassed audio differ. It records what the binding
// calls on it, in order, and can be told to fail its state or skip its set-up.
//
// The test program's module (IFxAAXTestModule.cpp) describes it and creates it; the tests reach
// it only as an AAX host does, through the entry points and the layer's interfaces, and look at
// it through dynamic_cast.

#include <atomic>
#include <new>
#include <stdexcept>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "IFx/AAX/IFxAAX.h"
#include "IFx/AAX/IFxAAX_Describe.h"
#include "IFx/Graphics/IRECT.h"

namespace ifxaaxtest {

enum TestParam : int32_t
{
  kCutoff,      // double 20..20000 Hz, shape 2, default 1000
  kGain,        // double -12..12 dB, step 0.1, default 0
  kType,        // choice of four, default 1
  kSaturation,  // switch, default off, not automatable
  kUnused,      // never defined: no host parameter
  kTestParamCount
};

constexpr double kProcessGain = 0.5;           // exact in float and double
constexpr int32_t kTestUniqueId = 0x54737431;  // 'Tst1'
constexpr int32_t kTestMfrId = 0x5473744D;     // 'TstM'

// One recorded call.
struct Event
{
  std::string what;  // "change", "prepare", "process", "midi", "resized"
  int32_t index = -1;
  double value = 0.0;  // change source, sample rate, frames, ...
  int32_t extra = 0;   // block size, ...
  bool lockHeld = false;

  bool operator==(const Event& o) const { return what == o.what && index == o.index; }
};

class TestPlugin : public IFxAAX
{
public:
  explicit TestPlugin(const char* channelIO = "1-1 2-2", bool doesMidi = false)
    : IFxAAX(nullptr, kTestParamCount, channelIO, 1, "TestFilter", "TestProduct", "TestMaker",
             0x00010201, kTestUniqueId, kTestMfrId, 0, doesMidi, false, false)
  {
    GetParam(kCutoff)->DefineRange("Cutoff", 1000.0, 20.0, 20000.0, 1.0, "Hz", "", 2.0);
    GetParam(kGain)->DefineRange("Gain", 0.0, -12.0, 12.0, 0.1, "dB");
    GetParam(kType)->DefineChoice("Type", 1, 4);
    const char* types[] = {"Low pass", "High pass", "Band pass", "Band stop"};
    for (int32_t i = 0; i < 4; ++i) GetParam(kType)->AddDisplayText(i, types[i]);
    GetParam(kSaturation)->DefineBool("Saturation", false);
    GetParam(kSaturation)->SetCanAutomate(false);
    FillPresetsFromState("-", 1);
  }

  // --- Plug-in side, recorded ------------------------------------------------------------------
  void PrepareForProcessing() override
  {
    IFxMutexGuard lock(mMutex);
    Record({"prepare", -1, GetSampleRate(), GetBlockSize()});
  }
  void HandleParamChange(int32_t index, IParamChangeSource source) override
  {
    IFxMutexGuard lock(mMutex);
    Record({"change", index, static_cast<double>(source), 0, observeLock && LockHeldElsewhere()});
    if (throwOnChange) throw std::runtime_error("change");
  }
  void ProcessSampleBlock(double** inputs, double** outputs, int32_t nFrames) override
  {
    Record({"process", -1, static_cast<double>(nFrames)});
    if (throwOnProcess)
    {
      // Half a block written, then the failure.
      for (int32_t c = 0; c < NOutChannels(); ++c)
        for (int32_t i = 0; i < nFrames / 2; ++i) outputs[c][i] = inputs[c][i];
      throw std::runtime_error("process");
    }
    GetHostTimeInfo(timeInfo);
    blockSamplePos = GetHostSamplePos();
    for (int32_t c = 0; c < NInChannels(); ++c)
    {
      double sum = 0.0;
      for (int32_t i = 0; i < nFrames; ++i) sum += inputs[c][i] * inputs[c][i];
      inputEnergy[c] = sum;
    }
    for (int32_t c = 0; c < NOutChannels(); ++c)
      for (int32_t i = 0; i < nFrames; ++i) outputs[c][i] = kProcessGain * inputs[c][i];
    if (renderOrder) renderOrder->push_back(this);
  }
  void HandleMidiMessage(const IMidiMessage& message) override
  {
    Record({"midi", message.mStatus, static_cast<double>(message.mOffset),
            message.mData1 * 256 + message.mData2});
  }
  void GUIResized(const IRECT& rect) override
  {
    Record({"resized", rect.W(), static_cast<double>(rect.H())});
  }
  bool SerializePluginState(IStateChunk& chunk) override
  {
    if (throwOnSerialize) throw std::bad_alloc();
    return failSerialize ? false : IFxAAX::SerializePluginState(chunk);
  }

  // --- Script --------------------------------------------------------------------------------
  bool failSerialize = false;
  // Plug-in code that throws (a library, a container out of memory).
  bool throwOnChange = false;
  bool throwOnProcess = false;
  bool throwOnSerialize = false;
  bool skipInitEffect = false;
  bool observeLock = false;  // probe the lock on every recorded change (one thread each)
  std::vector<TestPlugin*>* renderOrder = nullptr;

  // --- Record --------------------------------------------------------------------------------
  std::vector<Event> events;
  IHostTimeInfo timeInfo;      // what the last processed block read
  int32_t blockSamplePos = 0;  // the sample position the last processed block read
  double inputEnergy[2] = {};  // sum of squares of each input of the last block

  int32_t Count(const std::string& what) const
  {
    int32_t n = 0;
    for (const Event& e : events) n += e.what == what ? 1 : 0;
    return n;
  }

  // True when another thread cannot take the plug-in lock right now.
  bool LockHeldElsewhere()
  {
    bool taken = false;
    std::thread probe([&] {
      taken = mMutex.TryEnter();
      if (taken) mMutex.Leave();
    });
    probe.join();
    return !taken;
  }

  using IFxAAX::mHostTransport;
  using IFxAAX::mMasterBypass;

protected:
  AAX_Result InitEffect() override { return skipInitEffect ? AAX_SUCCESS : IFxAAX::InitEffect(); }

private:
  void Record(const Event& e) { events.push_back(e); }
};

// What the next CreatePluginInstance makes (IFxAAXTestModule.cpp).
struct NextPlugin
{
  const char* channelIO = "1-1 2-2";
  bool doesMidi = false;
  bool skipInitEffect = false;
};
NextPlugin& Next();

// The test module's description, changeable by the tests (restored by the fixtures).
IFxAAXEffectInfo& TestEffectInfo();
IFxAAXEffectInfo DefaultTestEffectInfo();

}  // namespace ifxaaxtest

#pragma once

// A minimal format binding for the plug-in base's tests: it fills the host-facing slots, records
// what the base asks of it, and can observe whether the plug-in lock is held (from another
// thread, as the audio thread would see it).

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "IFx/Core/IFxBase.h"

// A four-character code, first character in the most significant byte.
constexpr int32_t FourCC(const char (&c)[5])
{
  return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint8_t>(c[0])) << 24) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(c[1])) << 16) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(c[2])) << 8) |
                              static_cast<uint32_t>(static_cast<uint8_t>(c[3])));
}

// The filter plug-in's twenty parameters as the tests need them: ranges, defaults and kinds.
enum TestParam : int32_t
{
  kTestCutoff = 0,
  kTestResonance = 1,
  kTestFilterType = 2,
  kTestCutoffLfoFreq = 7,
  kTestAnalogSaturation = 18,
  kTestAnalogHiss = 19,
  kTestParamCount = 20
};

struct BindingCall
{
  std::string what;    // "begin", "inform", "end", "change", "midi", ...
  int32_t index = -1;  // parameter index, where there is one
  double value = 0.0;  // normalised value or change source
  bool lockHeld = false;
};

class TestBinding : public IFxBase
{
public:
  explicit TestBinding(const char* channelIO = "1-1 2-2", int32_t nPresets = 1,
                       int32_t nParams = kTestParamCount, int32_t latency = 0)
    : IFxBase(nParams, channelIO, nPresets, "ZorvikTarnavelle", "", "Zorvik", 0x10201,
              FourCC("Zvtl"), FourCC("Zvqk"), latency, false, false, false, kApiVST3)
  {
    if (nParams == kTestParamCount) DefineFilterParams();
  }

  // The plug-in's parameter table (names, ranges, defaults, kinds).
  void DefineFilterParams()
  {
    GetParam(0)->DefineRange("Cutoff", 1000., 20., 20000., 1., "Hz");
    GetParam(0)->ChangeShape(2.0);
    GetParam(1)->DefineRange("Resonance", 0., 0., 100., 1., "%");
    GetParam(2)->DefineChoice("Filter Type", 0, 4);
    GetParam(3)->DefineChoice("Filter Slope", 0, 2);
    GetParam(4)->DefineRange("Cutoff Attack", 50., 0., 100., 1., "%");
    GetParam(5)->DefineRange("Cutoff Release", 50., 0., 100., 1., "%");
    GetParam(6)->DefineRange("Cutoff Env Amount", 0., -100., 100., 1., "%");
    GetParam(7)->DefineRange("Cutoff LFO Freq", 1., 1., 10., 1., "Hz");
    GetParam(8)->DefineChoice("Cutoff LFO sync", 0, 8);
    GetParam(9)->DefineChoice("Cutoff LFO waveform", 0, 4);
    GetParam(10)->DefineRange("Cutoff LFO Amount", 0., 0., 100., 1., "%");
    GetParam(11)->DefineRange("Resonance Attack", 50., 0., 100., 1., "%");
    GetParam(12)->DefineRange("Resonance Release", 50., 0., 100., 1., "%");
    GetParam(13)->DefineRange("Resonance Env Amount", 0., -100., 100., 1., "%");
    GetParam(14)->DefineRange("Resonance LFO Freq", 1., 1., 10., 1., "Hz");
    GetParam(15)->DefineChoice("Resonance LFO sync", 0, 8);
    GetParam(16)->DefineChoice("Resonanace LFO waveform", 0, 4);
    GetParam(17)->DefineRange("Resonance LFO Amount", 0., 0., 100., 1., "%");
    GetParam(18)->DefineBool("Analog saturation", true);
    GetParam(19)->DefineBool("Analog hiss", true);
  }

  // Creates the bypass road's delay line as a binding's constructor does.
  void CreateLatencyDelay()
  {
    mLatencyDelay = new ILatencyDelay(NInChannels(), NOutChannels(), GetLatency());
  }

  // Every parameter back at its default.
  void ResetParams()
  {
    for (int32_t i = 0; i < NParams(); ++i) GetParam(i)->SetFromState(GetParam(i)->Default());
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

  // Counts of what the base called.
  int32_t Count(const std::string& what) const
  {
    int32_t n = 0;
    for (const BindingCall& c : calls)
      if (c.what == what) ++n;
    return n;
  }

  // --- Plug-in side ----------------------------------------------------------------------------
  void HandleParamChange(int32_t paramIdx, IParamChangeSource source) override
  {
    Record("change", paramIdx, source);
    IFxBase::HandleParamChange(paramIdx, source);
  }
  void CurrentPresetChanged() override { Record("presetChanged"); }
  void RefreshGUIFromParams() override
  {
    Record("refresh");
    IFxBase::RefreshGUIFromParams();
  }

  // --- Binding side ----------------------------------------------------------------------------
  void BeginInformHostOfParamChange(int32_t paramIdx) override { Record("begin", paramIdx); }
  void InformHostOfParamChange(int32_t paramIdx, double value) override
  {
    Record("inform", paramIdx, value);
  }
  void EndInformHostOfParamChange(int32_t paramIdx) override { Record("end", paramIdx); }
  void InformHostOfPresetChange() override { Record("presetInform"); }
  int32_t GetHostSamplePos() override { return 0; }
  double GetHostTempo() override { return timeInfo.mTempo; }
  void GetHostTimeSignature(int32_t& numerator, int32_t& denominator) override
  {
    numerator = timeInfo.mNumerator;
    denominator = timeInfo.mDenominator;
  }
  void GetHostTimeInfo(IHostTimeInfo& info) override { info = timeInfo; }
  void RequestGUIResize(int32_t width, int32_t height) override { Record("resize", width, height); }
  bool SendMidiToHost(const IMidiMessage& message) override
  {
    Record("midi", message.mStatus, message.mData1);
    return false;
  }

  // Test access to the base's members.
  using IFxBase::mLatencyDelay;

  bool observeLock = false;  // probe the lock on every recorded call (slow: one thread each)
  IHostTimeInfo timeInfo;
  std::vector<BindingCall> calls;

private:
  void Record(const char* what, int32_t index = -1, double value = 0.0)
  {
    calls.push_back({what, index, value, observeLock && LockHeldElsewhere()});
  }
};

// The processor side of IFxVST3: buses and arrangements, set-up, parameter queues, the process
// call in 32 and 64 bits, bypass, the process context, and unsafe host input.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "IFxVST3TestPlugin.h"
#include "TestGraphics.h"
#include "pluginterfaces/vst/vstspeaker.h"

namespace ifxvst3test {
namespace {

// A control value restored from its plain value through the normalisation (a few roundings).
constexpr double kControlValueTolerance = 1e-12;

// The block size announced unless a test passes its own. Tests that look at splitting announce a
// smaller one and send more frames.
constexpr int32 kMaxBlock = 64;

// Gives each test an initialized instance with active audio buses but no processing set-up. Tests
// that process audio call SetUpProcessing first; those that only change parameters can use Apply
// straight away, since an empty block needs no set-up.
class IFxVST3Processor : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_EQ(plug->initialize(nullptr), kResultOk);
    ActivateAudioBuses(*plug);
  }

  // The order matters: VST3 has the host announce sample size and block size while the component
  // is inactive, and activate it afterwards.
  void SetUpProcessing(int32 sampleSize, int32 maxBlock = kMaxBlock)
  {
    ProcessSetup setup = MakeSetup(sampleSize, maxBlock);
    ASSERT_EQ(plug->setupProcessing(setup), kResultOk);
    ASSERT_EQ(plug->setActive(true), kResultOk);
  }

  // Processes an empty block carrying the given changes.
  void Apply(Changes& changes)
  {
    // The buffers have one frame, yet the call announces 0, so queues are handled while no audio
    // is processed.
    HostAudio<float> audio(2, 2, 1);
    ProcessData data = audio.Data(0, &changes);
    ASSERT_EQ(plug->process(data), kResultOk);
  }

  PluginRef plug;
};

// --- Buses and arrangements ----------------------------------------------------------------

TEST_F(IFxVST3Processor, OffersOneStereoBusEachWay)
{
  struct Bus
  {
    BusDirection dir;
    const char* name;
  };
  for (const Bus& b : {Bus{kInput, "Main Input"}, Bus{kOutput, "Output"}})
  {
    SCOPED_TRACE(b.name);
    ASSERT_EQ(plug->getBusCount(kAudio, b.dir), 1);
    BusInfo info{};
    ASSERT_EQ(plug->getBusInfo(kAudio, b.dir, 0, info), kResultOk);
    EXPECT_EQ(Narrow(info.name), b.name);
    EXPECT_EQ(info.channelCount, 2);
    EXPECT_EQ(info.busType, kMain);
    // The flag only tells the host that the bus should start active. The fixture still activates
    // the buses itself, as a host would.
    EXPECT_EQ(info.flags, static_cast<uint32>(BusInfo::kDefaultActive));
    SpeakerArrangement arrangement = 0;
    ASSERT_EQ(plug->getBusArrangement(b.dir, 0, arrangement), kResultOk);
    EXPECT_EQ(arrangement, SpeakerArr::kStereo);
  }
  // The plug-in of this fixture takes no MIDI; the one in the MIDI test below offers an event
  // input.
  EXPECT_EQ(plug->getBusCount(kEvent, kInput), 0);
}

TEST(IFxVST3Speakers, ArrangementPerChannelCount)
{
  // The index is the channel count. Four channels depend on the platform, and seven, like a
  // negative count, has no arrangement and gives kEmpty.
  const SpeakerArrangement kExpected[] = {
    SpeakerArr::kEmpty,
    SpeakerArr::kMono,
    SpeakerArr::kStereo,
    SpeakerArr::k30Music,
#if IFX_TARGET_MACOS
    SpeakerArr::k40Music,
#else
    SpeakerArr::kAmbi1stOrderACN,
#endif
    SpeakerArr::k50,
    SpeakerArr::k51,
    SpeakerArr::kEmpty
  };
  for (int32_t n = 0; n < 8; ++n)
    EXPECT_EQ(IFxVST3::SpeakerArrangementForChannels(n), kExpected[n]) << n;
  EXPECT_EQ(IFxVST3::SpeakerArrangementForChannels(-1), SpeakerArr::kEmpty);
}

TEST_F(IFxVST3Processor, BusArrangementsFollowTheChannelPairs)
{
  // One request and the layout expected after it, whether the request was accepted or refused.
  struct Case
  {
    const char* name;
    std::vector<SpeakerArrangement> ins;
    std::vector<SpeakerArrangement> outs;
    tresult result;
    int32 inChannels;  // bus channel counts afterwards
    int32 outChannels;
  };
  // Mono to mono and stereo to stereo are accepted. The refused rows expect two channels on each
  // side because every row starts from stereo, so a refusal that had changed half of the layout
  // would show.
  const Case kCases[] = {
      {"mono to mono", {SpeakerArr::kMono}, {SpeakerArr::kMono}, kResultOk, 1, 1},
      {"stereo to stereo", {SpeakerArr::kStereo}, {SpeakerArr::kStereo}, kResultOk, 2, 2},
      {"mono to stereo refused", {SpeakerArr::kMono}, {SpeakerArr::kStereo}, kResultFalse, 2, 2},
      {"surround refused", {SpeakerArr::k51}, {SpeakerArr::k51}, kResultFalse, 2, 2},
      {"no input refused", {}, {SpeakerArr::kStereo}, kResultFalse, 2, 2},
      {"two inputs without sidechain refused",
       {SpeakerArr::kStereo, SpeakerArr::kStereo},
       {SpeakerArr::kStereo},
       kResultFalse,
       2,
       2},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    // Copies, because the table is const and setBusArrangements takes non-const pointers.
    std::vector<SpeakerArrangement> ins = c.ins, outs = c.outs;
    EXPECT_EQ(plug->setBusArrangements(ins.data(), static_cast<int32>(ins.size()), outs.data(),
                                       static_cast<int32>(outs.size())),
              c.result);
    BusInfo in{}, out{};
    ASSERT_EQ(plug->getBusInfo(kAudio, kInput, 0, in), kResultOk);
    ASSERT_EQ(plug->getBusInfo(kAudio, kOutput, 0, out), kResultOk);
    EXPECT_EQ(in.channelCount, c.inChannels);
    EXPECT_EQ(out.channelCount, c.outChannels);
    // A refused request leaves the channel connections of the accepted layout.
    for (int32_t ch = 0; ch < 2; ++ch)
    {
      // The first inChannels channels are connected and the rest are not: in mono, channel 0 is
      // and channel 1 is not.
      EXPECT_EQ(plug->GetInputChannel(ch)->mConnected, ch < c.inChannels) << "input " << ch;
      EXPECT_EQ(plug->GetOutputChannel(ch)->mConnected, ch < c.outChannels) << "output " << ch;
    }
    // Restore stereo for the next case.
    SpeakerArrangement stereo = SpeakerArr::kStereo;
    // Keeps the rows independent. Without it a refused row placed after the mono one would report
    // one channel and not the two in the table.
    ASSERT_EQ(plug->setBusArrangements(&stereo, 1, &stereo, 1), kResultOk);
  }

  SpeakerArrangement mono = SpeakerArr::kMono;
  ASSERT_EQ(plug->setBusArrangements(&mono, 1, &mono, 1), kResultOk);
  BusInfo replaced{};
  ASSERT_EQ(plug->getBusInfo(kAudio, kInput, 0, replaced), kResultOk);
  // Accepting an arrangement replaces the bus, and the new one is called "Input" where initialize
  // had named it "Main Input".
  EXPECT_EQ(Narrow(replaced.name), "Input");
  // A missing array with a count above zero, or a negative count, is an invalid argument; a
  // well-formed request for an unsupported layout gives kResultFalse.
  EXPECT_EQ(plug->setBusArrangements(nullptr, 1, &mono, 1), kInvalidArgument);
  EXPECT_EQ(plug->setBusArrangements(&mono, -1, &mono, 1), kInvalidArgument);
}

TEST(IFxVST3BusArrangement, RefusedBeforeInitialize)
{
  PluginRef plug;
  SpeakerArrangement stereo = SpeakerArr::kStereo;
  // Before initialize there are no buses to rearrange. The refusal must also leave the channel
  // connections as the constructor made them.
  EXPECT_EQ(plug->setBusArrangements(&stereo, 1, &stereo, 1), kResultFalse);
  EXPECT_TRUE(plug->GetOutputChannel(0)->mConnected);
}

TEST_F(IFxVST3Processor, MonoLayoutProcessesOneChannelAndLeavesTheOtherAlone)
{
  SpeakerArrangement mono = SpeakerArr::kMono;
  ASSERT_EQ(plug->setBusArrangements(&mono, 1, &mono, 1), kResultOk);
  SetUpProcessing(kSample32);
  HostAudio<float> audio(1, 1, 16);
  // The host passes one channel on each bus, as the arrangement says.
  ProcessData data = audio.Data(16);
  ASSERT_EQ(plug->process(data), kResultOk);
  // The test plug-in outputs half of its input, so the factor 0.5 shows that the audio went
  // through it and was not just copied.
  for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(audio.out[0][i], 0.5f * audio.in[0][i]) << i;
}

TEST_F(IFxVST3Processor, InactiveOutputBusIsWrittenOnlyWhereActivationIsNotFollowed)
{
  SetUpProcessing(kSample32);
  // Deactivated after set-up, so the connection made earlier is still there when process runs.
  ASSERT_EQ(plug->activateBus(kAudio, kOutput, 0, false), kResultOk);
  HostAudio<float> audio(2, 2, 8);
  ProcessData data = audio.Data(8);
  ASSERT_EQ(plug->process(data), kResultOk);
#if IFX_TARGET_MACOS
  // The macOS build connects the outputs of a bus by its activation at every call.
  EXPECT_EQ(audio.out[0][3], HostAudio<float>::kSentinel);
  EXPECT_FALSE(plug->GetOutputChannel(0)->mConnected);
#else
  // Without that step the channel stays connected and the host's buffer receives the processed
  // audio although its bus is inactive.
  EXPECT_EQ(audio.out[0][3], 0.5f * audio.in[0][3]);
#endif
}

// --- Set-up and activation -----------------------------------------------------------------

TEST_F(IFxVST3Processor, SetupAcceptsThirtyTwoAndSixtyFourBitOnly)
{
  struct Case
  {
    int32 size;
    tresult result;
  };
  // In the SDK 32-bit is 0 and 64-bit is 1, so 2 and -1 are the nearest values outside the valid
  // pair.
  for (const Case& c : {Case{kSample32, kResultOk}, Case{kSample64, kResultOk},
                        Case{2, kResultFalse}, Case{-1, kResultFalse}})
  {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(plug->canProcessSampleSize(c.size), c.result);
    ProcessSetup setup = MakeSetup(c.size, 256, 44100.0);
    EXPECT_EQ(plug->setupProcessing(setup), c.result);
  }
  EXPECT_EQ(plug->GetBlockSize(), 256);
  // Four set-ups were tried, but only the two accepted ones reached the plug-in's own preparation.
  EXPECT_EQ(plug->prepared.size(), 2u);

  // A set-up the plug-in cannot run at changes nothing.
  for (ProcessSetup bad : {MakeSetup(kSample32, 0), MakeSetup(kSample32, 64, 0.0),
                           MakeSetup(kSample32, 64, std::nan("")), MakeSetup(kSample32, -5)})
    EXPECT_EQ(plug->setupProcessing(bad), kInvalidArgument);
  // Still the values of the last accepted set-up, 256 frames at 44100 Hz, so a refused set-up must
  // be checked in full before anything is stored.
  EXPECT_EQ(plug->GetBlockSize(), 256);
  EXPECT_EQ(plug->GetSampleRate(), 44100.0);
  EXPECT_EQ(plug->prepared.size(), 2u);
}

TEST_F(IFxVST3Processor, SetupPreparesWithTheNewRateAndKeepsTheHostsBypass)
{
  Changes bypass;
  bypass.Add(IFxVST3::kBypassParamId, {1.0});
  // Works before setupProcessing, because a block of zero frames only carries the parameter
  // change.
  Apply(bypass);
  ASSERT_TRUE(plug->IsBypassed());
  ProcessSetup setup = MakeSetup(kSample64, 128, 96000.0);
  setup.processMode = kOffline;
  ASSERT_EQ(plug->setupProcessing(setup), kResultOk);
  EXPECT_TRUE(plug->IsBypassed()) << "the host still shows bypass on";
  ASSERT_FALSE(plug->prepared.empty());
  // The plug-in must already see the new rate and block size while it prepares, since it may size
  // its buffers and tune its filters there.
  EXPECT_EQ(plug->prepared.back(), std::make_pair(96000.0, 128));
  EXPECT_TRUE(plug->IsOfflineRender());

  ASSERT_EQ(plug->setActive(true), kResultOk);
  ASSERT_EQ(plug->setActive(false), kResultOk);
  // Each setActive call reaches the plug-in once and in order, the second as a deactivation.
  EXPECT_EQ(plug->activations, (std::vector<bool>{true, false}));
  EXPECT_EQ(plug->setProcessing(true), kNotImplemented);
}

// --- Parameter queues ----------------------------------------------------------------------

TEST_F(IFxVST3Processor, LastPointOfEachQueueWins)
{
  plug->changes.clear();
  // One block with a readable queue and four that must have no effect. The gain's points 0.0, 1.0
  // and 0.25 collapse to the last one, -12 + 0.25 * 24 = -6 dB.
  Changes changes;
  changes.Add(kGain, {0.0, 1.0, 0.25})
      .Add(kType, {})                    // no points: skipped
      .Add(kCutoff, {1.0}, true)         // unreadable point: skipped
      .Add(kSaturation, {std::nan("")})  // non-finite: refused
      .Add(0x12345, {0.5});              // unknown id: ignored
  Apply(changes);
  EXPECT_DOUBLE_EQ(plug->GetParam(kGain)->Value(), -6.0);
  // Type, cutoff and saturation still hold their defaults, so a skipped or refused queue does not
  // fall back to 0 or to its first point.
  EXPECT_EQ(plug->GetParam(kType)->Value(), 1.0);
  EXPECT_EQ(plug->GetParam(kCutoff)->Value(), 1000.0);
  EXPECT_EQ(plug->GetParam(kSaturation)->Value(), 0.0);
  // A single entry for the gain: the earlier points of its queue are not reported, and the other
  // queues cause no report at all.
  const std::vector<std::pair<int32_t, IParamChangeSource>> expected = {{kGain, kChangeFromHost}};
  EXPECT_EQ(plug->changes, expected);
}

TEST_F(IFxVST3Processor, BypassSwitchesOnAboveOneHalf)
{
  struct Case
  {
    double value;
    bool bypassed;
  };
  // The comparison is strict, so exactly 0.5 means off. Values beyond 0..1 act like the nearer
  // end: 7.0 is on and -1.0 is off.
  const Case kCases[] = {{0.51, true}, {0.5, false}, {1.0, true},
                         {7.0, true},  {0.0, false}, {-1.0, false}};
  // The bypass carries over from row to row, so 0.5 has to switch off what 0.51 has just switched
  // on.
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.value);
    Changes changes;
    changes.Add(IFxVST3::kBypassParamId, {c.value});
    Apply(changes);
    EXPECT_EQ(plug->IsBypassed(), c.bypassed);
  }
  // A non-finite value leaves the bypass as it is.
  Changes on;
  // Switched on first, since a NaN compares false with everything and would otherwise look like a
  // correctly kept "off".
  on.Add(IFxVST3::kBypassParamId, {1.0});
  Apply(on);
  Changes nan;
  nan.Add(IFxVST3::kBypassParamId, {std::nan("")});
  Apply(nan);
  EXPECT_TRUE(plug->IsBypassed());
}

// A preset value selects the slot it names (the integer part of value x count; the top value
// names none), but never the slot that is already current: hosts send the current program at
// load and after a restore, and the restored or edited settings must stay.
TEST(IFxVST3Presets, ValueSelectsAnotherSlotButNeverTheCurrentOneAgain)
{
  // With two slots, values below 0.5 name slot 0, values from 0.5 up to but not including 1.0 name
  // slot 1, and 1.0 * 2 = 2 lies past the last slot.
  PluginRef plug("1-1 2-2", false, 2);
  ASSERT_EQ(plug->initialize(nullptr), kResultOk);
  // The same as the fixture's Apply, needed here because this test builds its own instance with
  // two presets.
  auto apply = [&plug](ParamID id, double value) {
    Changes changes;
    changes.Add(id, {value});
    HostAudio<float> audio(2, 2, 1);
    ProcessData data = audio.Data(0, &changes);
    ASSERT_EQ(plug->process(data), kResultOk);
  };
  // An edited gain of 12 dB marks the current settings. Slot 0 holds 0 dB, so reloading it by
  // mistake would be visible.
  apply(kGain, 1.0);
  ASSERT_EQ(plug->GetParam(kGain)->Value(), 12.0);

  struct Step
  {
    const char* name;
    double preset;
    int32_t current;
    double gain;
  };
  // The order is part of the test. The third step gives 0.5 * 2 = 1, an empty slot that takes over
  // 12 dB. The last one returns to slot 0, which still has 0 dB, so the earlier edit was not
  // written into it.
  const Step kSteps[] = {
      {"the top value names no slot", 1.0, 0, 12.0},
      {"the current slot again", 0.0, 0, 12.0},
      {"an empty slot keeps the settings as its own", 0.5, 1, 12.0},
      {"back to the first slot: its settings", 0.0, 0, 0.0},
  };
  for (const Step& step : kSteps)
  {
    SCOPED_TRACE(step.name);
    apply(IFxVST3::kPresetParamId, step.preset);
    EXPECT_EQ(plug->GetCurrentPresetIdx(), step.current);
    EXPECT_EQ(plug->GetParam(kGain)->Value(), step.gain);
  }
  // Taking over the settings also gave the formerly empty slot a name.
  EXPECT_STREQ(plug->PresetNameAt(1), "user preset 1");

  // A restored state stays when the host then sends the current program.
  Stream saved;
  // 0.75 is 6 dB, a value that neither slot 0 (0 dB) nor the edit after saving (-12 dB) has, so
  // the final check can tell the three apart.
  apply(kGain, 0.75);
  ASSERT_EQ(plug->getState(&saved), kResultOk);
  apply(kGain, 0.0);
  // Saving leaves the position at the end of the stream, so it has to be rewound before it can be
  // read.
  saved.seek(0, IBStream::kIBSeekSet, nullptr);
  ASSERT_EQ(plug->setState(&saved), kResultOk);
  // Slot 0 is already current, so this must not load it; a reload would turn the restored 6 dB
  // into 0 dB.
  apply(IFxVST3::kPresetParamId, 0.0);
  EXPECT_EQ(plug->GetParam(kGain)->Value(), 6.0);
}

// Automation reaches the editor's controls in its block and a restored state at once; a value
// the controller stores (a host's echo of automation or of an edit) reaches neither the controls
// nor the plug-in's parameter handling, at that call or at any later block.
TEST_F(IFxVST3Processor, AutomationAndRestoredStatesReachTheEditorAndStoredValuesDoNot)
{
  auto* editor = new TestGraphics(plug.plug);
  // Bound to the gain parameter. The test keeps the raw pointer to read the control after the
  // editor has been handed to the plug-in, so it must not use it once the plug-in is gone.
  auto* gain = new TestControl(plug.plug, IRECT(0, 0, 10, 10), kGain);
  editor->AddControl(gain);
  plug->AttachGUI(editor);  // owned by the plug-in from now on

  Changes automation;
  automation.Add(kGain, {0.75});
  Apply(automation);
  EXPECT_DOUBLE_EQ(gain->GetValue(), 0.75);

  plug->changes.clear();
  ASSERT_EQ(plug->setParamNormalized(kGain, 0.25), kResultOk);
  Changes none;
  // Two empty blocks, so a stored value held back for the next block, or for the one after, would
  // be caught as well.
  Apply(none);
  Apply(none);
  EXPECT_DOUBLE_EQ(gain->GetValue(), 0.75) << "the controller's setter only stores";
  EXPECT_TRUE(plug->changes.empty());
  // The controller shows the host its stored 0.25 while the control still stands at 0.75: the
  // stored value and the value in use are kept apart.
  EXPECT_NEAR(plug->getParamNormalized(kGain), 0.25, kControlValueTolerance);
  // The queue's value is handled, whatever the controller stored before it.
  Changes queued;
  queued.Add(kGain, {0.5});
  Apply(queued);
  // Exactly one change, with the host as its source. The stored 0.25 neither adds an entry nor
  // holds back the queued 0.5.
  EXPECT_EQ(plug->changes, (decltype(plug->changes){{kGain, kChangeFromHost}}));
  EXPECT_NEAR(gain->GetValue(), 0.5, kControlValueTolerance);

  Stream saved;
  ASSERT_EQ(plug->getState(&saved), kResultOk);
  // Moves the control away from the saved 0.5, so the restore below has something to change.
  Changes top;
  top.Add(kGain, {1.0});
  Apply(top);
  ASSERT_DOUBLE_EQ(gain->GetValue(), 1.0);
  saved.seek(0, IBStream::kIBSeekSet, nullptr);
  ASSERT_EQ(plug->setState(&saved), kResultOk);
  // No block is processed between setState and this check, so the control must be updated by the
  // restore itself.
  EXPECT_NEAR(gain->GetValue(), 0.5, kControlValueTolerance);
}

// --- Audio ---------------------------------------------------------------------------------

template <typename Sample>
void ExpectProcessedAndBypassed(IFxVST3Processor& t, PluginRef& plug, int32 sampleSize)
{
  // Sample and sampleSize have to agree, float with kSample32 and double with kSample64, because
  // process reads the buffers by the announced size.
  ProcessSetup setup = MakeSetup(sampleSize, kMaxBlock);
  ASSERT_EQ(plug->setupProcessing(setup), kResultOk);
  HostAudio<Sample> audio(2, 2, kMaxBlock);
  ProcessData data = audio.Data(kMaxBlock);
  ASSERT_EQ(plug->process(data), kResultOk);
  // Halving a normal floating-point number is exact, so the samples can be compared without a
  // tolerance.
  for (int32_t c = 0; c < 2; ++c)
    for (int32_t i = 0; i < kMaxBlock; ++i)
      ASSERT_EQ(audio.out[c][i], Sample(0.5) * audio.in[c][i]) << "channel " << c << " frame " << i;

  Changes bypass;
  bypass.Add(IFxVST3::kBypassParamId, {1.0});
  ProcessData bypassed = audio.Data(kMaxBlock, &bypass);
  // Forgets the first, processed block, so any entry recorded afterwards must come from the
  // bypassed call.
  plug->blockFrames.clear();
  // The bypass change travels with this same block and already applies to it, from the first frame
  // on.
  ASSERT_EQ(plug->process(bypassed), kResultOk);
  EXPECT_TRUE(plug->blockFrames.empty()) << "bypass does not run the plug-in";
  EXPECT_EQ(audio.out, audio.in) << "bypass passes the input through exactly";
  (void)t;
}

TEST_F(IFxVST3Processor, ProcessesAndBypassesThirtyTwoBit)
{
  ExpectProcessedAndBypassed<float>(*this, plug, kSample32);
}

TEST_F(IFxVST3Processor, ProcessesAndBypassesSixtyFourBit)
{
  ExpectProcessedAndBypassed<double>(*this, plug, kSample64);
}

TEST_F(IFxVST3Processor, BypassWorksInPlace)
{
  SetUpProcessing(kSample32);
  HostAudio<float> audio(2, 2, 32);
  // A copy, because in this test the input buffers are also the outputs and would be overwritten.
  const auto input = audio.in;
  // With shared buffers, a bypass that cleared the outputs before copying would destroy its own
  // input.
  audio.SetTables(audio.inPtrs.data(), audio.inPtrs.data());  // outputs are the inputs
  Changes bypass;
  bypass.Add(IFxVST3::kBypassParamId, {1.0});
  ProcessData data = audio.Data(32, &bypass);
  ASSERT_EQ(plug->process(data), kResultOk);
  EXPECT_EQ(audio.in, input);
}

// --- Unsafe host input ---------------------------------------------------------------------

TEST_F(IFxVST3Processor, ZeroSamplesAppliesParametersAndTouchesNoBuffer)
{
  SetUpProcessing(kSample32);
  Changes changes;
  changes.Add(kGain, {1.0});
  // Hosts send such a call to deliver parameter changes without audio. The bus pointers are null
  // here, so process must handle the queues without looking at any buffer.
  ProcessData flush;  // no buses, no buffers
  flush.numSamples = 0;
  flush.inputParameterChanges = &changes;
  ASSERT_EQ(plug->process(flush), kResultOk);
  EXPECT_EQ(plug->GetParam(kGain)->Value(), 12.0);

  HostAudio<float> audio(2, 2, 8);
  // Now with real buffers but still no frames: the sentinel must survive in every sample, and the
  // plug-in's own processing must not run.
  ProcessData empty = audio.Data(0);
  ASSERT_EQ(plug->process(empty), kResultOk);
  for (const auto& channel : audio.out)
    for (float v : channel) ASSERT_EQ(v, HostAudio<float>::kSentinel);
  EXPECT_TRUE(plug->blockFrames.empty());
}

TEST_F(IFxVST3Processor, NeverWritesThroughAnEarlierCallsBuffers)
{
  // The binding keeps channel records between calls. If a later call brings no buffers, pointers
  // left in those records would still lead to memory that belongs to the first call.
  SetUpProcessing(kSample32);
  HostAudio<float> first(2, 2, 16);
  ProcessData data = first.Data(16);
  ASSERT_EQ(plug->process(data), kResultOk);
  // The expected content from here on. It is compared after every later call, so a single stray
  // write shows.
  const auto written = first.out;

  // Calls whose output bus or channels are missing must not write the first call's buffers.
  HostAudio<float> second(2, 2, 16);
  struct Case
  {
    const char* name;
    int32 numOutputs;
    bool nullBuses;
    int32 numChannels;
    bool nullTable;
  };
  // Each row takes the outputs away in a different way: by bus count, by bus pointer, by channel
  // count (zero or negative) or by channel table. Together with no input channels, none of them
  // leaves a buffer to use.
  const Case kCases[] = {
      {"no output bus", 0, false, 2, false},        {"buses pointer missing", 1, true, 2, false},
      {"no output channels", 1, false, 0, false},   {"negative channel count", 1, false, -3, false},
      {"channel table missing", 1, false, 2, true},
  };
  // Both sample sizes, since each has its own path to the channel buffers. The buffers behind the
  // call are 32-bit ones, which does no harm because no row lets process reach them.
  for (int32 sampleSize : {kSample32, kSample64})
  {
    for (const Case& c : kCases)
    {
      SCOPED_TRACE(std::string(c.name) + (sampleSize == kSample64 ? " (64-bit)" : ""));
      ProcessData call = second.Data(16);
      call.symbolicSampleSize = sampleSize;
      AudioBusBuffers out = second.outBus;
      out.numChannels = c.numChannels;
      // The 32-bit and 64-bit channel tables share a union in the SDK, so this clears the table
      // for both sample sizes.
      if (c.nullTable) out.channelBuffers32 = nullptr;
      call.outputs = c.nullBuses ? nullptr : &out;
      call.numOutputs = c.numOutputs;
      AudioBusBuffers in{};  // and the input: no channels either
      call.inputs = &in;
      ASSERT_EQ(plug->process(call), kResultOk);
      EXPECT_EQ(first.out, written);
    }
  }

  // Nor after terminate has removed the buses, with the records still set up.
  ASSERT_EQ(plug->process(data), kResultOk);
  ASSERT_EQ(plug->terminate(), kResultOk);
  ProcessData noBuses = second.Data(16);
  // Matches the bus counts after terminate, which are zero. The call still answers kResultOk, so a
  // late process call from the host is not an error.
  noBuses.numInputs = noBuses.numOutputs = 0;
  ASSERT_EQ(plug->process(noBuses), kResultOk);
  EXPECT_EQ(first.out, written);
}

TEST_F(IFxVST3Processor, MissingChannelsReadSilenceAndAreNotWritten)
{
  SetUpProcessing(kSample64);
  HostAudio<double> audio(2, 2, 16);
  // The tables exist but hold a null entry each: input 1 and output 0 are missing. What the
  // plug-in computes for output 0 must then go somewhere other than a host buffer.
  std::vector<double*> ins = {audio.inPtrs[0], nullptr};
  std::vector<double*> outs = {nullptr, audio.outPtrs[1]};
  audio.SetTables(ins.data(), outs.data());
  ProcessData data = audio.Data(16);
  ASSERT_EQ(plug->process(data), kResultOk);
  for (int32_t i = 0; i < 16; ++i)
  {
    EXPECT_EQ(audio.out[0][i], HostAudio<double>::kSentinel);
    // Output 1 is half of input 1, and that input is missing, so exact zeros show that it was read
    // as silence and not as leftover data.
    EXPECT_EQ(audio.out[1][i], 0.0) << "a missing input reads as silence";
  }

  // One channel passed on a stereo bus: the second is neither read nor written.
  HostAudio<float> one(2, 2, 16);
  // The arrangement stays stereo while the call brings only one channel; the count in the call
  // limits which pointers may be read.
  one.inBus.numChannels = 1;
  one.outBus.numChannels = 1;
  ProcessData narrow = one.Data(16);
  ASSERT_EQ(plug->process(narrow), kResultOk);
  for (int32_t i = 0; i < 16; ++i)
  {
    EXPECT_EQ(one.out[0][i], 0.5f * one.in[0][i]);
    EXPECT_EQ(one.out[1][i], HostAudio<float>::kSentinel);
  }
}

// The stand-in silence of a missing 64-bit input is handed to the plug-in itself, which may write
// it (processing in place): every piece and every later call must still read silence there.
TEST_F(IFxVST3Processor, MissingInputsReadSilenceAfterThePlugInWroteItsInputs)
{
  SetUpProcessing(kSample64, 16);
  // Makes the test plug-in write into its input buffers, which would spoil a silent buffer that is
  // cleared only once.
  plug->scribbleOnInputs = true;
  // 37 frames with 16 announced are processed as 16, 16 and 5, so the silence must be renewed
  // twice within the call.
  constexpr int32_t kFrames = 16 * 2 + 5;
  HostAudio<double> audio(2, 2, kFrames);
  std::vector<double*> ins = {audio.inPtrs[0], nullptr};
  audio.SetTables(ins.data(), audio.outPtrs.data());
  // The first round checks the pieces within one call, the second what the first call left behind.
  for (int32_t call = 0; call < 2; ++call)
  {
    SCOPED_TRACE(call);
    ProcessData data = audio.Data(kFrames);
    ASSERT_EQ(plug->process(data), kResultOk);
    for (int32_t i = 0; i < kFrames; ++i) ASSERT_EQ(audio.out[1][i], 0.0) << "frame " << i;
  }
  // A 32-bit call in between reads silence too, and leaves none of the plug-in's writes behind.
  HostAudio<float> narrow(2, 2, 16);
  // Input 1 is missing again, this time by the channel count and not by a null pointer.
  narrow.inBus.numChannels = 1;
  ProcessData data32 = narrow.Data(16);
  ASSERT_EQ(plug->process(data32), kResultOk);
  for (int32_t i = 0; i < 16; ++i) ASSERT_EQ(narrow.out[1][i], 0.0f);
  // Back to 64 bits after the 32-bit call, in case the two sizes share the memory that stands in
  // for silence.
  ProcessData data = audio.Data(kFrames);
  ASSERT_EQ(plug->process(data), kResultOk);
  for (int32_t i = 0; i < kFrames; ++i) ASSERT_EQ(audio.out[1][i], 0.0) << "frame " << i;
}

TEST_F(IFxVST3Processor, BlocksLargerThanAnnouncedAreProcessedInPieces)
{
  for (int32 sampleSize : {kSample32, kSample64})
  {
    SCOPED_TRACE(sampleSize);
    SetUpProcessing(sampleSize, 16);
    plug->blockFrames.clear();
    // 53 frames, which is three full pieces of 16 and a remainder of 5.
    constexpr int32_t kFrames = 16 * 3 + 5;
    if (sampleSize == kSample32)
    {
      HostAudio<float> audio(2, 2, kFrames);
      ProcessData data = audio.Data(kFrames);
      ASSERT_EQ(plug->process(data), kResultOk);
      // Comparing every frame also proves that the buffer pointers move on with each piece;
      // otherwise later pieces would repeat the first or stay unwritten.
      for (int32_t i = 0; i < kFrames; ++i) ASSERT_EQ(audio.out[1][i], 0.5f * audio.in[1][i]);
    }
    else
    {
      HostAudio<double> audio(2, 2, kFrames);
      ProcessData data = audio.Data(kFrames);
      ASSERT_EQ(plug->process(data), kResultOk);
      for (int32_t i = 0; i < kFrames; ++i) ASSERT_EQ(audio.out[1][i], 0.5 * audio.in[1][i]);
    }
    EXPECT_EQ(plug->blockFrames, (std::vector<int32_t>{16, 16, 16, 5}));
  }
}

// Hosts announce block sizes up to 2^31 - 1 (33,554,432 took over 2 GB): the plug-in's buffers
// stay at kMaxBlockFrames, and a block of that size or longer is processed in pieces.
TEST_F(IFxVST3Processor, HugeAnnouncedBlockSizesKeepTheBuffersSane)
{
  constexpr int32_t kCap = IFxVST3::kMaxBlockFrames;
  for (int32 announced : {33554432, 268435456, std::numeric_limits<int32>::max()})
  {
    SCOPED_TRACE(announced);
    // Set-up belongs to the inactive state, and the round before left the plug-in active.
    plug->setActive(false);
    SetUpProcessing(kSample32, announced);
    EXPECT_EQ(plug->GetBlockSize(), kCap);
    // The plug-in itself is also told the capped size, so the buffers it allocates in its own
    // preparation stay bounded too.
    EXPECT_EQ(plug->prepared.back().second, kCap);
    for (int32_t c = 0; c < 2; ++c)
    {
      // Eight per frame is the byte size of a 64-bit sample. The same size is expected here
      // although the set-up is for 32 bits.
      EXPECT_EQ(plug->GetInputChannel(c)->mScratchBuf.Size(), kCap * 8);
      EXPECT_EQ(plug->GetOutputChannel(c)->mScratchBuf.Size(), kCap * 8);
    }
  }
  plug->blockFrames.clear();
  // Two full pieces and five more frames, so both a repeated full piece and a short last one are
  // covered at the cap.
  constexpr int32_t kFrames = 2 * kCap + 5;
  HostAudio<float> audio(2, 2, kFrames);
  ProcessData data = audio.Data(kFrames);
  ASSERT_EQ(plug->process(data), kResultOk);
  EXPECT_EQ(plug->blockFrames, (std::vector<int32_t>{kCap, kCap, 5}));
  for (int32_t c = 0; c < 2; ++c)
    for (int32_t i = 0; i < kFrames; ++i) ASSERT_EQ(audio.out[c][i], 0.5f * audio.in[c][i]);

  // Announced sizes up to the cap are kept as they are.
  plug->setActive(false);
  // One below the cap must come through unchanged, which shows that the cap is an upper limit and
  // not a size that is always used.
  SetUpProcessing(kSample32, kCap - 1);
  EXPECT_EQ(plug->GetBlockSize(), kCap - 1);
}

TEST(IFxVST3ProcessUnprepared, ProcessBeforeSetupSilencesTheOutputs)
{
  PluginRef plug;
  ASSERT_EQ(plug->initialize(nullptr), kResultOk);
  Changes changes;
  changes.Add(kGain, {1.0});
  HostAudio<float> audio(2, 2, 32);
  ProcessData data = audio.Data(32, &changes);
  // The call succeeds although no block size was ever announced: the parameter change is applied,
  // the plug-in's processing is skipped, and the outputs are zeroed so that the host does not play
  // whatever was in them.
  ASSERT_EQ(plug->process(data), kResultOk);
  EXPECT_EQ(plug->GetParam(kGain)->Value(), 12.0);
  EXPECT_TRUE(plug->blockFrames.empty());
  for (const auto& channel : audio.out)
    for (float v : channel) ASSERT_EQ(v, 0.0f);
}

TEST_F(IFxVST3Processor, BuffersAreTypedByTheCallsSampleSize)
{
  // Set up for 64 bits, then passed 32-bit buffers: they are processed as 32-bit buffers,
  // never written at double width.
  SetUpProcessing(kSample64);
  // The size named in the call decides, not the one from set-up. Writing doubles into these
  // buffers would run past their end, as each sample takes twice the space.
  HostAudio<float> audio(2, 2, 16);
  ProcessData data = audio.Data(16);
  ASSERT_EQ(plug->process(data), kResultOk);
  for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(audio.out[0][i], 0.5f * audio.in[0][i]);

  ProcessData odd = audio.Data(16);
  // Neither of the two known sizes, so the width of the buffers is unknown and nothing may be
  // written, not even silence.
  odd.symbolicSampleSize = 7;
  // The call before has filled this channel with audio, so it gets the sentinel back before the
  // check.
  audio.out[0].assign(16, HostAudio<float>::kSentinel);
  ASSERT_EQ(plug->process(odd), kResultOk);
  EXPECT_EQ(audio.out[0][0], HostAudio<float>::kSentinel);
}

// --- A plug-in that takes MIDI --------------------------------------------------------------

TEST(IFxVST3Midi, ControllersAreParametersAndMessagesOnMacOnly)
{
  PluginRef plug("1-1 2-2", true);
  ASSERT_EQ(plug->initialize(nullptr), kResultOk);
  ActivateAudioBuses(*plug);
  // The six entries of the plug-in without MIDI, followed by one for each of the 128 MIDI
  // controllers.
  ASSERT_EQ(plug->getParameterCount(), 6 + 128);
  ParameterInfo info{};
  // Index and id differ. Controller 7 is entry 6 + 7 of the list, but its id is kTestParamCount +
  // 7, because the preset and the bypass take list places without using up ids from that range.
  ASSERT_EQ(plug->getParameterInfo(6 + 7, info), kResultOk);
  EXPECT_EQ(Narrow(info.title), "MIDI CC");
  EXPECT_EQ(info.id, static_cast<ParamID>(kTestParamCount + 7));
  EXPECT_EQ(plug->getBusCount(kEvent, kInput), 1);
  BusInfo bus{};
  ASSERT_EQ(plug->getBusInfo(kEvent, kInput, 0, bus), kResultOk);
  EXPECT_EQ(Narrow(bus.name), "MIDI Input");
  EXPECT_EQ(bus.channelCount, 1);

  ParamID id = 0;
  // Must give the id listed above, or the host would send the controller's changes to another
  // parameter.
  ASSERT_EQ(plug->getMidiControllerAssignment(0, 0, 7, id), kResultOk);
  EXPECT_EQ(id, static_cast<ParamID>(kTestParamCount + 7));

  Events events;
  // Channel 2 and full velocity become status 0x92 and data 127. The note-off below keeps channel
  // 0, hence status 0x80.
  Event on{};
  on.type = Event::kNoteOnEvent;
  on.sampleOffset = 3;
  on.noteOn.channel = 2;
  on.noteOn.pitch = 60;
  on.noteOn.velocity = 1.0f;
  Event off{};
  off.type = Event::kNoteOffEvent;
  off.noteOff.pitch = 60;
  events.events = {on, off};
  Changes changes;
  // Two points for controller 7, of which only the last counts: 1.0 becomes data value 127, and a
  // single message is expected for the queue.
  changes.Add(kTestParamCount + 7, {0.0, 1.0});
  HostAudio<float> audio(2, 2, 8);
  // Zero frames: events and controller changes are handled even when the block has no audio.
  ProcessData data = audio.Data(0, &changes);
  data.inputEvents = &events;
  ASSERT_EQ(plug->process(data), kResultOk);
#if IFX_TARGET_MACOS
  // One controller change and two notes; a message for the queue's first point would make it four.
  ASSERT_EQ(plug->midi.size(), 3u);
  EXPECT_EQ(plug->midi[0].mStatus, 0xB0);  // the controller change first, as queues come first
  EXPECT_EQ(plug->midi[0].mData1, 7);
  EXPECT_EQ(plug->midi[0].mData2, 127);
  EXPECT_EQ(plug->midi[1].mStatus, 0x92);
  EXPECT_EQ(plug->midi[1].mData1, 60);
  EXPECT_EQ(plug->midi[1].mData2, 127);
  EXPECT_EQ(plug->midi[1].mOffset, 3);
  EXPECT_EQ(plug->midi[2].mStatus, 0x80);
#else
  EXPECT_TRUE(plug->midi.empty()) << "the Windows build reads no input events";
#endif
}

// --- Process context and time queries ------------------------------------------------------

TEST_F(IFxVST3Processor, TimeQueriesReadTheLastValidContext)
{
  // Read before any process call, so these are the defaults: 120 BPM, and -1 for positions that
  // are not known yet.
  IHostTimeInfo info;
  plug->GetHostTimeInfo(info);
  EXPECT_EQ(info.mTempo, 120.0);
  EXPECT_EQ(info.mPPQPos, -1.0);
  EXPECT_EQ(info.mSamplePos, -1.0);
  EXPECT_EQ(plug->GetHostSamplePos(), -1);

  // Each music field counts only when its bit in state is set. All the bits needed for the fields
  // below are set here; the second context leaves most of them out.
  ProcessContext context{};
  context.state = ProcessContext::kPlaying | ProcessContext::kCycleActive |
                  ProcessContext::kTempoValid | ProcessContext::kTimeSigValid |
                  ProcessContext::kProjectTimeMusicValid | ProcessContext::kBarPositionValid |
                  ProcessContext::kCycleValid;
  context.tempo = 93.5;
  context.timeSigNumerator = 7;
  context.timeSigDenominator = 8;
  // Beyond 32 bits on purpose. The double in the time info holds it exactly, while
  // GetHostSamplePos returns the low 32 bits, 4800.
  context.projectTimeSamples = (int64{1} << 32) + 4800;
  context.projectTimeMusic = 12.25;
  context.barPositionMusic = 10.5;
  context.cycleStartMusic = 8.0;
  context.cycleEndMusic = 16.0;
  HostAudio<float> audio(2, 2, 1);
  ProcessData data = audio.Data(0, nullptr, &context);
  ASSERT_EQ(plug->process(data), kResultOk);

  plug->GetHostTimeInfo(info);
  EXPECT_EQ(info.mTempo, 93.5);
  EXPECT_EQ(info.mSamplePos, static_cast<double>(context.projectTimeSamples));
  EXPECT_EQ(info.mPPQPos, 12.25);
  EXPECT_EQ(info.mLastBar, 10.5);
  EXPECT_EQ(info.mCycleStart, 8.0);
  EXPECT_EQ(info.mCycleEnd, 16.0);
  EXPECT_EQ(info.mNumerator, 7);
  EXPECT_EQ(info.mDenominator, 8);
  EXPECT_TRUE(info.mTransportIsRunning);
  EXPECT_TRUE(info.mTransportLoopEnabled);
  EXPECT_EQ(plug->GetHostSamplePos(), 4800) << "low 32 bits";
  EXPECT_EQ(plug->GetHostTempo(), 93.5);
  int32_t num = 0, den = 0;
  plug->GetHostTimeSignature(num, den);
  // Folds both numbers into one comparison: 7 * 100 + 8 = 708.
  EXPECT_EQ(num * 100 + den, 708);

  // Fields whose validity bit is clear, or that no transport can have, keep their values;
  // the transport state and the project time in samples are always taken.
  ProcessContext sparse{};
  // Only the time signature is marked valid, and its denominator is 0, so 3/0 is dropped as a
  // whole and 7/8 stays. The tempo and the music position are ignored because their bits are
  // clear.
  sparse.state = ProcessContext::kTimeSigValid;
  sparse.tempo = 0.0;
  sparse.timeSigNumerator = 3;
  sparse.timeSigDenominator = 0;
  sparse.projectTimeMusic = 99.0;
  sparse.projectTimeSamples = 100;
  ProcessData next = audio.Data(0, nullptr, &sparse);
  ASSERT_EQ(plug->process(next), kResultOk);
  plug->GetHostTimeInfo(info);
  EXPECT_EQ(info.mTempo, 93.5);
  EXPECT_EQ(info.mPPQPos, 12.25);
  EXPECT_EQ(info.mNumerator, 7);
  EXPECT_EQ(info.mDenominator, 8);
  // Taken although no validity bit stands for it, unlike the music position of 99 above.
  EXPECT_EQ(info.mSamplePos, 100.0);
  EXPECT_FALSE(info.mTransportIsRunning);

  // A new activation keeps nothing of the last run but the song's tempo (a synced LFO keeps its
  // rate when the first block after a stop/start carries no tempo): the defaults until the next
  // context.
  ASSERT_EQ(plug->setActive(false), kResultOk);
  ASSERT_EQ(plug->setActive(true), kResultOk);
  plug->GetHostTimeInfo(info);
  // Without the exception for the tempo this would read the default of 120. The positions and the
  // time signature do go back to their defaults, -1 and 4.
  EXPECT_EQ(info.mTempo, 93.5);
  EXPECT_EQ(plug->GetHostTempo(), 93.5);
  EXPECT_EQ(info.mPPQPos, -1.0);
  EXPECT_EQ(info.mNumerator, 4);
  EXPECT_EQ(info.mSamplePos, -1.0);
}

TEST_F(IFxVST3Processor, AsksTheHostForWhatTheTimeQueriesRead)
{
  // Hosts may fill in only the context fields a plug-in asks for, so a need missing here could
  // leave the matching time query at its default.
  const uint32 flags = plug->getProcessContextRequirements();
  using R = IProcessContextRequirements;
  for (uint32 needed : {uint32(R::kNeedTempo), uint32(R::kNeedTimeSignature),
                        uint32(R::kNeedProjectTimeMusic), uint32(R::kNeedBarPositionMusic),
                        uint32(R::kNeedCycleMusic), uint32(R::kNeedTransportState)})
    EXPECT_NE(flags & needed, 0u) << needed;
  void* requirements = nullptr;
  ASSERT_EQ(plug->queryInterface(IProcessContextRequirements::iid, &requirements), kResultOk);
  // Gives back the reference that queryInterface added.
  static_cast<IProcessContextRequirements*>(requirements)->release();
}

}  // namespace
}  // namespace ifxvst3test

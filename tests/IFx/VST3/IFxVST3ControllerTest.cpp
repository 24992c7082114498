// The controller side of IFxVST3 as a host sees it: parameter list, value conversions and texts,
// units and programs, initialize, and edits reported to the host.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "IFxVST3TestPlugin.h"
#include "TestGraphics.h"
#include "pluginterfaces/vst/vstspeaker.h"
#include "public.sdk/source/common/pluginview.h"

namespace ifxvst3test {
namespace {

// Normalised values pass through the shape's pow and back: a few rounding steps.
constexpr double kNormalizedTolerance = 1e-12;
// Plain values up to 20000 after the same: the relative error scaled by the range, with room.
constexpr double kPlainTolerance = 1e-6;
// A stored plain value the host set through its normalised value (shape pow and back).
constexpr double kStoredTolerance = 1e-9;

// The inverse of the cutoff's mapping, plain = 20 + 19980 * n * n: for 1000 Hz, n is the square
// root of 0.04905, about 0.2215.
const double kCutoffDefault = std::sqrt(980.0 / 19980.0);  // (1000 - 20) / (20000 - 20), shape 2

// Gives each test an instance that is already initialized without a host context, so the parameter
// list, units and buses exist and the start-up changes have been recorded. Tests that need the
// state before initialize use plain TEST and make their own PluginRef.
class IFxVST3Controller : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_EQ(plug->initialize(nullptr), kResultOk); }
  // Calls go through the interface pointer, as a host's do, and not through the concrete class.
  IEditController* Controller() { return static_cast<IEditController*>(plug.plug); }
  IUnitInfo* Units() { return static_cast<IUnitInfo*>(plug.plug); }

  PluginRef plug;
};

// --- Parameter list --------------------------------------------------------------------------

TEST_F(IFxVST3Controller, RegistersPresetBypassAndOneEntryPerDefinedParameter)
{
  // One expected row of the host's parameter list. The row's position is the host index, which is
  // not the id: the binding's preset and bypass come first, so the cutoff has index 2.
  struct Entry
  {
    ParamID id;
    const char* title;
    const char* units;
    int32 stepCount;
    int32 flags;
    UnitID unit;
    double defaultNormalized;
  };
  // For a list the step count is one less than its choices: Type has four, so three steps, and its
  // default 1/3 is index 1. The preset has as many steps as presets, which leaves the top value
  // past the last one. Saturation is the one plug-in parameter here without kCanAutomate.
  const Entry kEntries[] = {
      {IFxVST3::kPresetParamId, "Preset", "", kTestPresets, ParameterInfo::kIsProgramChange, 0,
       0.0},
      {IFxVST3::kBypassParamId, "Bypass", "", 1,
       ParameterInfo::kCanAutomate | ParameterInfo::kIsList | ParameterInfo::kIsBypass, 0, 0.0},
      {kCutoff, "Cutoff", "Hz", 0, ParameterInfo::kCanAutomate, 0, kCutoffDefault},
      {kGain, "Gain", "dB", 0, ParameterInfo::kCanAutomate, 1, 0.5},
      {kType, "Type", "", 3, ParameterInfo::kCanAutomate | ParameterInfo::kIsList, 1, 1.0 / 3.0},
      {kSaturation, "Saturation", "", 1, ParameterInfo::kIsList, 2, 0.0},
  };
  const int32 count = static_cast<int32>(std::size(kEntries));
  ASSERT_EQ(Controller()->getParameterCount(), count);
  for (int32 i = 0; i < count; ++i)
  {
    const Entry& e = kEntries[i];
    SCOPED_TRACE(e.title);
    ParameterInfo info{};
    ASSERT_EQ(Controller()->getParameterInfo(i, info), kResultOk);
    EXPECT_EQ(info.id, e.id);
    EXPECT_EQ(Narrow(info.title), e.title);
    EXPECT_EQ(Narrow(info.units), e.units);
    EXPECT_EQ(info.stepCount, e.stepCount);
    EXPECT_EQ(info.flags, e.flags);
    EXPECT_EQ(info.unitId, e.unit);
    EXPECT_NEAR(info.defaultNormalizedValue, e.defaultNormalized, kNormalizedTolerance);
  }
  // The marker id shows that a refused index leaves the caller's struct alone. The two bad indexes
  // are the first one past the end and the one just before the start.
  ParameterInfo untouched{};
  untouched.id = 12345;
  for (int32 bad : {count, -1})
  {
    EXPECT_EQ(Controller()->getParameterInfo(bad, untouched), kResultFalse);
    EXPECT_EQ(untouched.id, 12345u);
  }
}

TEST_F(IFxVST3Controller, TerminateAndInitializeAgainRegistersTheSameList)
{
  const int32 count = Controller()->getParameterCount();
  // Going to mono first disconnects the second channel. Without this step the connection checks at
  // the end would pass even if initialize kept the old layout.
  SpeakerArrangement mono = SpeakerArr::kMono;
  ASSERT_EQ(plug->setBusArrangements(&mono, 1, &mono, 1), kResultOk);
  ASSERT_EQ(plug->terminate(), kResultOk);
  // terminate has to drop the parameters and buses, because initialize adds them again; anything
  // left over would appear twice in the counts below.
  EXPECT_EQ(Controller()->getParameterCount(), 0);
  EXPECT_EQ(plug->getBusCount(kAudio, kInput), 0);
  ASSERT_EQ(plug->initialize(nullptr), kResultOk);
  EXPECT_EQ(Controller()->getParameterCount(), count);
  // The root unit plus one unit for each of the two parameter groups.
  EXPECT_EQ(Units()->getUnitCount(), 3);
  EXPECT_EQ(plug->getBusCount(kAudio, kInput), 1);
  EXPECT_EQ(plug->getBusCount(kAudio, kOutput), 1);
  // The new stereo buses come with both channels connected, not the old mono layout.
  EXPECT_TRUE(plug->GetInputChannel(1)->mConnected);
  EXPECT_TRUE(plug->GetOutputChannel(1)->mConnected);
}

// --- Conversions and texts through the parameter's own mapping ---------------------------------

TEST_F(IFxVST3Controller, HostConversionsFollowTheParameterShape)
{
  struct Case
  {
    const char* name;
    ParamID id;
    double normalized;
    double plain;
  };
  // Cutoff squares the normalised value: 0.5 gives 20 + 0.25 * 19980 = 5015 Hz. Gain is linear
  // from -12 to 12 dB, so 0.5 is 0 dB. Type has three steps, so index 2 is 2/3. Each row is
  // checked in both directions.
  const Case kCases[] = {
      {"cutoff default", kCutoff, kCutoffDefault, 1000.0},
      {"cutoff top", kCutoff, 1.0, 20000.0},
      {"cutoff bottom", kCutoff, 0.0, 20.0},
      {"cutoff half is a quarter of the range", kCutoff, 0.5, 20.0 + 0.25 * 19980.0},
      {"gain centre", kGain, 0.5, 0.0},
      {"type index 2", kType, 2.0 / 3.0, 2.0},
      {"switch on", kSaturation, 1.0, 1.0},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(Controller()->normalizedParamToPlain(c.id, c.normalized), c.plain, kPlainTolerance);
    EXPECT_NEAR(Controller()->plainParamToNormalized(c.id, c.plain), c.normalized,
                kNormalizedTolerance);
  }
  // A host resetting to the reported default sets 1000 Hz.
  ParameterInfo info{};
  // Index 2 is the cutoff, after the preset and the bypass.
  ASSERT_EQ(Controller()->getParameterInfo(2, info), kResultOk);
  ASSERT_EQ(Controller()->setParamNormalized(kCutoff, info.defaultNormalizedValue), kResultOk);
  EXPECT_DOUBLE_EQ(plug->GetParam(kCutoff)->Value(), 1000.0);
}

TEST_F(IFxVST3Controller, TextsOfValuesAndValuesOfTexts)
{
  struct Case
  {
    ParamID id;
    double normalized;
    const char* text;
  };
  // The binding's own parameters have texts too: the bypass as process reads it, the preset
  // as the name of the preset the value selects (the top value selects none).
  const Case kCases[] = {
      {kCutoff, kCutoffDefault, "1000"},
      {kGain, 1.0, "12.0"},
      {kType, 1.0 / 3.0, "High pass"},
      {kType, 1.0, "Band stop"},
      {kSaturation, 1.0, "on"},
      {kSaturation, 0.0, "off"},
      {IFxVST3::kBypassParamId, 0.0, "off"},
      {IFxVST3::kBypassParamId, 1.0, "on"},
      {IFxVST3::kPresetParamId, 0.0, "-"},
      {IFxVST3::kPresetParamId, 1.0, ""},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.text);
    String128 text{};
    ASSERT_EQ(Controller()->getParamStringByValue(c.id, c.normalized, text), kResultOk);
    EXPECT_EQ(Narrow(text), c.text);
    // Starts outside 0..1, so a call that reports success without writing the value fails the
    // comparison.
    ParamValue back = -1.0;
    // A modifiable wide copy, since getParamValueByString takes a non-const text pointer.
    std::basic_string<char16> wide = Wide(c.text);
    ASSERT_EQ(Controller()->getParamValueByString(c.id, wide.data(), back), kResultOk);
    // The tolerance is wider than for plain conversions because the text is rounded: a cutoff
    // shown as "1000" cannot carry the full precision of the value it came from.
    EXPECT_NEAR(back, c.normalized, 1e-4);
  }

  // Between the canonical values: the text of what processing would do with the value.
  const Case kBetween[] = {
      {IFxVST3::kBypassParamId, 0.5, "off"},
      {IFxVST3::kBypassParamId, 0.51, "on"},
      {IFxVST3::kPresetParamId, 0.99, "-"},
  };
  // Only value to text is checked here. 0.51 and 1.0 share the text "on", so the text cannot lead
  // back to 0.51.
  for (const Case& c : kBetween)
  {
    SCOPED_TRACE(c.normalized);
    String128 text{};
    ASSERT_EQ(Controller()->getParamStringByValue(c.id, c.normalized, text), kResultOk);
    EXPECT_EQ(Narrow(text), c.text);
  }

  String128 text{};
  // kTestParamCount is the first id after the plug-in's own parameters. An unknown id gives
  // kResultFalse, while a known id with a value that is not a number gives kInvalidArgument.
  EXPECT_EQ(Controller()->getParamStringByValue(ParamID{kTestParamCount}, 0.0, text), kResultFalse);
  EXPECT_EQ(Controller()->getParamStringByValue(kCutoff, std::nan(""), text), kInvalidArgument);
}

// --- Values set and read by the host -------------------------------------------------------

// The controller's setter stores a checked value for the host to read back and the state to
// save; the value the plug-in has taken (what it plays and shows) stays as it was.
TEST_F(IFxVST3Controller, SetParamNormalizedOnlyStoresCheckedValues)
{
  // initialize has already reported a change for each parameter; clearing them lets the later
  // emptiness check speak for the setter alone.
  plug->changes.clear();
  const double gainTaken = plug->GetParam(kGain)->Value();
  const double typeTaken = plug->GetParam(kType)->Value();
  struct Case
  {
    const char* name;
    ParamID id;
    double value;
    tresult result;
    double stored;  // the parameter's stored plain value afterwards
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The rows build on each other: both refused gain values expect the -12 dB left by the row
  // before them. In range, 0.75 gives -12 + 0.75 * 24 = 6 dB. The stored list value keeps its
  // fraction, 0.7 * 3 = 2.1.
  const Case kCases[] = {
      {"in range", kGain, 0.75, kResultOk, 6.0},
      {"above 1 is the top", kGain, 1.7, kResultOk, 12.0},
      {"below 0 is the bottom", kGain, -3.0, kResultOk, -12.0},
      {"NaN refused", kGain, std::nan(""), kInvalidArgument, -12.0},
      {"infinity refused", kGain, inf, kInvalidArgument, -12.0},
      {"list snaps to its step", kType, 0.7, kResultOk, 2.1},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Controller()->setParamNormalized(c.id, c.value), c.result);
    // For the plug-in's own parameters the VST3 id is also the index GetParam takes; the binding's
    // preset and bypass ids have no such entry.
    const IFxParameter& param = *plug->GetParam(static_cast<int32_t>(c.id));
    EXPECT_NEAR(param.StoredValue(), c.stored, kStoredTolerance);
    EXPECT_NEAR(Controller()->getParamNormalized(c.id), param.StoredNormalized(), 1e-12);
  }
  EXPECT_TRUE(plug->changes.empty()) << "the controller's setter reports no parameter change";
  EXPECT_EQ(plug->GetParam(kGain)->Value(), gainTaken) << "the plug-in's value stays";
  EXPECT_EQ(plug->GetParam(kType)->Value(), typeTaken);

  // The setter refuses the binding's own ids as well as unknown ones. Bypass therefore stays off
  // here; the processor tests switch it through a parameter queue.
  EXPECT_EQ(Controller()->setParamNormalized(IFxVST3::kBypassParamId, 1.0), kResultFalse);
  EXPECT_EQ(Controller()->setParamNormalized(IFxVST3::kPresetParamId, 0.0), kResultFalse);
  EXPECT_EQ(Controller()->setParamNormalized(kTestParamCount, 0.0), kResultFalse);
  EXPECT_FALSE(plug->IsBypassed());
}

TEST_F(IFxVST3Controller, GetParamNormalizedReadsParametersAndBypass)
{
  EXPECT_NEAR(Controller()->getParamNormalized(kCutoff), kCutoffDefault, kNormalizedTolerance);
  EXPECT_EQ(Controller()->getParamNormalized(IFxVST3::kBypassParamId), 0.0);
  // Written directly, because the controller's setter refuses the bypass id.
  plug->mBypassed = true;
  EXPECT_EQ(Controller()->getParamNormalized(IFxVST3::kBypassParamId), 1.0);
  EXPECT_EQ(Controller()->getParamNormalized(IFxVST3::kPresetParamId), 0.0);
  // An id that belongs to no parameter reads as 0.0, since this method has no result code with
  // which to refuse it.
  EXPECT_EQ(Controller()->getParamNormalized(0xFFFF), 0.0);
}

// --- Units, programs, MIDI mapping ---------------------------------------------------------

TEST_F(IFxVST3Controller, GroupsBecomeUnitsUnderTheRoot)
{
  struct Unit
  {
    UnitID id;
    UnitID parent;
    const char* name;
  };
  // Here a unit's index equals its id. Parameters point back to these ids through unitId: Gain and
  // Type to 1, Saturation to 2, and the ungrouped Cutoff to the root, 0.
  const Unit kUnits[] = {{0, kNoParentUnitId, "Root Unit"}, {1, 0, "Amp"}, {2, 0, "Color"}};
  ASSERT_EQ(Units()->getUnitCount(), 3);
  for (int32 i = 0; i < 3; ++i)
  {
    SCOPED_TRACE(kUnits[i].name);
    UnitInfo info{};
    ASSERT_EQ(Units()->getUnitInfo(i, info), kResultOk);
    EXPECT_EQ(info.id, kUnits[i].id);
    EXPECT_EQ(info.parentUnitId, kUnits[i].parent);
    EXPECT_EQ(Narrow(info.name), kUnits[i].name);
    // The units do not name the preset list, which agrees with the list count of 0 that the
    // binding reports.
    EXPECT_EQ(info.programListId, kNoProgramListId);
  }
  UnitInfo info{};
  EXPECT_EQ(Units()->getUnitInfo(3, info), kResultFalse);
  EXPECT_EQ(Units()->getSelectedUnit(), 0);
}

TEST_F(IFxVST3Controller, PresetListIsDescribedButNotCounted)
{
  // The count is 0 although index 0 is answered below. A change that makes the two agree alters
  // what hosts see, so this test pins both.
  EXPECT_EQ(Units()->getProgramListCount(), 0);
  ProgramListInfo list{};
  ASSERT_EQ(Units()->getProgramListInfo(0, list), kResultOk);
  // The list shares its id with the preset parameter, and the program name calls below have to
  // pass that id.
  EXPECT_EQ(list.id, static_cast<ProgramListID>(IFxVST3::kPresetParamId));
  EXPECT_EQ(Narrow(list.name), "Factory Presets");
  EXPECT_EQ(list.programCount, kTestPresets);
  EXPECT_EQ(Units()->getProgramListInfo(1, list), kResultFalse);

  String128 name{};
  ASSERT_EQ(Units()->getProgramName(list.id, 0, name), kResultOk);
  EXPECT_EQ(Narrow(name), "-");
  // A program index without a preset of its own still answers kResultOk, whereas a wrong list id
  // is refused.
  ASSERT_EQ(Units()->getProgramName(list.id, 5, name), kResultOk);
  EXPECT_EQ(Narrow(name), "");
  EXPECT_EQ(Units()->getProgramName(list.id + 1, 0, name), kResultFalse);
  EXPECT_EQ(Units()->hasProgramPitchNames(list.id, 0), kNotImplemented);
}

TEST_F(IFxVST3Controller, AnswersUnitInfoAndMidiMappingWithoutMidiControllers)
{
  void* unitInfo = nullptr;
  ASSERT_EQ(plug->queryInterface(IUnitInfo::iid, &unitInfo), kResultOk);
  EXPECT_EQ(unitInfo, static_cast<IUnitInfo*>(plug.plug));
  // A successful queryInterface adds a reference, which has to be given back or the instance would
  // outlive the test's own release.
  static_cast<IUnitInfo*>(unitInfo)->release();

  void* mapping = nullptr;
  ASSERT_EQ(plug->queryInterface(IMidiMapping::iid, &mapping), kResultOk);
  // A marker value: the refused lookup of controller 7 must leave the caller's id as it was.
  ParamID id = 777;
  EXPECT_EQ(static_cast<IMidiMapping*>(mapping)->getMidiControllerAssignment(0, 0, 7, id),
            kResultFalse);
  EXPECT_EQ(id, 777u);
  static_cast<IMidiMapping*>(mapping)->release();

  EXPECT_TRUE(plug->isTypeOf("IFxVST3", false));
  // The second argument asks for base classes too. With false only the exact class name matches,
  // so the same base name gives the opposite answer below.
  EXPECT_TRUE(plug->isTypeOf("EditControllerEx1", true));
  EXPECT_FALSE(plug->isTypeOf("EditControllerEx1", false));
}

// --- initialize ----------------------------------------------------------------------------

TEST(IFxVST3Initialize, RestoresPresetZeroAndIdentifiesTheHost)
{
  HostApplication host("WaveLab Pro 11");  // outlives the plug-in, which holds it
  PluginRef plug;
  // Moves the gain to 12 dB before initialize, so that reading 0 dB afterwards proves that the
  // preset was applied and not merely that nothing had changed.
  plug->GetParam(kGain)->SetFromNormalized(1.0);
  ASSERT_EQ(plug->initialize(&host), kResultOk);
  EXPECT_EQ(plug->GetHostId(), kHostWaveLab);
  EXPECT_EQ(plug->GetParam(kGain)->Value(), 0.0);
  // Restoring the preset reports each parameter exactly once, in index order, with the state as
  // its source.
  ASSERT_EQ(plug->changes.size(), static_cast<size_t>(kTestParamCount));
  for (int32_t i = 0; i < kTestParamCount; ++i)
    EXPECT_EQ(plug->changes[i], std::make_pair(i, kChangeFromState));
}

// A second initialize without terminate, with the host's context or without one, is refused
// and changes nothing: no bus or parameter is added twice, no value goes back to its default.
TEST(IFxVST3Initialize, SecondInitializeIsRefusedAndChangesNothing)
{
  HostApplication host("Some Host");  // outlives the plug-in, which holds it
  // Together with the inner loop this covers the four pairs of first and second context, with and
  // without a host.
  for (FUnknown* context : {static_cast<FUnknown*>(nullptr), static_cast<FUnknown*>(&host)})
  {
    SCOPED_TRACE(context ? "with a context" : "without a context");
    PluginRef plug;
    ASSERT_EQ(plug->initialize(context), kResultOk);
    const int32 parameters = plug->getParameterCount();
    const int32 units = plug->getUnitCount();
    // An edited gain of 12 dB would fall back to 0 dB if the refused call still restored the
    // preset.
    plug->GetParam(kGain)->SetFromNormalized(1.0);
    plug->changes.clear();

    for (FUnknown* again : {static_cast<FUnknown*>(nullptr), static_cast<FUnknown*>(&host)})
      EXPECT_EQ(plug->initialize(again), kResultFalse);
    EXPECT_EQ(plug->getParameterCount(), parameters);
    EXPECT_EQ(plug->getUnitCount(), units);
    EXPECT_EQ(plug->getBusCount(kAudio, kInput), 1);
    EXPECT_EQ(plug->getBusCount(kAudio, kOutput), 1);
    EXPECT_EQ(plug->GetParam(kGain)->Value(), 12.0);
    EXPECT_TRUE(plug->changes.empty());

    // After terminate the instance initializes again, once.
    ASSERT_EQ(plug->terminate(), kResultOk);
    // terminate must clear whatever marks the instance as initialized, or this call would be
    // refused like the ones above.
    ASSERT_EQ(plug->initialize(context), kResultOk);
    EXPECT_EQ(plug->getParameterCount(), parameters);
    EXPECT_EQ(plug->getBusCount(kAudio, kOutput), 1);
  }
}

// --- Edits reported to the host --------------------------------------------------------------

TEST_F(IFxVST3Controller, EditorEditsReachTheHostHandler)
{
  ComponentHandler handler;
  ASSERT_EQ(Controller()->setComponentHandler(&handler), kResultOk);
  // An editor gesture is a begin, one or more edits, and an end. The host needs the bracket to
  // treat the edits as one gesture, so the order of the recorded calls is part of the check.
  plug->BeginInformHostOfParamChange(kGain);
  plug->SetParameterFromGUI(kGain, 0.25);
  plug->EndInformHostOfParamChange(kGain);
  const std::vector<ComponentHandler::Call> expected = {
      {"begin", kGain, 0.0}, {"perform", kGain, 0.25}, {"end", kGain, 0.0}};
  EXPECT_EQ(handler.calls, expected);
  // -12 + 0.25 * 24 = -6 dB. Unlike the controller's setter, an edit from the editor changes the
  // value the plug-in has taken.
  EXPECT_DOUBLE_EQ(plug->GetParam(kGain)->Value(), -6.0);

  handler.calls.clear();
  plug->ChangeLatency(32);
  ASSERT_EQ(handler.calls.size(), 1u);
  EXPECT_EQ(handler.calls[0].what, "restart");
  // For a restart call the recorded value holds the flags passed to the host, so the host learns
  // that the latency changed and can ask for the new figure.
  EXPECT_EQ(handler.calls[0].value, static_cast<double>(kLatencyChanged));
  EXPECT_EQ(plug->getLatencySamples(), 32u);
  // The handler is a local that goes before the fixture's plug-in does, so the controller must let
  // go of it here.
  Controller()->setComponentHandler(nullptr);
}

TEST_F(IFxVST3Controller, ContextMenuOpensOverTheFirstViewOnly)
{
  MenuHandler handler;
  plug->ShowHostParamMenu(kGain, 10, 20);  // no handler: nothing
  ASSERT_EQ(Controller()->setComponentHandler(static_cast<IComponentHandler*>(&handler)),
            kResultOk);
  plug->ShowHostParamMenu(kGain, 10, 20);  // no view open: nothing
  EXPECT_TRUE(handler.menu.popups.empty());

  plug->AttachGUI(new TestGraphics(&*plug));  // a view needs an editor object
  IPlugView* view = plug->createView(ViewType::kEditor);
  ASSERT_NE(view, nullptr);
  // Taken after the handler is set and the view is open, so the baseline already contains the
  // controller's own reference and only what the menu call adds and fails to return would show.
  const int32 handlerRefs = handler.refs;
  plug->ShowHostParamMenu(kGain, 10, 20);
  EXPECT_EQ(handler.menu.popups, (std::vector<std::pair<UCoord, UCoord>>{{10, 20}}));
  EXPECT_EQ(handler.menuView, view);
  EXPECT_EQ(handler.menuParam, static_cast<ParamID>(kGain));
  EXPECT_EQ(handler.menu.refs, 0) << "the menu is released";
  EXPECT_EQ(handler.refs, handlerRefs) << "the handler's IComponentHandler3 reference is released";

  ASSERT_EQ(plug->terminate(), kResultOk);
  EXPECT_EQ(plug->mViews.Count(), 0) << "terminate empties the view list without releasing";
  // After terminate the test holds the last reference to the view, so this release ends it. Had
  // terminate released the view as well, the count would have been taken down twice.
  EXPECT_EQ(view->release(), 0u);
}

}  // namespace
}  // namespace ifxvst3test

// IFxVST3: the edit-controller side. initialize, the host's parameter objects, values and texts,
// units and the program list, the MIDI controller mapping and the edits reported to the host.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>

#include "IFx/Core/IFxTrace.h"
#include "IFx/VST3/IFxVST3.h"
#include "IFx/VST3/IFxVST3Text.h"
#include "platform/HostBoundary.h"
#include "IFx/VST3/IFxVST3View.h"
#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/vst/ivstcontextmenu.h"
#include "pluginterfaces/vst/ivsthostapplication.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr int32_t kTextUnits = 128;        // String128
constexpr int32_t kHostNameBytes = 128;    // the host name as 8-bit text
constexpr int32_t kMidiControllers = 128;  // "MIDI CC" entries when the plug-in takes MIDI
constexpr int32_t kMidiCcPrecision = 1;
constexpr ProgramListID kPresetListId = static_cast<ProgramListID>(IFxVST3::kPresetParamId);

// A host's normalised value within 0..1 (infinities at the ends; NaN is handled by the callers).
ParamValue ClampNormalized(ParamValue v) { return std::min(std::max(v, 0.0), 1.0); }

// An SDK parameter object whose conversions take only what the host may send: a normalised value
// outside 0..1 is taken at the nearer end and NaN converts nothing (the current value is the
// answer), a plain value converts to 0..1, and a text must start with a number. The SDK's own
// conversions would turn 2^31 into an index through a float-to-int overflow, hand back a
// normalised value of 5 for the text "5", and (on Windows and macOS) take any text for a number.
// The binding's own parameters (preset, bypass, MIDI controllers) are of this kind, and so are
// the plug-in's.
template <class Base>
class IFxVST3CheckedParameter : public Base
{
public:
  using Base::Base;

  ParamValue toPlain(ParamValue normalized) const override
  {
    if (std::isnan(normalized)) normalized = this->getNormalized();
    return Base::toPlain(ClampNormalized(normalized));
  }
  ParamValue toNormalized(ParamValue plain) const override
  {
    const ParamValue normalized = Base::toNormalized(plain);
    return std::isnan(normalized) ? 0.0 : ClampNormalized(normalized);
  }
  // A list matches its entries exactly (the SDK's rule). Other parameters take the number the
  // text starts with, read the same on every platform: as the normalised value for a plain
  // parameter (the preset), as the plain value, limited to the range, for a range parameter.
  bool fromString(const TChar* string, ParamValue& normalized) const override
  {
    ParamValue parsed = 0.0;
    if constexpr (std::is_base_of_v<StringListParameter, Base>)
    {
      if (!Base::fromString(string, parsed)) return false;
    }
    else
    {
      double number = 0.0;
      if (!IFxVST3ParseNumber(string, &number)) return false;
      parsed = number;
      if constexpr (std::is_base_of_v<RangeParameter, Base>)
        parsed = this->toNormalized(std::min(std::max(number, this->getMin()), this->getMax()));
    }
    if (std::isnan(parsed)) return false;
    normalized = ClampNormalized(parsed);
    return true;
  }
};

// Host conversions of a plug-in parameter go through its own mapping (minimum, maximum, shape),
// so the default a host reports and resets to is the parameter's default. One template serves
// the range and the list parameter.
template <class Base>
class IFxVST3HostParameter : public IFxVST3CheckedParameter<Base>
{
public:
  template <typename... Args>
  IFxVST3HostParameter(const IFxParameter& param, Args... args)
    : IFxVST3CheckedParameter<Base>(args...), mParam(param)
  {
    const ParamValue normalizedDefault = mParam.ToNormalized(mParam.Default());
    this->getInfo().defaultNormalizedValue = normalizedDefault;
    this->setNormalized(normalizedDefault);
  }

  // The plug-in parameter's own checked mapping (NaN gives its current value, or 0 as plain).
  ParamValue toPlain(ParamValue normalized) const override
  {
    return mParam.FromNormalized(normalized);
  }
  ParamValue toNormalized(ParamValue plain) const override { return mParam.ToNormalized(plain); }

private:
  const IFxParameter& mParam;
};

// The bypass: "off" and "on" as process reads the value (on only above kBypassThreshold, where
// the SDK's list would already say "on" at 0.5); the texts read back as 0 and 1.
class IFxVST3BypassParameter : public IFxVST3CheckedParameter<StringListParameter>
{
public:
  using IFxVST3CheckedParameter<StringListParameter>::IFxVST3CheckedParameter;

  void toString(ParamValue normalized, String128 string) const override
  {
    IFxVST3CheckedParameter<StringListParameter>::toString(
        normalized > IFxVST3::kBypassThreshold ? 1.0 : 0.0, string);
  }
};

// The preset selector. Its text is the name of the preset a value selects, as process selects
// it (the integer part of value x preset count; the top value selects none and reads ""). A
// preset's name reads back as that preset's value (index / count), the first such preset when
// names repeat; any other text as before, a number taken as the normalised value.
class IFxVST3PresetParameter : public IFxVST3CheckedParameter<Parameter>
{
public:
  template <typename... Args>
  IFxVST3PresetParameter(const IFxBase& plug, Args... args)
    : IFxVST3CheckedParameter<Parameter>(args...), mPlug(plug)
  {
  }

  void toString(ParamValue normalized, String128 string) const override
  {
    const ParamValue x = std::isnan(normalized) ? 0.0 : ClampNormalized(normalized);
    IFxVST3Widen(mPlug.PresetNameAt(TruncateToInt32(x * mPlug.NPresets())), string, kTextUnits);
  }

  bool fromString(const TChar* string, ParamValue& normalized) const override
  {
    const int32_t count = mPlug.NPresets();
    String128 name{};
    for (int32_t i = 0; string && count > 0 && i <= count; ++i)
    {
      IFxVST3Widen(mPlug.PresetNameAt(i), name, kTextUnits);
      int32_t k = 0;
      while (k < kTextUnits - 1 && name[k] != 0 && name[k] == string[k]) ++k;
      if (name[k] == string[k])
      {
        normalized = static_cast<ParamValue>(i) / count;
        return true;
      }
    }
    return IFxVST3CheckedParameter<Parameter>::fromString(string, normalized);
  }

private:
  const IFxBase& mPlug;
};

using IFxVST3RangeParameter = IFxVST3HostParameter<RangeParameter>;
using IFxVST3ListParameter = IFxVST3HostParameter<StringListParameter>;
using IFxVST3ControllerParameter = IFxVST3CheckedParameter<RangeParameter>;

}  // namespace

// --- initialize / terminate ----------------------------------------------------------------

tresult PLUGIN_API IFxVST3::initialize(FUnknown* context)
{
  return CallAtHostBoundary(kInternalError, [&] { return Initialize(context); });
}

tresult IFxVST3::Initialize(FUnknown* context)
{
  // A second initialize without terminate is refused and changes nothing: the buses and
  // parameters are there already, and the values stay as the host left them.
  if (isInitialized()) return kResultFalse;
  const tresult result = SingleComponentEffect::initialize(context);

  if (context)
  {
    // The reference taken by the query is released when `app` goes.
    FUnknownPtr<IHostApplication> app(context);
    String128 name{};
    if (app && app->getName(name) == kResultOk)
    {
      name[kTextUnits - 1] = 0;  // a host that fills all 128 units
      char text[kHostNameBytes];
      IFxVST3Narrow(name, text, kHostNameBytes);
      SetHost(text, 0);
    }
  }

  if (result == kResultOk)
  {
    AddBuses();
    AddParameters();
  }
  HostIdentified();
  SelectPreset(0);
  return result;
}

tresult PLUGIN_API IFxVST3::terminate()
{
  return CallAtHostBoundary(kInternalError, [&] {
    // The views are not released here: each removes itself from the list when destroyed.
    mViews.DeleteAll(false);
    return SingleComponentEffect::terminate();
  });
}

// --- Parameter registration ----------------------------------------------------------------

UnitID IFxVST3::UnitForGroup(const char* group)
{
  if (!group || !group[0]) return kRootUnitId;
  for (int32_t i = 0; i < mParamGroups.Count(); ++i)
    if (std::strcmp(mParamGroups.Get(i), group) == 0) return i + 1;
  if (!mParamGroups.Add(group)) return kRootUnitId;
  const UnitID id = mParamGroups.Count();
  String128 name{};
  IFxVST3Widen(group, name, kTextUnits);
  if (auto* unit = new (std::nothrow) Unit(name, id, kRootUnitId, kNoProgramListId)) addUnit(unit);
  return id;
}

void IFxVST3::AddParameters()
{
  // Units are numbered by first occurrence in this registration.
  mParamGroups.DeleteAll(false);
  if (auto* root = new (std::nothrow)
          Unit(STR16("Root Unit"), kRootUnitId, kNoParentUnitId, kNoProgramListId))
    addUnit(root);

  auto add = [this](Parameter* parameter) {
    if (parameter) parameters.addParameter(parameter);
  };

  if (NPresets() >= 1)
    add(new (std::nothrow)
            IFxVST3PresetParameter(*this, STR16("Preset"), kPresetParamId, STR16(""), 0.0,
                                   NPresets(), ParameterInfo::kIsProgramChange, kRootUnitId));
  if (!IsInstrument())
  {
    auto* bypass = new (std::nothrow) IFxVST3BypassParameter(
        STR16("Bypass"), kBypassParamId, nullptr,
        ParameterInfo::kCanAutomate | ParameterInfo::kIsList | ParameterInfo::kIsBypass,
        kRootUnitId);
    if (bypass)
    {
      bypass->appendString(STR16("off"));
      bypass->appendString(STR16("on"));
    }
    add(bypass);
  }

  String128 title{};
  String128 units{};
  for (int32_t i = 0; i < NParams(); ++i)
  {
    const IFxParameter& param = *GetParam(i);
    const UnitID unit = UnitForGroup(param.Group());
    const auto id = static_cast<ParamID>(i);
    const int32 automate = param.CanAutomate() ? ParameterInfo::kCanAutomate : 0;
    IFxVST3Widen(param.Name(), title, kTextUnits);
    IFxVST3Widen(param.Label(), units, kTextUnits);
    switch (param.Kind())
    {
      case kParamDouble:
      case kParamInt:
      {
        auto* range = new (std::nothrow)
            IFxVST3RangeParameter(param, title, id, units, param.Min(), param.Max(),
                                  param.Default(), 0, automate, unit, nullptr);
        if (range) range->setPrecision(param.DisplayPrecision());
        add(range);
        break;
      }
      case kParamEnum:
      case kParamBool:
      {
        auto* list = new (std::nothrow) IFxVST3ListParameter(
            param, title, id, units, automate | ParameterInfo::kIsList, unit, nullptr);
        if (list)
        {
          // One entry per value 0 .. n - 1, in value order.
          const int32_t values = std::max(TruncateToInt32(param.Max()) + 1, 1);
          String128 entry{};
          for (int32_t v = 0; v < values; ++v)
          {
            IFxVST3Widen(param.DisplayTextFor(v), entry, kTextUnits);
            list->appendString(entry);
          }
          // The entries changed the step count, and so the normalised default.
          list->getInfo().defaultNormalizedValue = param.ToNormalized(param.Default());
          list->setNormalized(list->getInfo().defaultNormalizedValue);
        }
        add(list);
        break;
      }
      default: break;  // no host parameter; the index still is the id
    }
  }

  if (DoesMidi())
  {
    for (int32_t cc = 0; cc < kMidiControllers; ++cc)
    {
      auto* controller = new (std::nothrow) IFxVST3ControllerParameter(
          STR16("MIDI CC"), static_cast<ParamID>(NParams() + cc), STR16(""), 0.0, 127.0, 0.0, 0,
          ParameterInfo::kCanAutomate, kRootUnitId);
      if (controller) controller->setPrecision(kMidiCcPrecision);
      add(controller);
    }
  }
}

// --- Values and texts [UI thread] Without the plug-in lock.

ParamValue PLUGIN_API IFxVST3::getParamNormalized(ParamID tag)
{
  return CallAtHostBoundary(0.0, [&] {
    if (tag == kBypassParamId) return IsBypassed() ? 1.0 : 0.0;
    if (tag < static_cast<ParamID>(NParams()))
      return GetParam(static_cast<int32_t>(tag))->StoredNormalized();
    return 0.0;
  });
}

tresult PLUGIN_API IFxVST3::setParamNormalized(ParamID tag, ParamValue value)
{
  return CallAtHostBoundary(kInternalError, [&]() -> tresult {
    // Stores the value only: what getParamNormalized and the saved state show. Hosts call this
    // from their UI thread to echo automation and edits to the controller, later than the audio
    // and in any order; the sound and the editor follow the processor's parameter queues, editor
    // edits, state restores and program changes, never this, not even when another parameter
    // changes or processing is set up again (the plug-in reads the value it took, not the
    // stored one). The stored value is one atomic store.
    // A non-finite value is refused, others are taken within 0..1.
    if (!std::isfinite(value)) return kInvalidArgument;
    if (tag >= static_cast<ParamID>(NParams())) return kResultFalse;
    GetParam(static_cast<int32_t>(tag))->StoreFromNormalized(value);
    return kResultOk;
  });
}

tresult PLUGIN_API IFxVST3::getParamStringByValue(ParamID tag, ParamValue valueNormalized,
                                                  String128 string)
{
  return CallAtHostBoundary(kInternalError, [&]() -> tresult {
    if (!string || !std::isfinite(valueNormalized)) return kInvalidArgument;
    // The binding's own parameters (bypass, preset) answer through their parameter objects.
    if (tag >= static_cast<ParamID>(NParams()))
      return SingleComponentEffect::getParamStringByValue(tag, valueNormalized, string);
    char text[kParamTextSize];
    GetParam(static_cast<int32_t>(tag))->FormatValue(valueNormalized, true, text, true);
    IFxVST3Widen(text, string, kTextUnits);
    return kResultOk;
  });
}

IPlugView* PLUGIN_API IFxVST3::createView(FIDString name)
{
  return CallAtHostBoundary(nullptr, [&]() -> IPlugView* {
    if (!name || std::strcmp(name, ViewType::kEditor) != 0) return nullptr;
    // A build without an editor object (the native Linux bundle) offers no view: hosts would
    // open an empty window for one.
    if (!GetGUI()) return nullptr;
    auto* view = new (std::nothrow) IFxVST3View(this);
    if (!view) return nullptr;
    if (!mViews.Add(view))
    {
      view->release();  // its destructor finds itself in no list
      return nullptr;
    }
    return view;  // the host owns the reference the view starts with
  });
}

void IFxVST3::RemoveView(IFxVST3View* view)
{
  for (int32_t i = 0; i < mViews.Count(); ++i)
  {
    if (mViews.Get(i) == view)
    {
      mViews.DeleteAt(i, false);
      return;
    }
  }
}

tresult PLUGIN_API IFxVST3::openHelp(TBool /*onlyCheck*/) { return kResultFalse; }

tresult PLUGIN_API IFxVST3::openAboutBox(TBool /*onlyCheck*/) { return kResultFalse; }

// --- Units and the program list ------------------------------------------------------------

int32 PLUGIN_API IFxVST3::getProgramListCount()
{
  // The factory preset list is described but not counted.
  return 0;
}

tresult PLUGIN_API IFxVST3::getProgramListInfo(int32 listIndex, ProgramListInfo& info)
{
  return CallAtHostBoundary(kInternalError, [&]() -> tresult {
    if (listIndex != 0) return kResultFalse;
    info.id = kPresetListId;
    std::memset(info.name, 0, sizeof(info.name));
    IFxVST3Widen("Factory Presets", info.name, kTextUnits);
    info.programCount = NPresets();
    return kResultOk;
  });
}

tresult PLUGIN_API IFxVST3::getProgramName(ProgramListID listId, int32 programIndex, String128 name)
{
  return CallAtHostBoundary(kInternalError, [&]() -> tresult {
    if (listId != kPresetListId) return kResultFalse;
    if (!name) return kInvalidArgument;
    IFxVST3Widen(PresetNameAt(programIndex), name, kTextUnits);
    return kResultOk;
  });
}

tresult PLUGIN_API IFxVST3::getProgramInfo(ProgramListID, int32, Vst::CString, String128)
{
  return kNotImplemented;
}

tresult PLUGIN_API IFxVST3::hasProgramPitchNames(ProgramListID, int32) { return kNotImplemented; }

tresult PLUGIN_API IFxVST3::getProgramPitchName(ProgramListID, int32, int16, String128)
{
  return kNotImplemented;
}

UnitID PLUGIN_API IFxVST3::getSelectedUnit() { return kRootUnitId; }

tresult PLUGIN_API IFxVST3::selectUnit(UnitID) { return kNotImplemented; }

tresult PLUGIN_API IFxVST3::getUnitByBus(MediaType, BusDirection, int32, int32, UnitID&)
{
  return kNotImplemented;
}

tresult PLUGIN_API IFxVST3::setUnitProgramData(int32, int32, IBStream*) { return kNotImplemented; }

tresult PLUGIN_API IFxVST3::getMidiControllerAssignment(int32 /*busIndex*/, int16 /*channel*/,
                                                        CtrlNumber midiCC, ParamID& id)
{
  // Controller numbers beyond the registered entries have no parameter.
  if (!DoesMidi() || midiCC < 0 || midiCC >= kMidiControllers) return kResultFalse;
  id = static_cast<ParamID>(NParams() + midiCC);
  return kResultOk;
}

// --- Edits reported to the host [UI thread] ------------------------------------------------

void IFxVST3::BeginInformHostOfParamChange(int32_t paramIdx)
{
  TraceCall(__FUNCTION__, __LINE__, "%d", paramIdx);
  if (paramIdx >= 0) beginEdit(static_cast<ParamID>(paramIdx));
}

void IFxVST3::InformHostOfParamChange(int32_t paramIdx, double normalizedValue)
{
  TraceCall(__FUNCTION__, __LINE__, "%d:%f", paramIdx, normalizedValue);
  if (paramIdx >= 0) performEdit(static_cast<ParamID>(paramIdx), normalizedValue);
}

void IFxVST3::EndInformHostOfParamChange(int32_t paramIdx)
{
  TraceCall(__FUNCTION__, __LINE__, "%d", paramIdx);
  if (paramIdx >= 0) endEdit(static_cast<ParamID>(paramIdx));
}

void IFxVST3::ShowHostParamMenu(int32_t paramIdx, int32_t x, int32_t y)
{
  IComponentHandler* handler = getComponentHandler();
  IFxVST3View* view = mViews.Get(0);
  if (!handler || !view || paramIdx < 0) return;
  FUnknownPtr<IComponentHandler3> handler3(handler);
  if (!handler3) return;
  const auto id = static_cast<ParamID>(paramIdx);
  if (IContextMenu* menu = handler3->createContextMenu(view, &id))
  {
    menu->popup(x, y);
    menu->release();
  }
}

void IFxVST3::RequestGUIResize(int32_t width, int32_t height)
{
  IFxVST3View* view = mViews.Get(0);
  if (!GetGUI() || !view) return;
  view->SetResizePending();
  if (IPlugFrame* frame = view->Frame())
  {
    ViewRect rect(0, 0, width, height);
    frame->resizeView(view, &rect);
  }
}

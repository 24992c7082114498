// IFxAAX: creation, construction, parameter registration (InitEffect) and host updates.

#include "IFx/AAX/IFxAAX.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

#include "IFx/AAX/AAX_CIFxStepTaperDelegate.h"
#include "IFx/AAX/AAX_CIFxTaperDelegate.h"
#include "IFx/Core/IFxMutex.h"
#include "IFx/Graphics/IGraphics.h"
#include "platform/HostBoundary.h"
#include "platform/aax/AAX_CBinaryDisplayDelegate.h"
#include "platform/aax/AAX_CBinaryTaperDelegate.h"
#include "platform/aax/AAX_CLinearTaperDelegate.h"
#include "platform/aax/AAX_CNumberDisplayDelegate.h"
#include "platform/aax/AAX_CStringDisplayDelegate.h"
#include "platform/aax/AAX_CUnitDisplayDelegateDecorator.h"
#include "platform/aax/AAX_IController.h"

namespace {

constexpr const char* kMasterBypassName = "Master Bypass";
constexpr const char* kBypassOffText = "bypass";  // master bypass false
constexpr const char* kBypassOnText = "on";       // master bypass true
constexpr uint32_t kBypassSteps = 2;
// Steps of a continuous (int or double) host parameter.
constexpr uint32_t kContinuousSteps = 128;
// Longest identifier text ("%i" of an int32).
constexpr int32_t kIdentifierMaxLength = 32;
// Most values of a switch or choice whose display texts are looked up.
constexpr int32_t kMaxDisplayValues = 4096;

// The number an identifier starts with, as atol reads it (white space and a sign skipped, digits
// up to the first other character, 0 without digits), saturating instead of overflowing.
long long IdentifierNumber(const char* identifier)
{
  errno = 0;
  return std::strtoll(identifier, nullptr, 10);
}

}  // namespace

IFxAAX::IFxAAX(void* /*instanceInfo*/, int32_t nParams, const char* channelIO, int32_t nPresets,
               const char* effectName, const char* productName, const char* mfrName,
               int32_t version, int32_t uniqueId, int32_t mfrId, int32_t latency, bool doesMidi,
               bool stateChunks, bool isInstrument)
  : IFxBase(nParams, channelIO, nPresets, effectName, productName, mfrName, version, uniqueId,
            mfrId, latency, doesMidi, stateChunks, isInstrument, kApiAAX)
{
  SetInputChannelsConnected(0, NInChannels(), true);
  SetOutputChannelsConnected(0, NOutChannels(), true);
  if (NInChannels() > 0)
    mLatencyDelay = new (std::nothrow) ILatencyDelay(NInChannels(), NOutChannels(), latency);
  ChangeBlockSize(kInitialBlockSize);
  mPieceInputs.assign(static_cast<size_t>(NInChannels()), nullptr);
  mPieceOutputs.assign(static_cast<size_t>(NOutChannels()), nullptr);
  SetHost(kHostName, version);
}

IFxAAX::~IFxAAX() { mParamIdentifiers.DeleteAll(true); }

const char* IFxAAX::ParamIdentifier(int32_t paramIdx) const
{
  const IGrowString* identifier = mParamIdentifiers.Get(paramIdx);
  return identifier ? identifier->Get() : "";
}

bool IFxAAX::MasterBypassed() const
{
  bool bypassed = false;
  if (mMasterBypass) mMasterBypass->GetValueAsBool(&bypassed);
  return bypassed;
}

AAX_IParameter* IFxAAX::NewHostParameter(int32_t paramIdx, const char* identifier) const
{
  const IFxParameter* param = GetParam(paramIdx);
  if (!param) return nullptr;
  const int32_t intMin = TruncateToInt32(param->Min());
  const int32_t intMax = TruncateToInt32(param->Max());
  const int32_t intDefault = TruncateToInt32(param->Default());
  AAX_IParameter* host = nullptr;
  switch (param->Kind())
  {
    case kParamBool:
    case kParamEnum:
    {
      // Each display text's value to its text; the first text of a value wins.
      std::map<int32_t, std::string> texts;
      try
      {
        for (int64_t v = intMin; v <= intMax && v - intMin < kMaxDisplayValues; ++v)
        {
          const char* text = param->DisplayTextFor(static_cast<int32_t>(v));
          if (text && text[0]) texts.emplace(static_cast<int32_t>(v), text);
        }
      }
      catch (...)
      {
        return nullptr;  // the table could not be built
      }
      // The choice the host shows for a value is the one the plug-in reads: its integer part.
      host = new (std::nothrow) AAX_CParameter<int32_t>(
          identifier, param->Name(), intDefault, AAX_CIFxStepTaperDelegate(*param),
          AAX_CStringDisplayDelegate<int32_t>(texts), param->CanAutomate());
      if (!host) return nullptr;
      host->SetNumberOfSteps(static_cast<uint32_t>(param->DisplayTextCount()));
      host->SetType(AAX_eParameterType_Discrete);
      break;
    }
    case kParamInt:
      host = new (std::nothrow) AAX_CParameter<int32_t>(
          identifier, param->Name(), intDefault,
          AAX_CLinearTaperDelegate<int32_t, 0>(intMin, intMax),
          AAX_CUnitDisplayDelegateDecorator<int32_t>(AAX_CNumberDisplayDelegate<int32_t, 2, 0>(),
                                                     param->UnitLabel()),
          param->CanAutomate());
      if (!host) return nullptr;
      host->SetNumberOfSteps(kContinuousSteps);
      host->SetType(AAX_eParameterType_Continuous);
      break;
    case kParamDouble:
      host = new (std::nothrow) AAX_CParameter<double>(
          identifier, param->Name(), param->Default(),
          AAX_CIFxTaperDelegate<double>(param->Min(), param->Max(), param->Shape()),
          AAX_CUnitDisplayDelegateDecorator<double>(AAX_CNumberDisplayDelegate<double, 2, 0>(),
                                                    param->UnitLabel()),
          param->CanAutomate());
      if (!host) return nullptr;
      host->SetNumberOfSteps(kContinuousSteps);
      host->SetType(AAX_eParameterType_Continuous);
      break;
    default: break;
  }
  return host;
}

AAX_Result IFxAAX::InitEffect()
{
  char bypassId[eParemeterDefaultMaxIdentifierSize] = {};
  MasterBypassIdentifier(bypassId, eParemeterDefaultMaxIdentifierSize);
  mMasterBypass = new (std::nothrow)
      AAX_CParameter<bool>(bypassId, kMasterBypassName, false, AAX_CBinaryTaperDelegate<bool>(),
                           AAX_CBinaryDisplayDelegate<bool>(kBypassOffText, kBypassOnText), true);
  if (mMasterBypass)
  {
    mMasterBypass->SetNumberOfSteps(kBypassSteps);
    mMasterBypass->SetType(AAX_eParameterType_Discrete);
    // The manager deletes a parameter it cannot keep.
    if (!ParameterManager().AddParameter(mMasterBypass)) mMasterBypass = nullptr;
  }

  for (int32_t i = 0; i < NParams(); ++i)
  {
    auto* identifier = new (std::nothrow) IGrowString(kIdentifierGranularity);
    if (!identifier) continue;
    FormatIntoString(*identifier, kIdentifierMaxLength, "%i", i + 1);
    if (!mParamIdentifiers.Add(identifier))
    {
      delete identifier;
      continue;
    }
    ParameterManager().AddParameter(NewHostParameter(i, identifier->Get()));
  }

  // A fresh instance runs with the values it shows: the defaults, applied as preset 0 applies
  // them (every parameter reported with kChangeFromState), and the host's parameters follow.
  SelectPreset(0);
  for (int32_t i = 0; i < NParams(); ++i)
    if (AAX_IParameter* host = ParameterWithIdentifier(ParamIdentifier(i)))
      host->SetNormalizedValue(GetParam(i)->ToNormalized());

  float rate = 0.0f;
  if (AAX_IController* controller = HostController())
    if (controller->GetSampleRate(&rate) == AAX_SUCCESS && std::isfinite(rate) && rate > 0.0f)
      mSampleRate = static_cast<double>(rate);
  PrepareForProcessing();
  mEffectReady = true;
  return AAX_SUCCESS;
}

AAX_Result IFxAAX::SetParameterFromHost(const char* identifier, double normalized)
{
  return CallAtHostBoundary(AAX_ERROR_PLUGIN_FAILURE, [&]() -> AAX_Result {
    AAX_IParameter* host = ParameterWithIdentifier(identifier);
    if (!host) return AAX_ERROR_INVALID_PARAMETER_ID;
    if (std::isnan(normalized)) return AAX_ERROR_INVALID_ARGUMENT;
    const double x = std::fmin(std::fmax(normalized, 0.0), 1.0);
    host->SetNormalizedValue(x);

    const long long index = IdentifierNumber(identifier) - 1;
    if (index >= 0 && index < NParams())
    {
      const auto paramIdx = static_cast<int32_t>(index);
      double applied = x;
      {
        IFxMutexGuard lock(mMutex);
        IFxParameter* param = GetParam(paramIdx);
        param->SetFromNormalized(x);
        // The plug-in snaps the value to its step (20.18 % becomes 20 %): the editor and the
        // host's parameter show the value the plug-in uses, not the one the host sent, so host
        // and plug-in never disagree (also once the state is saved and restored).
        applied = param->ToNormalized();
        if (IGraphics* editor = GetGUI()) editor->PushParamToControls(paramIdx, applied, true);
        HandleParamChange(paramIdx, kChangeFromHost);
      }
      host->SetNormalizedValue(applied);
    }

    SetPacketDirty(identifier);
    CountStateChange();
    return AAX_SUCCESS;
  });
}

AAX_IEffectParameters* NewEffectParameters()
{
  return CallAtHostBoundary(nullptr, []() -> AAX_IEffectParameters* {
    IFxAAX* plugin = CreatePluginInstance();
    return plugin ? static_cast<AAX_CIFxParameters*>(plugin) : nullptr;
  });
}

/*
 * Builds the effect description a host reads at registration and dispatches its render calls to
 * the instances. DescribeEffects turns the plug-in's IFxAAXEffectInfo into names, components,
 * factory procedures and package data. For each channel pair it fills a set-up that
 * AddProcessingComponent turns into context fields, properties and a process procedure,
 * RenderContextBatch. That procedure later finds the instance through the private data field
 * registered here. Result codes are ORed together, and the effect joins the collection only while
 * the combined result is still a success.
 */
#include "IFx/AAX/IFxAAX_Describe.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "IFx/AAX/AAX_CEffectGUI_IFX.h"
#include "IFx/AAX/AAX_CIFxParameters.h"
#include "IFx/AAX/AAX_SIFxPrivateData.h"
#include "IFx/AAX/IFxAAX.h"
#include "IFx/AAX/IFxAAXRenderContext.h"
#include "platform/aax/AAX_CHostServices.h"
#include "platform/aax/AAX_Errors.h"
#include "platform/aax/AAX_ICollection.h"
#include "platform/aax/AAX_IComponentDescriptor.h"
#include "platform/aax/AAX_IEffectDescriptor.h"
#include "platform/aax/AAX_IPropertyMap.h"
#include "platform/aax/ACFEntryPoints.h"

namespace {

// What every component of a framework plug-in asks for.
constexpr const char* kGlobalMidiName = "GlobalMIDI";
constexpr uint32_t kGlobalMidiMask = 0xFFFF;
constexpr int32_t kInputMidiMask = 1;
constexpr const char* kTransportName = "Transport";
constexpr uint32_t kTransportMask = 0xFFFF;
constexpr int32_t kAuxOutputStemFormat = 1;
constexpr uint32_t kCategory = 0;
// Fields that are placeholders when their node or meters are not wanted.
constexpr int32_t kPlaceholderBytes = 4;

// The check hosts see for a failed description step.
void ReportFailedCheck(int32_t line)
{
  // File name and line come from fixed constants rather than __FILE__ and __LINE__, so editing
  // this file does not change what the host is told.
  AAX_CHostServices::HandleAssertFailure(kIFxAAXDescribeSourceFile, line, "err == AAX_SUCCESS",
                                         AAX_CHostServices::kAssertFlags);
}

// Calls `take` with each line of `text`: the text up to a newline; an empty line or the end of
// the text ends the list.
template <typename Take>
void ForEachLine(const char* text, Take take)
{
  // A null text counts as an empty list.
  const char* p = text ? text : "";
  for (;;)
  {
    const char* newline = std::strchr(p, '\n');
    // Text after the last newline is not taken: "A\nB" yields only "A".
    if (!newline || newline == p) return;
    // The copy supplies the terminating zero and lives only for this call, so `take` must not keep
    // the pointer.
    take(std::string(p, static_cast<size_t>(newline - p)).c_str());
    p = newline + 1;
  }
}

// Reads a decimal number as "%d" does (white space and a sign skipped), saturating. False when
// no digit follows.
bool ReadInt(const char*& p, int32_t* out)
{
  const char* start = p;
  while (std::isspace(static_cast<unsigned char>(*start))) ++start;
  // The sign is skipped only to check that a digit follows; strtoll below starts at the sign and
  // applies it. On failure p stays where it was.
  const char* digits = (*start == '-' || *start == '+') ? start + 1 : start;
  if (!std::isdigit(static_cast<unsigned char>(*digits))) return false;
  char* end = nullptr;
  errno = 0;
  // strtoll saturates at the limits of long long and the clamp narrows that to 32 bits: 3000000000
  // becomes 2147483647.
  const long long v = std::strtoll(start, &end, 10);
  *out = static_cast<int32_t>(std::min<long long>(std::max<long long>(v, INT32_MIN), INT32_MAX));
  p = end;
  return true;
}

// One piece of the channel-I/O text read as "%d-%d"; false unless both numbers are there.
bool ParsePair(const char* piece, int32_t* in, int32_t* out)
{
  const char* p = piece;
  if (!ReadInt(p, in) || *p != '-') return false;
  // Steps over the separator, which ReadInt would otherwise take as a sign: "2-2" would give 2 and
  // -2. Text after the second number is left to the caller, which looks for the next blank itself.
  ++p;
  return ReadInt(p, out);
}

}  // namespace

// The render code reads the channel count back from the low 16 bits of these values, so 0x000C0008
// gives 8 channels there, and kIFxAAXNoStem gives 0.
uint32_t StemFormatForChannels(int32_t channels)
{
  switch (channels)
  {
    case 1: return 0x00000001;  // mono
    case 2: return 0x00010002;  // stereo
    case 3: return 0x00020003;  // LCR
    case 4: return 0x00040004;  // quad
    case 5: return 0x00050005;  // 5.0
    case 6: return 0x00060006;  // 5.1
    case 7: return 0x00080007;  // 7.0
    case 8: return 0x000C0008;  // 7.1
    default: return kIFxAAXNoStem;
  }
}

AAX_Result DescribeEffects(AAX_ICollection* collection)
{
  AAX_IEffectDescriptor* effect = collection ? collection->NewDescriptor() : nullptr;
  if (!effect) return AAX_ERROR_NULL_OBJECT;
  const IFxAAXEffectInfo& info = IFxAAXEffectDescription();
  // Collects the codes by OR, so after several failures it may match no single code; it is only
  // compared with AAX_SUCCESS.
  AAX_Result err = AAX_SUCCESS;

  ForEachLine(info.names, [&](const char* name) {
    err |= effect->AddName(name);
    // Each name serves both the effect and the package; only the effect's result counts towards
    // err.
    collection->AddPackageName(name);
  });
  err |= effect->AddCategory(kCategory);

  // One component per channel pair; a piece that is not a pair takes no type id.
  int32_t pair = 0;
  // A null channelIO becomes an empty text: one pass that parses nothing, finds no blank and ends
  // the loop.
  for (const char* piece = info.channelIO ? info.channelIO : ""; piece;)
  {
    int32_t in = 0, out = 0;
    // The bound keeps `pair` inside the type id table; pairs beyond typeIdPairs get no component.
    if (ParsePair(piece, &in, &out) && pair < info.typeIdPairs)
    {
      in = std::max(in, 1);
      std::printf("***** inputs %d *****\n", in);
      IFxAAXComponentSetup setup;
      setup.globalMidiWanted = false;
      setup.globalMidiName = kGlobalMidiName;
      setup.globalMidiMask = kGlobalMidiMask;
      setup.inputMidiWanted = false;
      setup.inputMidiName = info.inputMidiName;
      setup.inputMidiMask = kInputMidiMask;
      setup.transportWanted = true;
      setup.transportName = kTransportName;
      // Only the formats are filled in: the aux stem and meter counts keep their default of 0, so
      // no aux stem is added and the meter field becomes a placeholder.
      for (int32_t& format : setup.auxOutputStemFormats) format = kAuxOutputStemFormat;
      // The input count was raised to at least 1 above, so "0-2" is described with a mono input
      // (0x00000001) and a stereo output (0x00010002).
      setup.inputStemFormat = StemFormatForChannels(in);
      setup.outputStemFormat = StemFormatForChannels(out);
      setup.property151 = false;
      setup.canBypass = true;
      setup.manufacturerId = info.manufacturerId;
      setup.productId = info.productId;
      setup.nativeTypeId = info.typeIds[pair];
      // The AudioSuite ids follow all the native ones: with 3 pairs, pair 1 takes its native id
      // from index 1 and its AudioSuite id from index 4.
      setup.audioSuiteTypeId = info.typeIds[info.typeIdPairs + pair];
      setup.latency = info.latency;
      ++pair;
      err |= AddProcessingComponent(effect, setup);
      // The accumulated result: every component after a first failure reports again.
      if (err != AAX_SUCCESS) ReportFailedCheck(kIFxAAXComponentCheckLine);
    }
    piece = std::strchr(piece, ' ');
    if (piece) ++piece;
  }

  err |= effect->AddProcPtr(AAX_GenericProc(&NewEffectParameters),
                            AAX_eProcPtrID_Create_EffectParameters);
  err |= effect->AddProcPtr(AAX_GenericProc(&NewEffectGUI), AAX_eProcPtrID_Create_EffectGUI);

  if (err != AAX_SUCCESS)
  {
    ReportFailedCheck(kIFxAAXEffectCheckLine);
  }
  else
  {
    // err is a success here, so assigning instead of ORing loses no earlier failure.
    err = collection->AddEffect(info.effectId, effect);
    if (err != AAX_SUCCESS) ReportFailedCheck(kIFxAAXEffectCheckLine);
  }

  // Manufacturer names and version are set even when the effect failed, and do not affect the
  // returned result.
  ForEachLine(info.manufacturerNames,
              [&](const char* name) { collection->AddManufacturerName(name); });
  collection->SetPackageVersion(info.packageVersion);
  return err;
}

AAX_Result AddProcessingComponent(AAX_IEffectDescriptor* effect, const IFxAAXComponentSetup& setup)
{
  AAX_IComponentDescriptor* component = effect ? effect->NewComponentDescriptor() : nullptr;
  if (!component) return AAX_ERROR_NULL_OBJECT;
  AAX_Result err = AAX_SUCCESS;

  // Each optional field is registered either way, as a node or as a small placeholder block, so
  // its index is described in every component.
  if (setup.globalMidiWanted)
    err |= component->AddMIDINode(kIFxAAXFieldGlobalMidi, AAX_eMIDINodeType_Global,
                                  setup.globalMidiName, setup.globalMidiMask);
  else
    err |= component->AddPrivateData(kIFxAAXFieldGlobalMidi, kPlaceholderBytes, 0);
  if (setup.inputMidiWanted)
    err |= component->AddMIDINode(kIFxAAXFieldInputMidi, AAX_eMIDINodeType_LocalInput,
                                  setup.inputMidiName, static_cast<uint32_t>(setup.inputMidiMask));
  else
    err |= component->AddPrivateData(kIFxAAXFieldInputMidi, kPlaceholderBytes, 0);
  // RenderBlock reads this field as a MIDI node without asking which kind was registered, so
  // components it renders need transportWanted.
  if (setup.transportWanted)
    err |= component->AddMIDINode(kIFxAAXFieldTransport, AAX_eMIDINodeType_Transport,
                                  kTransportName, kTransportMask);
  else
    err |= component->AddPrivateData(kIFxAAXFieldTransport, kPlaceholderBytes, 0);

  err |= component->AddAudioIn(kIFxAAXFieldAudioIn);
  err |= component->AddAudioOut(kIFxAAXFieldAudioOut);
  err |= component->AddAudioBufferLength(kIFxAAXFieldBufferLength);

  if (setup.meterCount > 0)
    err |= component->AddMeters(kIFxAAXFieldMeters, setup.meterIds, setup.meterCount);
  else
    err |= component->AddPrivateData(kIFxAAXFieldMeters, kPlaceholderBytes, 0);

  // Keeps the loop inside the fixed arrays: a count of 20 becomes 16, a negative one 0.
  const int32_t auxStems =
      std::min(std::max(setup.auxOutputStemCount, 0), IFxAAXComponentSetup::kMaxAuxOutputStems);
  for (int32_t i = 0; i < auxStems; ++i)
    err |= component->AddAuxOutputStem(0, static_cast<uint32_t>(setup.auxOutputStemFormats[i]),
                                       setup.auxOutputStemNames[i]);

  err |= component->AddPrivateData(kIFxAAXFieldPrivateData,
                                   static_cast<int32_t>(sizeof(AAX_SIFxPrivateData)), 0);

  AAX_IPropertyMap* properties = component->NewPropertyMap();
  // The component is not added to the effect in this case; the OR keeps earlier failures in the
  // result.
  if (!properties) return err | AAX_ERROR_NULL_OBJECT;
  if (setup.property151) properties->AddProperty(AAX_eProperty_151, 1);
  // The latency known at description time; a running instance reports changes through
  // IFxAAX::ChangeLatency.
  err |= properties->AddProperty(AAX_eProperty_LatencyContribution, setup.latency);
  err |= properties->AddProperty(AAX_eProperty_InputStemFormat,
                                 static_cast<AAX_CPropertyValue>(setup.inputStemFormat));
  err |= properties->AddProperty(AAX_eProperty_OutputStemFormat,
                                 static_cast<AAX_CPropertyValue>(setup.outputStemFormat));
  err |= properties->AddProperty(AAX_eProperty_CanBypass, setup.canBypass ? 1 : 0);
  err |= properties->AddProperty(AAX_eProperty_ManufacturerID,
                                 static_cast<AAX_CPropertyValue>(setup.manufacturerId));
  err |= properties->AddProperty(AAX_eProperty_ProductID,
                                 static_cast<AAX_CPropertyValue>(setup.productId));
  err |= properties->AddProperty(AAX_eProperty_PlugInID_Native,
                                 static_cast<AAX_CPropertyValue>(setup.nativeTypeId));
  // Without an AudioSuite id the property is left out altogether, not set to the none value.
  if (setup.audioSuiteTypeId != AAX_cTypeID_None)
    err |= properties->AddProperty(AAX_eProperty_PlugInID_AudioSuite,
                                   static_cast<AAX_CPropertyValue>(setup.audioSuiteTypeId));

  // The property map is passed along with the procedure, so it is filled before this call; the
  // finished component is handed to the effect last.
  err |= component->AddProcessProc_Native(&RenderContextBatch, properties, 0, 0, 0);
  err |= effect->AddComponent(component);
  return err;
}

void RenderContextBatch(void* const* first, void* const* end)
{
  if (!first || !end) return;
  for (void* const* p = first; p < end; ++p)
  {
    auto* context = static_cast<IFxAAXRenderContext*>(*p);
    AAX_SIFxPrivateData* data = context ? context->PrivateData() : nullptr;
    // A skipped context keeps its output buffers untouched, since silencing them needs the
    // instance's controller.
    if (data && data->mInstance) data->mInstance->RenderAudioBlock(context);
  }
}

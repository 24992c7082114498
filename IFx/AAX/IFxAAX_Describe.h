#pragma once

// The effect description of an AAX module: what a host learns when it registers the module
// (ACFRegisterPlugin -> DescribeEffects, declared in platform/aax/ACFEntryPoints.h), and the
// native process procedure that finds each instance in its render context.
//
// The effect is the plug-in's: its texts and ids come from the plug-in's IFxAAXEffectInfo, the
// same the plug-in class passes to its framework base, compiled in.

#include <cstdint>

#include "platform/aax/AAX.h"

class AAX_IEffectDescriptor;

// What the plug-in tells its AAX description (defined by the plug-in, IFxAAXEffectDescription).
struct IFxAAXEffectInfo
{
  const char* names;              // effect names, each ending in a newline
  const char* channelIO;          // channel pairs "in-out" separated by blanks, as IFxBase takes
  const char* effectId;           // the effect's identifier
  const char* manufacturerNames;  // manufacturer names, each ending in a newline
  const char* inputMidiName;      // the name of the input MIDI node
  AAX_CTypeID manufacturerId;
  AAX_CTypeID productId;
  // The type ids: typeIdPairs native ids, one per channel pair in pair order, then as many
  // AudioSuite ids in the same order (AAX_cTypeID_None for a component without one).
  const AAX_CTypeID* typeIds;
  int32_t typeIdPairs;
  uint32_t packageVersion;  // the plug-in's version
  int32_t latency;          // samples
};

// Defined by the plug-in.
const IFxAAXEffectInfo& IFxAAXEffectDescription();

// The set-up of one processing component, filled by DescribeEffects per channel pair.
struct IFxAAXComponentSetup
{
  static constexpr int32_t kMaxAuxOutputStems = 16;

  bool globalMidiWanted = false;
  const char* globalMidiName = nullptr;
  uint32_t globalMidiMask = 0;
  bool inputMidiWanted = false;
  const char* inputMidiName = nullptr;
  int32_t inputMidiMask = 0;
  bool transportWanted = false;
  const char* transportName = nullptr;
  int32_t meterCount = 0;
  const uint32_t* meterIds = nullptr;
  int32_t auxOutputStemCount = 0;
  const char* auxOutputStemNames[kMaxAuxOutputStems] = {};
  int32_t auxOutputStemFormats[kMaxAuxOutputStems] = {};
  uint32_t inputStemFormat = 0;
  uint32_t outputStemFormat = 0;
  bool property151 = false;
  bool canBypass = false;
  AAX_CTypeID manufacturerId = 0;
  AAX_CTypeID productId = 0;
  AAX_CTypeID nativeTypeId = 0;
  AAX_CTypeID audioSuiteTypeId = 0;
  int32_t latency = 0;
};

// The failed checks of the description as hosts' logs show them.
constexpr const char* kIFxAAXDescribeSourceFile = "IFxAAX_Describe.cpp";
constexpr int32_t kIFxAAXComponentCheckLine = 141;
constexpr int32_t kIFxAAXEffectCheckLine = 161;

// [set-up, not processing] Describes one processing component into the effect: its render
// context fields, properties and process procedure. The bitwise OR of the steps' result codes.
AAX_Result AddProcessingComponent(AAX_IEffectDescriptor* effect, const IFxAAXComponentSetup& setup);

// The AAX stem format of a channel count: stem index in the high 16 bits, channels in the low
// 16; 0xFF9C0000 (no stem) for a count without one.
uint32_t StemFormatForChannels(int32_t channels);
constexpr uint32_t kIFxAAXNoStem = 0xFF9C0000;

// [audio thread] The native process procedure of every component: renders the instance of each
// context in [first, end), in order; a context without its private data or instance is skipped.
void RenderContextBatch(void* const* first, void* const* end);

// The binary interface our VST3 layer relies on: struct sizes and offsets as hosts lay them out,
// result codes per platform, and the per-platform byte order of interface ids. A mismatch here
// would only show as a crash or a refused load in a host.
#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivstcontextmenu.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

// Basic types.
static_assert(sizeof(TBool) == 1, "TBool is one byte, not C++ bool");
static_assert(sizeof(char16) == 2 && sizeof(TChar) == 2, "VST3 text is UTF-16");
static_assert(sizeof(String128) == 256, "String128 is 128 UTF-16 units");
static_assert(sizeof(TUID) == 16, "class and interface ids are 16 bytes");
static_assert(sizeof(tresult) == 4 && sizeof(ParamID) == 4 && sizeof(ParamValue) == 8, "");
static_assert(sizeof(SpeakerArrangement) == 8 && sizeof(TSamples) == 8, "");

// Structs that cross the module boundary (x86-64, natural alignment).
static_assert(sizeof(PFactoryInfo) == 452, "");
static_assert(sizeof(PClassInfo) == 116, "");
static_assert(sizeof(PClassInfo2) == 440, "");
static_assert(sizeof(PClassInfoW) == 696, "");
static_assert(sizeof(BusInfo) == 276, "");
static_assert(sizeof(RoutingInfo) == 12, "");
static_assert(sizeof(ProcessSetup) == 24, "");
static_assert(sizeof(AudioBusBuffers) == 24, "");
static_assert(sizeof(ProcessData) == 80, "");
static_assert(sizeof(ProcessContext) == 112, "");
static_assert(sizeof(ParameterInfo) == 792, "");
static_assert(sizeof(UnitInfo) == 268, "");
static_assert(sizeof(ProgramListInfo) == 264, "");
static_assert(sizeof(ViewRect) == 16, "");
static_assert(sizeof(IContextMenuItem) == 264, "");
static_assert(sizeof(Event) == 48, "");

// A few offsets where padding would move fields.
static_assert(offsetof(PClassInfo2, classFlags) == 116, "PClassInfo2 extends PClassInfo");
static_assert(offsetof(PClassInfoW, name) == 52, "");
static_assert(offsetof(BusInfo, name) == 12 && offsetof(BusInfo, busType) == 268, "");
static_assert(offsetof(ProcessSetup, sampleRate) == 16, "");
static_assert(offsetof(AudioBusBuffers, silenceFlags) == 8, "");
static_assert(offsetof(AudioBusBuffers, channelBuffers32) == 16, "");
static_assert(offsetof(ProcessData, numSamples) == 8 && offsetof(ProcessData, inputs) == 24, "");
static_assert(offsetof(ProcessData, processContext) == 72, "");
static_assert(offsetof(ProcessContext, tempo) == 72, "");
static_assert(offsetof(ParameterInfo, defaultNormalizedValue) == 776, "");
static_assert(offsetof(ParameterInfo, unitId) == 784 && offsetof(ParameterInfo, flags) == 788, "");

// Result codes: COM values on Windows only, small numbers elsewhere.
#if SMTG_OS_WINDOWS
static_assert(kNoInterface == static_cast<tresult>(0x80004002L), "");
static_assert(kInvalidArgument == static_cast<tresult>(0x80070057L), "");
static_assert(kNotImplemented == static_cast<tresult>(0x80004001L), "");
static_assert(kInternalError == static_cast<tresult>(0x80004005L), "");
static_assert(kNotInitialized == static_cast<tresult>(0x8000FFFFL), "");
static_assert(kOutOfMemory == static_cast<tresult>(0x8007000EL), "");
#else
static_assert(kNoInterface == -1 && kInvalidArgument == 2 && kNotImplemented == 3, "");
static_assert(kInternalError == 4 && kNotInitialized == 5 && kOutOfMemory == 6, "");
#endif
static_assert(kResultOk == 0 && kResultTrue == kResultOk && kResultFalse == 1, "");

namespace {

// Interface ids are kept as four numbers; their bytes follow the platform's convention
// (COM GUID order on Windows, plain big-endian words elsewhere).
struct IdCase
{
  const char* name;
  const FUID& id;
  unsigned char windowsBytes[16];
  unsigned char otherBytes[16];
};

const IdCase kIdCases[] = {
    {"FUnknown (= COM IUnknown)",
     FUnknown::iid,
     {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46},
     {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46}},
    {"IComponent",
     IComponent::iid,
     {0x31, 0xFF, 0x31, 0xE8, 0xD5, 0xF2, 0x01, 0x43, 0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69, 0x78,
      0x02},
     {0xE8, 0x31, 0xFF, 0x31, 0xF2, 0xD5, 0x43, 0x01, 0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69, 0x78,
      0x02}},
    {"IPlugView",
     IPlugView::iid,
     {0x07, 0x25, 0xC3, 0x5B, 0x60, 0xD0, 0xEA, 0x49, 0xA6, 0x15, 0x1B, 0x52, 0x2B, 0x75, 0x5B,
      0x29},
     {0x5B, 0xC3, 0x25, 0x07, 0xD0, 0x60, 0x49, 0xEA, 0xA6, 0x15, 0x1B, 0x52, 0x2B, 0x75, 0x5B,
      0x29}},
};

TEST(Vst3Abi, InterfaceIdBytesFollowThePlatformConvention)
{
  for (const IdCase& c : kIdCases)
  {
    SCOPED_TRACE(c.name);
#if SMTG_OS_WINDOWS
    const unsigned char* expected = c.windowsBytes;
#else
    const unsigned char* expected = c.otherBytes;
#endif
    EXPECT_EQ(memcmp(c.id.toTUID(), expected, 16), 0);
  }
}

}  // namespace

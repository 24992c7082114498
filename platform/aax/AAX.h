#pragma once

// Our own AAX layer: the few AAX SDK operations the AAX binding relies on, under the names the
// binding uses, plus what our AAX test host needs to drive it. Avid's SDK is neither available
// here nor ours to copy, so nothing of this layer is taken from it and nothing is binary
// compatible with it: a build for Pro Tools needs Avid's SDK (and signing) instead.
//
// Formats and values the binding leaves open are this layer's own choices, written down where
// they are defined:
//   - every interface that crosses the module boundary is an abstract C++ class (both sides are
//     built by the same compiler), every record a plain struct with its layout checked by
//     static_assert;
//   - the module exports the ACF entry points of ACFEntryPoints.h with C linkage;
//   - creation and processing procedures are plain function pointers recorded by the host;
//   - texts are zero-terminated 8-bit texts, identifiers at most 31 characters.

#include <cstdint>

// A result code: 0 is success, the errors are negative (AAX_Errors.h).
using AAX_Result = int32_t;
// A four-character code as a 32-bit number, first character in the most significant byte.
using AAX_CTypeID = uint32_t;
// Index of a field of a component's render context.
using AAX_CFieldIndex = int32_t;
// Property ids and values of a component's property map.
using AAX_CPropertyID = int32_t;
using AAX_CPropertyValue = int32_t;
// Id of a procedure registered with an effect (AAX_eProcPtrID_*).
using AAX_CProcPtrID = int32_t;

// The procedure ids of the two creation procedures.
enum AAX_EProcPtrID : AAX_CProcPtrID
{
  AAX_eProcPtrID_Create_EffectParameters = 0,  // AAX_CCreateEffectParametersProc
  AAX_eProcPtrID_Create_EffectGUI = 1,         // AAX_CCreateEffectGUIProc
};

// Parameter types: discrete (switches, choices) or continuous.
enum AAX_EParameterType : int32_t
{
  AAX_eParameterType_Discrete = 0,
  AAX_eParameterType_Continuous = 1,
};

// Node types of a component's MIDI nodes: input, global and transport.
enum AAX_EMIDINodeType : int32_t
{
  AAX_eMIDINodeType_LocalInput = 0,
  AAX_eMIDINodeType_Global = 2,
  AAX_eMIDINodeType_Transport = 3,
};

// Properties of a processing component's property map.
enum AAX_EProperty : AAX_CPropertyID
{
  AAX_eProperty_ManufacturerID = 11,
  AAX_eProperty_ProductID = 12,
  AAX_eProperty_PlugInID_Native = 13,
  AAX_eProperty_PlugInID_AudioSuite = 14,
  AAX_eProperty_InputStemFormat = 51,
  AAX_eProperty_OutputStemFormat = 52,
  AAX_eProperty_LatencyContribution = 56,
  AAX_eProperty_CanBypass = 60,
  AAX_eProperty_151 = 151,  // a flag this layer passes on without meaning
};

// The AudioSuite type id of a component that has none ('none').
constexpr AAX_CTypeID AAX_cTypeID_None = 0x6E6F6E65;

// Identifiers hold at most 31 characters and a terminating zero. (The name is the one the
// parameter class's identifier check reports.)
constexpr int32_t eParemeterDefaultMaxIdentifierSize = 32;

// A view size or position: vertical first, then horizontal, in window pixels.
struct AAX_Point
{
  float vert = 0.0f;
  float horz = 0.0f;
};
static_assert(sizeof(AAX_Point) == 8, "two floats, vertical first");

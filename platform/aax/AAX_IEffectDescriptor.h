#pragma once

#include "platform/aax/AAX.h"

class AAX_IComponentDescriptor;
class AAX_IEffectGUI;
class AAX_IEffectParameters;

// A procedure as the effect descriptor records it. The host turns it back into the type of its
// procedure id (AAX_EProcPtrID) before calling it.
using AAX_CGenericProc = void (*)();
// Creation procedures: a new object holding one reference for the caller, or null.
using AAX_CCreateEffectParametersProc = AAX_IEffectParameters* (*)();
using AAX_CCreateEffectGUIProc = AAX_IEffectGUI* (*)();

// Describes one effect: names, category, creation procedures and processing components.
// Implemented by the host, which owns it.
class AAX_IEffectDescriptor
{
public:
  virtual ~AAX_IEffectDescriptor() = default;

  // [set-up, not processing] Each returns AAX_SUCCESS or an error code.
  virtual AAX_Result AddName(const char* name) = 0;
  virtual AAX_Result AddCategory(uint32_t category) = 0;
  virtual AAX_Result AddProcPtr(AAX_CGenericProc proc, AAX_CProcPtrID id) = 0;
  // A new component descriptor owned by the host (null when none can be made).
  virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
  virtual AAX_Result AddComponent(AAX_IComponentDescriptor* component) = 0;
};

// A creation procedure in the form the descriptor records.
template <typename Proc>
AAX_CGenericProc AAX_GenericProc(Proc proc)
{
  return reinterpret_cast<AAX_CGenericProc>(proc);
}

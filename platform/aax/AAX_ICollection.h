#pragma once

#include "platform/aax/AAX.h"

class AAX_IEffectDescriptor;

// The host's collection of the effects a module describes at registration (ACFRegisterPlugin).
// Implemented by the host, which owns the descriptors it hands out.
class AAX_ICollection
{
public:
  virtual ~AAX_ICollection() = default;

  // [set-up, not processing] A new effect descriptor, or null.
  virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
  // Adds the described effect under its identifier; AAX_SUCCESS or an error code.
  virtual AAX_Result AddEffect(const char* effectId, AAX_IEffectDescriptor* descriptor) = 0;
  virtual AAX_Result AddManufacturerName(const char* name) = 0;
  virtual AAX_Result AddPackageName(const char* name) = 0;
  virtual AAX_Result SetPackageVersion(uint32_t version) = 0;
};

#pragma once

#include "platform/aax/AAX.h"

// A processing component's properties (ids and int32 values), made by the component
// descriptor. Implemented by the host, which owns it.
class AAX_IPropertyMap
{
public:
  virtual ~AAX_IPropertyMap() = default;

  // [set-up, not processing] Adds or replaces a property.
  virtual AAX_Result AddProperty(AAX_CPropertyID id, AAX_CPropertyValue value) = 0;
};

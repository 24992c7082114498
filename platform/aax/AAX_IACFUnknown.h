#pragma once

#include <cstdint>

// The reference counting of every object the host holds (effect parameters, editor container).
// An object starts with one reference, owned by whoever created it; the last Release deletes it.
class AAX_IACFUnknown
{
public:
  // [any thread] The new count.
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

protected:
  virtual ~AAX_IACFUnknown() = default;
};

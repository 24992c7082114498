// A 16-byte id received from a host, copied to 8-byte aligned storage.
#pragma once

#include "pluginterfaces/base/funknown.h"

#include <cstring>

namespace Steinberg {

// Hosts pass class and interface ids as pointers to 16 raw bytes at any address, while the
// SDK's id comparison (FUnknownPrivate::iidEqual) reads them as two 64-bit words; comparing a
// copy keeps that read aligned. The caller has checked the pointer for null.
struct AlignedTuid
{
  alignas(8) TUID bytes;

  explicit AlignedTuid(const char* id) { memcpy(bytes, id, sizeof(TUID)); }
};

}  // namespace Steinberg

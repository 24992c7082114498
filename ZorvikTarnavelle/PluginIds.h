#pragma once

#include <cstdint>

// The plug-in's four-character ids, as hosts store them in projects (the VST3 class id ends with
// them, the AAX description names them).

// A four-character code as a 32-bit number, first character in the most significant byte.
constexpr uint32_t FourCharCode(const char (&c)[5])
{
  return (uint32_t(uint8_t(c[0])) << 24) | (uint32_t(uint8_t(c[1])) << 16) |
         (uint32_t(uint8_t(c[2])) << 8) | uint32_t(uint8_t(c[3]));
}

constexpr uint32_t kZorvikMfrId = FourCharCode("Zvqk");     // manufacturer
constexpr uint32_t kZorvikPluginId = FourCharCode("Zvtl");  // plug-in

static_assert(kZorvikMfrId == 0x5A76716B && kZorvikPluginId == 0x5A76746C, "stored by hosts");

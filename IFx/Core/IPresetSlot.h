#pragma once

#include <cstdint>

#include "IFx/Core/IFixedText.h"
#include "IFx/Core/IStateChunk.h"

// Size of a preset name field: 255 characters and a terminating zero.
constexpr int32_t kPresetNameSize = 256;

// One preset: a name and a state in the build's saved-state layout. A slot starts uninitialised,
// named "empty", with an empty state, and becomes initialised when it receives a state.
struct IPresetSlot
{
  IPresetSlot() { CopyFixedText(mName, "empty"); }

  IPresetSlot(const IPresetSlot&) = delete;
  IPresetSlot& operator=(const IPresetSlot&) = delete;

  bool mInitialized = false;
  char mName[kPresetNameSize] = {};
  IStateChunk mChunk;
};

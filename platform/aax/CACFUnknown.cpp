/*
 * Keeps one atomic count per object and another across the whole module.
 */
#include "platform/aax/CACFUnknown.h"

namespace {
std::atomic<int32_t> gLiveObjects{0};
}  // namespace

CACFUnknown::CACFUnknown() { ++gLiveObjects; }

CACFUnknown::~CACFUnknown() { --gLiveObjects; }

uint32_t CACFUnknown::InternalAddRef() { return ++mRefCount; }

uint32_t CACFUnknown::InternalRelease()
{
  // Held in a local because mRefCount no longer exists after the delete.
  const uint32_t count = --mRefCount;
  if (count == 0) delete this;
  return count;
}

int32_t CACFUnknown::LiveObjects() { return gLiveObjects; }

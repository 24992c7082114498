#pragma once

#include <atomic>
#include <cstdint>

// The reference-counting part of the layer's objects: a count starting at 1, and a virtual
// destructor through which the last release deletes the whole object. It also counts the
// module's living objects for ACFCanUnloadNow.
class CACFUnknown
{
public:
  CACFUnknown();
  virtual ~CACFUnknown();
  CACFUnknown(const CACFUnknown&) = delete;
  CACFUnknown& operator=(const CACFUnknown&) = delete;

  // [any thread] The new count; the release that reaches 0 deletes the object.
  uint32_t InternalAddRef();
  uint32_t InternalRelease();

  // [any thread] Objects of the module alive now.
  static int32_t LiveObjects();

private:
  std::atomic<uint32_t> mRefCount{1};
};

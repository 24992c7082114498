#pragma once
// Reference counting for COM-style objects the host owns (host context, component handler,
// streams, parameter queues). The host keeps these alive itself, so release never deletes;
// the count only shows whether a plug-in gave back every reference it took.

#include <atomic>
#include <cstdint>

namespace vst3host {

class HostRefCount
{
public:
  // [any thread]
  std::uint32_t add() { return static_cast<std::uint32_t>(++refs_ + 1); }
  std::uint32_t remove()
  {
    const int v = --refs_;
    return v > -1 ? static_cast<std::uint32_t>(v + 1) : 0u;
  }
  // References taken and not yet given back (negative after an over-release).
  int outstanding() const { return refs_.load(); }

private:
  std::atomic<int> refs_{0};  // the host's own reference is implicit
};

}  // namespace vst3host

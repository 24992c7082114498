#pragma once
// A growable in-memory IBStream, behaving like the memory streams real hosts hand to getState
// and setState: seeking before the start lands on the start, seeking past the end is allowed
// (a later write fills the gap with zeros), reading at or past the end delivers 0 bytes and
// succeeds.

#include <cstdint>
#include <utility>
#include <vector>

#include "pluginterfaces/base/ibstream.h"
#include "tools/vst3host/HostRefCount.h"

namespace vst3host {

class MemoryStream final : public Steinberg::IBStream, public Steinberg::ISizeableStream
{
public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;
  virtual ~MemoryStream() = default;

  // [UI thread] Contents and position, for the host itself.
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::int64_t position() const { return position_; }
  void rewind() { position_ = 0; }
  int outstandingReferences() const { return refs_.outstanding(); }

  // FUnknown
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override { return refs_.add(); }
  Steinberg::uint32 PLUGIN_API release() override { return refs_.remove(); }

  // IBStream [any thread] One at a time.
  Steinberg::tresult PLUGIN_API read(void* buffer, Steinberg::int32 numBytes,
                                     Steinberg::int32* numBytesRead) override;
  Steinberg::tresult PLUGIN_API write(void* buffer, Steinberg::int32 numBytes,
                                      Steinberg::int32* numBytesWritten) override;
  Steinberg::tresult PLUGIN_API seek(Steinberg::int64 pos, Steinberg::int32 mode,
                                     Steinberg::int64* result) override;
  Steinberg::tresult PLUGIN_API tell(Steinberg::int64* pos) override;

  // ISizeableStream
  Steinberg::tresult PLUGIN_API getStreamSize(Steinberg::int64& size) override;
  Steinberg::tresult PLUGIN_API setStreamSize(Steinberg::int64 size) override;

private:
  std::vector<std::uint8_t> bytes_;
  std::int64_t position_ = 0;
  HostRefCount refs_;
};

}  // namespace vst3host

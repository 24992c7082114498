#pragma once

#include <atomic>
#include <cstdint>
#include <deque>

class AAX_IParameter;

// The parameters of one instance, in the order they were added, each with its packet flag (set
// when the host updated the parameter; the flag is the whole of this layer's packet
// bookkeeping). Owns the parameters and deletes them with itself.
class AAX_CParameterManager
{
public:
  AAX_CParameterManager() = default;
  ~AAX_CParameterManager();
  AAX_CParameterManager(const AAX_CParameterManager&) = delete;
  AAX_CParameterManager& operator=(const AAX_CParameterManager&) = delete;

  // [set-up, not processing] Takes ownership of `parameter`. Null is ignored; a parameter whose
  // identifier is already present (or that cannot be stored) is deleted at once. Returns the
  // parameter when it was added, else null.
  AAX_IParameter* AddParameter(AAX_IParameter* parameter);

  // [any thread] Null for an identifier not present (and for null).
  AAX_IParameter* GetParameterByID(const char* identifier) const;
  int32_t NumParameters() const { return static_cast<int32_t>(mEntries.size()); }
  // Null outside [0, NumParameters()).
  AAX_IParameter* GetParameter(int32_t index) const;

  // [any thread] The packet flag of a parameter; setting it for an unknown identifier does
  // nothing. The host sets it from its update thread while others read it: one atomic store or
  // load.
  void SetPacketDirty(const char* identifier);
  bool IsPacketDirty(const char* identifier) const;

private:
  struct Entry
  {
    explicit Entry(AAX_IParameter* p) : parameter(p) {}
    AAX_IParameter* parameter;
    std::atomic<bool> packetDirty{false};
  };
  int32_t IndexOf(const char* identifier) const;

  // A deque: entries never move once added (their flags are atomics).
  std::deque<Entry> mEntries;
};

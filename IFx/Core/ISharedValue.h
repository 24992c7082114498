#pragma once

#include <atomic>

// A single value that the host's audio thread writes (host automation pushed to the controls
// under the plug-in lock) while the UI thread reads and writes it without that lock. Every read
// and write is one atomic load or store, so there is no data race; a compound update (+=) is a
// load followed by a store, which is what the UI thread's own edits need (the audio thread only
// stores whole values).
template <class T>
class ISharedValue
{
public:
  constexpr ISharedValue(T v = T()) : mValue(v) {}
  ISharedValue(const ISharedValue& other) : mValue(other.Get()) {}
  ISharedValue& operator=(const ISharedValue& other)
  {
    Set(other.Get());
    return *this;
  }

  T Get() const { return mValue.load(std::memory_order_acquire); }
  void Set(T v) { mValue.store(v, std::memory_order_release); }

  operator T() const { return Get(); }
  ISharedValue& operator=(T v)
  {
    Set(v);
    return *this;
  }
  ISharedValue& operator+=(T v)
  {
    Set(Get() + v);
    return *this;
  }
  ISharedValue& operator-=(T v)
  {
    Set(Get() - v);
    return *this;
  }

private:
  std::atomic<T> mValue;
};

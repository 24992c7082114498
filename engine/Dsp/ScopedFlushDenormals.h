#pragma once

#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__) || defined(_M_IX86)
#include <xmmintrin.h>
#define ZT_HAS_MXCSR 1
#else
#define ZT_HAS_MXCSR 0
#endif

namespace Dsp {

// Flush-to-zero and denormals-are-zero on the calling thread for the lifetime of the object:
// an SSE result that would be subnormal becomes zero, and a subnormal operand counts as zero, so
// no instruction takes the processor's slow path for subnormal numbers (tens to hundreds of
// cycles each on many processors). Results that are normal numbers keep their bits.
//
// The thread's whole control and status word (MXCSR) is saved on construction and put back on
// destruction, so the caller's floating-point state is untouched: its own flush settings, its
// rounding mode and the exception flags it had, not those raised meanwhile. Every x86-64
// processor has both bits. On other processors this does nothing.
//
// The bindings hold one for the whole of each process or render call. [audio thread]
class ScopedFlushDenormals
{
public:
  static constexpr unsigned kFlushToZero = 0x8000;       // MXCSR bit 15 (FTZ)
  static constexpr unsigned kDenormalsAreZero = 0x0040;  // MXCSR bit 6 (DAZ)

#if ZT_HAS_MXCSR
  ScopedFlushDenormals() : mSaved(_mm_getcsr())
  {
    _mm_setcsr(mSaved | kFlushToZero | kDenormalsAreZero);
  }
  ~ScopedFlushDenormals() { _mm_setcsr(mSaved); }
#else
  ScopedFlushDenormals() = default;
  ~ScopedFlushDenormals() = default;
#endif

  ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
  ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;

private:
#if ZT_HAS_MXCSR
  unsigned mSaved;
#endif
};

// The opposite, for the lifetime of the object: flush-to-zero and denormals-are-zero off on the
// calling thread, whatever the caller (or the host) set, so that subnormal numbers pass through
// conversions with their bits. Saves and restores MXCSR as ScopedFlushDenormals does; with
// `keep` false it changes nothing.
//
// The bindings hold one around the bypass road, which copies the host's samples unchanged
// (through the 32-bit widening and narrowing too). [audio thread]
class ScopedKeepDenormals
{
public:
#if ZT_HAS_MXCSR
  explicit ScopedKeepDenormals(bool keep = true) : mSaved(keep ? _mm_getcsr() : 0u), mKeep(keep)
  {
    if (mKeep)
      _mm_setcsr(mSaved &
                 ~(ScopedFlushDenormals::kFlushToZero | ScopedFlushDenormals::kDenormalsAreZero));
  }
  ~ScopedKeepDenormals()
  {
    if (mKeep) _mm_setcsr(mSaved);
  }
#else
  explicit ScopedKeepDenormals(bool /*keep*/ = true) {}
  ~ScopedKeepDenormals() = default;
#endif

  ScopedKeepDenormals(const ScopedKeepDenormals&) = delete;
  ScopedKeepDenormals& operator=(const ScopedKeepDenormals&) = delete;

private:
#if ZT_HAS_MXCSR
  unsigned mSaved;
  bool mKeep;
#endif
};

}  // namespace Dsp

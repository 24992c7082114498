#pragma once

#include <complex>

namespace Dsp {

// A list of complex points held elsewhere (in a LayoutSpace). A point at infinity is stored
// as (+inf, 0).
struct ComplexList
{
  int mCapacity = 0;
  std::complex<double>* mPoints = nullptr;
  int mCount = 0;
};

// The points of a list that are really there: mCount clamped to [0, mCapacity], 0 without
// storage.
inline int UsableCount(const ComplexList& list)
{
  if (list.mPoints == nullptr || list.mCount <= 0)
  {
    return 0;
  }
  return list.mCount < list.mCapacity ? list.mCount : list.mCapacity;
}

// Poles and zeros of a filter plus the frequency at which it is normalised to a gain.
// mNormalW is in radians per sample for a digital layout (radians per second for an analog
// prototype). Used as a virtual base; not copyable since the list pointers point into the
// owning object.
class Layout
{
public:
  Layout() = default;
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;

  ComplexList* mPoles = nullptr;
  ComplexList* mZeros = nullptr;
  double mNormalW = 0.0;
  double mNormalGain = 0.0;

protected:
  ~Layout() = default;
};

// In-object storage for up to MaxPoints poles and as many zeros, zeroed at construction.
template <int MaxPoints>
class LayoutSpace : public virtual Layout
{
public:
  static_assert(MaxPoints >= 1, "a layout holds at least one point");

  LayoutSpace()
  {
    mPoleList.mCapacity = MaxPoints;
    mPoleList.mPoints = mPolePoints;
    mZeroList.mCapacity = MaxPoints;
    mZeroList.mPoints = mZeroPoints;
    mPoles = &mPoleList;
    mZeros = &mZeroList;
  }

  ComplexList mPoleList;
  ComplexList mZeroList;
  std::complex<double> mPolePoints[MaxPoints] = {};
  std::complex<double> mZeroPoints[MaxPoints] = {};

protected:
  ~LayoutSpace() = default;
};

}  // namespace Dsp

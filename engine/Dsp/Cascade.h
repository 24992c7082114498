#pragma once

#include <complex>

namespace Dsp {

class Layout;

// A cascade of second-order stages. Each stage realises
//   H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 - a1 z^-1 - a2 z^-2),
// i.e. a1 and a2 are stored with the sign with which they are added in the recursion.
//
// Cascade is a virtual base: a storage class (CascadeSpace) and a processing class
// (CascadeFilter) share one stage array in every filter object. It has no virtual
// operations and owns no storage itself; objects are not copyable because mStages points
// into the owning object.
class Cascade
{
public:
  struct Coefficients
  {
    double a1;
    double a2;
    double b0;
    double b1;
    double b2;
  };

  // One stage: the design set written by the set-ups, then the current set that only the
  // two-channel Direct Form II loop reads and moves towards the design set.
  struct Stage
  {
    Coefficients design;
    Coefficients current;
  };

  Cascade() = default;
  Cascade(const Cascade&) = delete;
  Cascade& operator=(const Cascade&) = delete;

  // [audio thread] Design set of every stage in use = identity (a1 = a2 = 0, b0 = 1,
  // b1 = b2 = 0). The current sets are not touched.
  void SetPassThrough();

  // [audio thread] Fills the stages from a digital pole/zero layout, normalised so that
  // |H(layout.mNormalW)| = layout.mNormalGain. Never uses more than mMaxStages stages;
  // poles/zeros that find no free stage are ignored.
  void Realize(const Layout& layout);

  // Multiplies one digital zero into the stages. `placed` counts the stages filled from the
  // end so far (in/out). Conjugate partners (negative imaginary part) are skipped.
  void PlaceZero(const std::complex<double>& zero, int& placed);

  // [any thread] Complex response of the cascade at w radians per sample; (1, 0) with no
  // stages.
  std::complex<double> ComplexResponse(double w) const;

  // [any thread] Stages in use.
  int GetStageCount() const { return mStageCount; }

  // [audio thread] Uses the first n stages. Refused (false, mStageCount unchanged) when n is
  // negative or above the capacity, so no loop or set-up ever reaches past the stage array.
  bool SetStageCount(int n)
  {
    if (n < 0 || n > mMaxStages)
    {
      return false;
    }
    mStageCount = n;
    return true;
  }

  // [any thread] The stage array (capacity mMaxStages).
  Stage* GetStages() { return mStages; }

  // [audio thread] Stores the five values into the design set of the first stage as given: no
  // negation, no normalisation (a1 and a2 in the added form above). Nothing without storage.
  void SetStage(double a1, double a2, double b0, double b1, double b2)
  {
    if (mStages == nullptr || mMaxStages < 1)
    {
      return;
    }
    mStages[0].design = Coefficients{a1, a2, b0, b1, b2};
  }

  // [any thread] This object as its cascade.
  Cascade* GetCascade() { return this; }

  int mStageCount = 0;       // stages in use, 0 ... mMaxStages
  int mMaxStages = 0;        // capacity of mStages
  Stage* mStages = nullptr;  // stage array inside the owning object

protected:
  ~Cascade() = default;

  // The stages the loops and set-ups may touch: mStageCount clamped to [0, mMaxStages].
  int UsableStageCount() const
  {
    return mStageCount < 0 ? 0 : (mStageCount > mMaxStages ? mMaxStages : mStageCount);
  }
};

// In-object stage storage for an n-pole design: (n + 1) / 2 stages (CascadeSpace<1> holds
// the single stage of a Biquad). Everything is zeroed at construction.
template <int MaxPoles>
class CascadeSpace : public virtual Cascade
{
public:
  static constexpr int kMaxStages = (MaxPoles + 1) / 2;
  static_assert(kMaxStages >= 1, "a cascade holds at least one stage");

  CascadeSpace()
  {
    mMaxStages = kMaxStages;
    mStages = mStageArray;
  }

  Stage mStageArray[kMaxStages] = {};

protected:
  ~CascadeSpace() = default;
};

}  // namespace Dsp

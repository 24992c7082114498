#pragma once

#include "engine/Dsp/Cascade.h"
#include "engine/Dsp/CascadeFilter.h"
#include "engine/Dsp/DesignSpec.h"
#include "engine/Dsp/Layout.h"

namespace Dsp {

// A filter designed from poles and zeros: its digital layout (virtual base Layout) is
// realised into its cascade (virtual base Cascade) and processed by the CascadeFilter loops.
class PoleFilter : public CascadeFilter, public virtual Layout
{
public:
  // Prototype design, transform and realisation in one call.
  virtual void Design(const DesignSpec& args) = 0;

protected:
  PoleFilter() = default;
  ~PoleFilter() = default;
};

// Storage of a pole filter, all inside the object: the digital layout (Poles points), the
// cascade ((Poles + 1) / 2 stages), the analog prototype layout (mAnalog), the transform's
// working state (mTransform) and the history of Channels channels, all zeroed. mStageCount
// stays 0 until the first realisation.
template <class PrototypeKind, class TransformKind, int Poles, int Channels>
class PoleFilterSpace : public PoleFilter, public LayoutSpace<Poles>, public CascadeSpace<Poles>
{
public:
  static_assert(Channels >= 1, "a filter has at least one channel");

  // The analog prototype with its own layout of the pole count.
  class PrototypeSpace : public PrototypeKind, public LayoutSpace<Poles>
  {
  };

  PoleFilterSpace()
  {
    this->mNumChannels = Channels;
    this->mState = mStateArray;
    this->mStateCapacity = kStateRecords;
  }

  PrototypeSpace mAnalog;
  TransformKind mTransform;

  static constexpr int kStateRecords = Channels * CascadeSpace<Poles>::kMaxStages;
  CascadeFilter::StageState mStateArray[kStateRecords] = {};

protected:
  ~PoleFilterSpace() = default;
};

}  // namespace Dsp

#pragma once

#include "engine/Dsp/Cascade.h"
#include "engine/Dsp/CascadeFilter.h"
#include "engine/Dsp/Double2.h"

namespace Dsp {

// The Direct Form I history of one stage for both channels of a stereo pair in SSE2 lanes
// (lane 0 left, lane 1 right), so that the pair runs through one stage as one vector. Each lane
// sees exactly the operations of DirectForm1Step in the same order: the same bits.
struct StereoStageState
{
  Double2 x1;
  Double2 x2;
  Double2 y1;
  Double2 y2;

  static StereoStageState Load(const CascadeFilter::StageState& left,
                               const CascadeFilter::StageState& right)
  {
    return {Double2(left.x1, right.x1), Double2(left.x2, right.x2), Double2(left.y1, right.y1),
            Double2(left.y2, right.y2)};
  }

  void Store(CascadeFilter::StageState& left, CascadeFilter::StageState& right) const
  {
    left = {x1.Lane0(), x2.Lane0(), y1.Lane0(), y2.Lane0()};
    right = {x1.Lane1(), x2.Lane1(), y1.Lane1(), y2.Lane1()};
  }
};

// One stage's coefficients with each value in both lanes: a loop then multiplies straight from
// memory (SSE2 has no broadcast load) and keeps the histories in registers.
struct alignas(16) StereoCoefficients
{
  Double2 a1;
  Double2 a2;
  Double2 b0;
  Double2 b1;
  Double2 b2;

  static StereoCoefficients Of(const Cascade::Coefficients& c)
  {
    return {Double2(c.a1), Double2(c.a2), Double2(c.b0), Double2(c.b1), Double2(c.b2)};
  }

  // The two sets whose coefficients are lane 0 and lane 1 of a1..b2 (two designs made at once).
  static void OfLanes(Double2 a1, Double2 a2, Double2 b0, Double2 b1, Double2 b2,
                      StereoCoefficients& first, StereoCoefficients& second)
  {
    auto lane0 = [](Double2 v) { return Double2(_mm_unpacklo_pd(v.v, v.v)); };
    auto lane1 = [](Double2 v) { return Double2(_mm_unpackhi_pd(v.v, v.v)); };
    first = {lane0(a1), lane0(a2), lane0(b0), lane0(b1), lane0(b2)};
    second = {lane1(a1), lane1(a2), lane1(b0), lane1(b1), lane1(b2)};
  }

  Cascade::Coefficients Set() const
  {
    return {a1.Lane0(), a2.Lane0(), b0.Lane0(), b1.Lane0(), b2.Lane0()};
  }
};

// [audio thread] DirectForm1Step for both channels at once.
inline Double2 DirectForm1Step(const StereoCoefficients& c, StereoStageState& s, Double2 x)
{
  return DirectForm1StepOf(c, s, x);
}

}  // namespace Dsp

#include "engine/Dsp/Cascade.h"

#include <cmath>

#include "engine/Dsp/Layout.h"
#include "engine/Dsp/ExactMath.h"

namespace Dsp {

namespace {

// Below this magnitude of the imaginary part a pole or zero counts as real.
constexpr double kRealTolerance = 1e-6;

void SetIdentity(Cascade::Coefficients& c)
{
  c.a1 = 0.0;
  c.a2 = 0.0;
  c.b0 = 1.0;
  c.b1 = 0.0;
  c.b2 = 0.0;
}

int ListCount(const ComplexList* list) { return list == nullptr ? 0 : UsableCount(*list); }

}  // namespace

void Cascade::SetPassThrough()
{
  const int count = UsableStageCount();
  for (int i = 0; i < count; ++i)
  {
    SetIdentity(mStages[i].design);
  }
}

void Cascade::Realize(const Layout& layout)
{
  const int poleCount = ListCount(layout.mPoles);
  const int zeroCount = ListCount(layout.mZeros);

  // One stage per conjugate pair (or pair of real points), never more than the storage.
  int stages = (poleCount + 1) / 2;
  const int zeroStages = (zeroCount + 1) / 2;
  if (zeroStages > stages)
  {
    stages = zeroStages;
  }
  if (stages > mMaxStages)
  {
    stages = mMaxStages;
  }
  mStageCount = stages;
  for (int i = 0; i < mStageCount; ++i)
  {
    SetIdentity(mStages[i].design);
  }
  if (mStageCount == 0)
  {
    return;
  }

  // Poles: upper-half poles fill the stages from the last towards the first; real poles
  // are multiplied into stage 0 and move out once it is second order.
  int filled = 0;
  for (int i = 0; i < poleCount; ++i)
  {
    const std::complex<double> pole = layout.mPoles->mPoints[i];
    const double re = pole.real();
    const double im = pole.imag();
    const int target = mStageCount - filled - 1;
    if (std::fabs(im) < kRealTolerance)
    {
      Coefficients& first = mStages[0].design;
      const double a1 = first.a1;
      first.a1 = a1 + re;
      first.a2 = -a1 * re;
      if (first.a2 != 0.0 && target > 0)
      {
        Coefficients& dest = mStages[target].design;
        dest.a1 = first.a1;
        dest.a2 = first.a2;
        first.a1 = 0.0;
        first.a2 = 0.0;
        ++filled;
      }
    }
    else if (im > 0.0)
    {
      if (target < 0)
      {
        continue;  // more upper-half poles than stages: no room, ignore
      }
      Coefficients& dest = mStages[target].design;
      dest.a1 = 2.0 * re;
      dest.a2 = -(re * re + im * im);
      ++filled;
    }
    // Negative imaginary part: the conjugate partner, already accounted for.
  }

  int placed = 0;
  for (int i = 0; i < zeroCount; ++i)
  {
    PlaceZero(layout.mZeros->mPoints[i], placed);
  }

  // Normalise the gain at the layout's normal frequency through stage 0.
  const std::complex<double> response = ComplexResponse(layout.mNormalW);
  const double scale = layout.mNormalGain / Hypot(response.real(), response.imag());
  Coefficients& first = mStages[0].design;
  first.b0 = first.b0 * scale;
  first.b1 = first.b1 * scale;
  first.b2 = first.b2 * scale;
}

void Cascade::PlaceZero(const std::complex<double>& zero, int& placed)
{
  if (mStageCount <= 0 || mStageCount > mMaxStages)
  {
    return;
  }
  const double re = zero.real();
  const double im = zero.imag();
  const int target = mStageCount - placed - 1;
  if (std::fabs(im) < kRealTolerance)
  {
    // Multiply (-re + z^-1) into stage 0's numerator.
    Coefficients& first = mStages[0].design;
    const double b0 = first.b0;
    const double b1 = first.b1;
    first.b0 = b0 * -re;
    first.b1 = b0 * 1.0 + b1 * -re;
    first.b2 = b1 * 1.0;
    if (first.b2 != 0.0 && target > 0)
    {
      Coefficients& dest = mStages[target].design;
      dest.b0 = first.b0;
      dest.b1 = first.b1;
      dest.b2 = first.b2;
      first.b0 = 1.0;
      first.b1 = 0.0;
      first.b2 = 0.0;
      ++placed;
    }
  }
  else if (im > 0.0)
  {
    if (target < 0)
    {
      return;  // no room left: ignore
    }
    Coefficients& dest = mStages[target].design;
    dest.b0 = re * re + im * im;
    dest.b1 = -2.0 * re;
    dest.b2 = 1.0;
    ++placed;
  }
}

std::complex<double> Cascade::ComplexResponse(double w) const
{
  const std::complex<double> z1(Cos(-w), Sin(-w));
  const std::complex<double> z2(Cos(-2.0 * w), Sin(-2.0 * w));
  std::complex<double> numerator(1.0, 0.0);
  std::complex<double> denominator(1.0, 0.0);
  const int count = UsableStageCount();
  for (int i = 0; i < count; ++i)
  {
    const Coefficients& c = mStages[i].design;
    numerator = numerator * (c.b0 + c.b1 * z1 + c.b2 * z2);
    denominator = denominator * (1.0 - c.a1 * z1 - c.a2 * z2);
  }
  return numerator / denominator;
}

}  // namespace Dsp

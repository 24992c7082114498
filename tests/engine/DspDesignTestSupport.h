#pragma once

// Helpers of the further filter-design tests: filters made from any prototype and transform,
// and comparison of pole or zero sets that come in different orders.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "engine/Dsp/Design.h"
#include "engine/Dsp/Layout.h"

namespace dsp_test {

// A two-channel filter of any prototype and low-pass, high-pass or band-pass transform,
// designed through the library's three steps.
template <class PrototypeKind, class TransformKind, int Poles>
class DesignedFilter final : public Dsp::PoleFilterSpace<PrototypeKind, TransformKind, Poles, 2>
{
public:
  void Design(const Dsp::DesignSpec& args) override { Dsp::DesignPoleFilter(*this, args); }
};

// A point set as the reference gives it: (re, im) pairs.
inline std::vector<std::complex<double>> Points(const double (*pairs)[2], int count)
{
  std::vector<std::complex<double>> points;
  for (int i = 0; i < count; ++i)
  {
    points.emplace_back(pairs[i][0], pairs[i][1]);
  }
  return points;
}

inline std::vector<std::complex<double>> Points(const Dsp::ComplexList& list)
{
  return std::vector<std::complex<double>>(list.mPoints, list.mPoints + list.mCount);
}

// Largest distance from a point of one set to the nearest point of the other, both ways,
// relative to max(1, |point|): 0 for equal sets in any order (repeated points included).
inline double SetDistance(const std::vector<std::complex<double>>& a,
                          const std::vector<std::complex<double>>& b)
{
  auto oneWay = [](const std::vector<std::complex<double>>& from,
                   const std::vector<std::complex<double>>& to) {
    double worst = 0.0;
    for (const auto& p : from)
    {
      double nearest = INFINITY;
      for (const auto& q : to)
      {
        nearest = std::fmin(nearest, std::abs(p - q));
      }
      worst = std::fmax(worst, nearest / std::fmax(1.0, std::abs(p)));
    }
    return worst;
  };
  if (a.size() != b.size())
  {
    return INFINITY;
  }
  return std::fmax(oneWay(a, b), oneWay(b, a));
}

}  // namespace dsp_test

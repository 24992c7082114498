#pragma once

// Resource ids of every test image the editor suites load. The image cache keeps one image per
// id for the whole process, and one test executable runs all the suites, so two suites that
// used one id would see each other's image when run together.

#include <cstddef>
#include <cstdint>

// Editor object suite.
constexpr int32_t kBackgroundId = 7101;
constexpr int32_t kMissingBackgroundId = 7102;

// Drawing suite.
constexpr int32_t kStripId = 7201;
constexpr int32_t kSharedId = 7202;
constexpr int32_t kMissingId = 7203;
constexpr int32_t kGarbageId = 7204;
constexpr int32_t kNamedId = 7205;
constexpr int32_t kRescaleId = 7206;
constexpr int32_t kBlendId = 7207;
constexpr int32_t kPositionsId = 7208;
constexpr int32_t kWhiteId = 7209;
constexpr int32_t kRescaleFramesId = 7210;

// Suites on the editor fixture (controls, input).
constexpr int32_t kBlendBackgroundId = 7301;
constexpr int32_t kLayoutBackgroundId = 7302;
constexpr int32_t kInputBackgroundId = 7303;

// Resize manager suite.
constexpr int32_t kResizeLogImageId = 7501;
constexpr int32_t kResizeSharedImageId = 7502;

// macOS editor object suite.
constexpr int32_t kMacBundleImageId = 7401;
constexpr int32_t kMacMissingImageId = 7402;
constexpr int32_t kMacDamagedImageId = 7403;

namespace test_image_ids {
constexpr int32_t kAll[] = {
    kBackgroundId,      kMissingBackgroundId, kStripId,           kSharedId,
    kMissingId,         kGarbageId,           kNamedId,           kRescaleId,
    kBlendId,           kPositionsId,         kWhiteId,           kRescaleFramesId,
    kBlendBackgroundId, kLayoutBackgroundId,  kInputBackgroundId, kMacBundleImageId,
    kMacMissingImageId, kMacDamagedImageId,   kResizeLogImageId,  kResizeSharedImageId};

constexpr bool AllDistinct()
{
  const std::size_t n = sizeof(kAll) / sizeof(kAll[0]);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      if (kAll[i] == kAll[j]) return false;
  return true;
}
static_assert(AllDistinct(), "every test image needs an id of its own");
}  // namespace test_image_ids

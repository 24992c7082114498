// What a host echoes to the controller changes nothing that is heard. Hosts play automation into
// the processor's parameter queues and also hand each value to the controller with
// setParamNormalized, from their UI thread and later than the audio (in an offline bounce, much
// later). That call only stores the value, for getParamNormalized and the saved state: the sound
// follows the queues. Through the built bundle, as a DAW plays a track.
//
// Built for the native bundle (and so, in the Windows build, for the Windows DLL under Wine) and
// with ZT_ZORVIK_MAC_BUNDLE for the macOS deliverable built against GNUstep.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "tools/vst3host/ParameterChanges.h"
#include "tools/vst3host/PluginInstance.h"
#include "tools/vst3host/Renderer.h"
#include "tests/tools/HostTestSupport.h"

using namespace Steinberg;
using namespace hostkit;
using namespace vst3host;
using vst3host::testing::BundleHostTest;
using vst3host::testing::noise;
using vst3host::testing::StereoBlocks64;

namespace {

const std::string kBundle = ZT_ZORVIK_BUNDLE;

constexpr Vst::ParamID kCutoff = 0, kFilterType = 2, kCutoffLfoSync = 8, kCutoffLfoAmount = 10,
                       kSaturation = 18;
constexpr std::int32_t kBlock = 512;
constexpr int kBlocks = 40;
constexpr double kSampleRate = 48000.0;

// A stored value snaps to its parameter's step (whole hertz for the cutoff), so the controller
// shows it within about 3e-5 near the ramp's values; those lie 0.06 apart.
constexpr double kReadBackTolerance = 1e-4;

// One queue point: parameter, value, block and offset in it.
struct Point
{
  Vst::ParamID id;
  double value;
  int block;
  std::int32_t offset;
};

// The song's automation, as the processor's queues carry it: a cutoff ramp from 0.2 to 0.8 over
// blocks 4 to 14, the filter type to "Band stop" and back to "Low pass", saturation off and on
// again, the cutoff LFO synced to "4th" and back to "No Sync" (with an LFO depth that is heard).
std::vector<Point> Automation()
{
  std::vector<Point> points = {
      {kCutoffLfoAmount, 0.5, 0, 0},     {kFilterType, 1.0, 2, 100}, {kSaturation, 0.0, 3, 7},
      {kCutoffLfoSync, 4.0 / 7, 4, 300}, {kFilterType, 0.0, 8, 0},   {kCutoffLfoSync, 0.0, 10, 5},
      {kSaturation, 1.0, 12, 511},
  };
  for (int block = 4; block <= 14; ++block)
    points.push_back({kCutoff, 0.2 + 0.06 * (block - 4), block, (block * 37) % kBlock});
  return points;
}

// Plays `in` (stereo) block by block in 64 bits at 120 BPM with the transport running, as a DAW
// plays a track: each block carries the automation points that fall into it, and
// `afterBlock(block)` runs after the block, where a host's UI thread works on the controller.
AudioData Play(PluginInstance& instance, const AudioData& in, const std::vector<Point>& points,
               const std::function<void(int)>& afterBlock)
{
  std::string error;
  AudioData out;
  out.sampleRate = in.sampleRate;
  out.channels.assign(2, std::vector<double>(static_cast<std::size_t>(in.frames())));
  EXPECT_TRUE(instance.setMainChannels(2, error)) << error;
  EXPECT_TRUE(instance.setupProcessing(in.sampleRate, kBlock, Vst::kSample64, error)) << error;
  EXPECT_TRUE(instance.setActive(true, error)) << error;
  EXPECT_TRUE(instance.setProcessing(true, error)) << error;

  ParameterChanges changes(8, 4);
  StereoBlocks64 blocks(kBlock, &changes);
  Transport song;
  song.playing = true;
  for (std::int64_t pos = 0, block = 0; pos < in.frames(); pos += kBlock, ++block)
  {
    const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(kBlock, in.frames() - pos));
    for (std::size_t c = 0; c < 2; ++c)
      std::copy_n(in.channels[c].begin() + pos, n, blocks.in[c].begin());
    changes.clear();
    for (const Point& p : points)
    {
      int32 index = 0;
      if (p.block != block) continue;
      if (auto* queue = changes.addParameterData(p.id, index))
        queue->addPoint(p.offset, p.value, index);
    }
    Vst::ProcessContext context = makeProcessContext(song, in.sampleRate, pos);
    blocks.data.processContext = &context;
    blocks.data.numSamples = n;
    EXPECT_EQ(instance.process(blocks.data), kResultOk);
    for (std::size_t c = 0; c < 2; ++c)
      std::copy_n(blocks.out[c].begin(), n, out.channels[c].begin() + pos);
    afterBlock(static_cast<int>(block));
  }
  EXPECT_TRUE(instance.setProcessing(false, error)) << error;
  EXPECT_TRUE(instance.setActive(false, error)) << error;
  return out;
}

class ZorvikEcho : public BundleHostTest
{
protected:
  ZorvikEcho() : BundleHostTest(kBundle) {}
};

// Late echoes of every kind of parameter (a continuous value, a choice, a switch, an LFO sync
// choice), during the automation, after it and equal to the current value, leave the output
// bit-identical to the same song played without them; the controller shows each echo.
TEST_F(ZorvikEcho, LateEchoesToTheControllerChangeNothingThatIsHeard)
{
  struct Echo
  {
    Vst::ParamID id;
    double value;
    int afterBlock;
  };
  struct Case
  {
    const char* name;
    std::vector<Echo> echoes;
  };
  std::vector<Echo> rampEchoes;  // each ramp point echoed three blocks late, during the ramp
  for (int block = 4; block <= 11; ++block)
    rampEchoes.push_back({kCutoff, 0.2 + 0.06 * (block - 4), block + 3});
  const Case kCases[] = {
      {"continuous value, during the ramp", rampEchoes},
      {"continuous value after the ramp: its first point", {{kCutoff, 0.2, 20}}},
      {"choice after its automation: \"Band stop\"", {{kFilterType, 1.0, 20}}},
      {"choice during its automation", {{kFilterType, 1.0, 9}}},
      {"switch: saturation off", {{kSaturation, 0.0, 16}}},
      {"LFO sync: \"4th\" after \"No Sync\"", {{kCutoffLfoSync, 4.0 / 7, 14}}},
      {"LFO sync: \"No Sync\" while synced", {{kCutoffLfoSync, 0.0, 6}}},
      {"equal to the current values",
       {{kCutoff, 0.8, 20}, {kFilterType, 0.0, 20}, {kSaturation, 1.0, 20}}},
      {"a first point and a type together after the end",
       {{kCutoff, 0.2, 25}, {kFilterType, 1.0, 25}, {kCutoffLfoSync, 1.0, 25}}},
  };

  const AudioData in = noise(kBlocks * kBlock, 2, 31, kSampleRate);
  const std::vector<Point> automation = Automation();
  auto plain = create();
  ASSERT_NE(plain, nullptr);
  const AudioData reference = Play(*plain, in, automation, [](int) {});
  plain.reset();

  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    auto echoed = create();
    ASSERT_NE(echoed, nullptr);
    const AudioData out = Play(*echoed, in, automation, [&](int block) {
      for (const Echo& e : c.echoes)
      {
        if (e.afterBlock != block) continue;
        EXPECT_TRUE(echoed->setParamNormalized(e.id, e.value));
        // Stored: what the controller shows (and a save would write).
        EXPECT_NEAR(echoed->getParamNormalized(e.id), e.value, kReadBackTolerance);
      }
    });
    ASSERT_EQ(out.channels.size(), reference.channels.size());
    for (std::size_t ch = 0; ch < out.channels.size(); ++ch)
    {
      const auto& a = out.channels[ch];
      const auto& b = reference.channels[ch];
      const auto differs = std::mismatch(a.begin(), a.end(), b.begin(), [](double x, double y) {
        return std::memcmp(&x, &y, sizeof(double)) == 0;
      });
      EXPECT_TRUE(differs.first == a.end())
          << "channel " << ch << " differs from sample " << (differs.first - a.begin())
          << " (block " << (differs.first - a.begin()) / kBlock << ")";
    }
  }
}

}  // namespace

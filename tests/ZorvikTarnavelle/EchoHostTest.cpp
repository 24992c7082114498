// What a host echoes to the controller is never heard. Hosts play automation into the
// processor's parameter queues and also hand each value to the controller with
// setParamNormalized, from their UI thread and later than the audio (in an offline bounce, much
// later). That call only stores the value, for getParamNormalized and the saved state: the sound
// follows the queues, also when another parameter changes later and when the host activates
// the plug-in again (and sets it up anew). Through the built bundle, as a DAW plays a track.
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

constexpr Vst::ParamID kCutoff = 0, kResonance = 1, kFilterType = 2, kCutoffLfoFreq = 7,
                       kCutoffLfoSync = 8, kCutoffLfoAmount = 10, kResonanceLfoFreq = 14,
                       kResonanceLfoSync = 15, kResonanceLfoAmount = 17, kSaturation = 18;
constexpr std::int32_t kBlock = 512;
constexpr int kBlocks = 64;
constexpr double kSampleRate = 48000.0;
// Where a host action interrupts the song (before this block), and the new set-up's rate.
constexpr int kInterruptedBefore = 48;
constexpr double kNewSampleRate = 44100.0;

// Normalised values of choices: sync choice k of 8, filter type k of 4.
constexpr double Sync(int k) { return k / 7.0; }
constexpr double Type(int k) { return k / 3.0; }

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

// The song's automation, as the processor's queues carry it. Both LFOs modulate at a depth that
// is heard. The first half: a cutoff ramp from 0.2 to 0.8 over blocks 4 to 14, the filter type
// to "Band stop" and back to "Low pass", saturation off and on again, the cutoff LFO synced to
// "4th" and back to "No Sync". Then every few blocks another parameter: the resonance, the free
// cutoff LFO's rate gliding from 1 to 10 Hz, "High pass", the free resonance LFO's rate gliding
// to 6 Hz, the cutoff, the resonance LFO synced to "8th", and so on to the end.
std::vector<Point> Automation()
{
  std::vector<Point> points = {
      {kCutoffLfoAmount, 0.5, 0, 0},
      {kResonanceLfoAmount, 0.5, 0, 0},
      {kResonance, 0.3, 0, 0},
      {kFilterType, Type(3), 2, 100},
      {kSaturation, 0.0, 3, 7},
      {kCutoffLfoSync, Sync(4), 4, 300},
      {kFilterType, Type(0), 8, 0},
      {kCutoffLfoSync, Sync(0), 10, 5},
      {kSaturation, 1.0, 12, 511},
      {kResonance, 0.6, 20, 64},
      {kCutoffLfoFreq, 1.0, 24, 200},
      {kFilterType, Type(1), 26, 33},
      {kResonanceLfoFreq, 5.0 / 9, 30, 90},
      {kCutoff, 0.5, 36, 12},
      {kResonanceLfoSync, Sync(2), 40, 400},
      {kResonance, 0.45, 44, 0},
      {kCutoff, 0.35, 52, 250},
      {kResonance, 0.2, 56, 3},
      {kCutoffLfoAmount, 0.3, 60, 128},
  };
  for (int block = 4; block <= 14; ++block)
    points.push_back({kCutoff, 0.2 + 0.06 * (block - 4), block, (block * 37) % kBlock});
  return points;
}

// What the host does to the instance between two blocks of the song, besides the automation.
enum class HostAction
{
  kNone,
  kReactivate,  // setActive(false), setActive(true), as hosts do on a stop or a locate
  kSetUpAgain   // the same, set up in between at another sample rate and a larger block size
};

// Plays `in` (stereo) block by block in 64 bits at 120 BPM with the transport running, as a DAW
// plays a track: each block carries the automation points that fall into it, `afterBlock(block)`
// runs after the block, where a host's UI thread works on the controller, and `action` is taken
// before block kInterruptedBefore.
AudioData Play(PluginInstance& instance, const AudioData& in, const std::vector<Point>& points,
               HostAction action, const std::function<void(int)>& afterBlock)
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
  double rate = in.sampleRate;
  for (std::int64_t pos = 0, block = 0; pos < in.frames(); pos += kBlock, ++block)
  {
    if (block == kInterruptedBefore && action != HostAction::kNone)
    {
      EXPECT_TRUE(instance.setProcessing(false, error)) << error;
      EXPECT_TRUE(instance.setActive(false, error)) << error;
      if (action == HostAction::kSetUpAgain)
      {
        rate = kNewSampleRate;
        EXPECT_TRUE(instance.setupProcessing(rate, 2 * kBlock, Vst::kSample64, error)) << error;
      }
      EXPECT_TRUE(instance.setActive(true, error)) << error;
      EXPECT_TRUE(instance.setProcessing(true, error)) << error;
    }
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
    Vst::ProcessContext context = makeProcessContext(song, rate, pos);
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

// Late echoes of every kind of parameter (a continuous value, a choice, a switch, each LFO's
// sync choice), during the automation, after it and equal to the current value, leave the output
// bit-identical to the same song played without them: in the blocks after the echo, when other
// parameters are automated later, and after the host activates the plug-in again, also at a new
// sample rate and block size. The controller shows each echo.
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
      {"cutoff, during the ramp", rampEchoes},
      {"cutoff after the ramp: its first point; resonance automated later", {{kCutoff, 0.2, 16}}},
      {"filter type \"Band stop\" after \"High pass\"; cutoff automated later",
       {{kFilterType, Type(3), 28}}},
      {"filter type during its automation", {{kFilterType, Type(3), 9}}},
      {"switch: saturation off", {{kSaturation, 0.0, 16}}},
      {"cutoff LFO sync \"4th\" while the free LFO's rate glides", {{kCutoffLfoSync, Sync(4), 24}}},
      {"cutoff LFO sync \"No Sync\" while synced", {{kCutoffLfoSync, Sync(0), 6}}},
      {"resonance LFO sync \"1 bar\" while the free LFO's rate glides",
       {{kResonanceLfoSync, Sync(7), 30}}},
      {"resonance LFO sync \"No Sync\" while synced", {{kResonanceLfoSync, Sync(0), 42}}},
      {"equal to the current values",
       {{kCutoff, 0.8, 20}, {kFilterType, Type(0), 20}, {kSaturation, 1.0, 20}}},
      {"a first point, a type and a sync choice together",
       {{kCutoff, 0.2, 25}, {kFilterType, Type(3), 25}, {kCutoffLfoSync, Sync(7), 25}}},
  };
  struct Action
  {
    const char* name;
    HostAction action;
  };
  const Action kActions[] = {{"played through", HostAction::kNone},
                             {"activated again", HostAction::kReactivate},
                             {"set up again at 44.1 kHz", HostAction::kSetUpAgain}};

  const AudioData in = noise(kBlocks * kBlock, 2, 31, kSampleRate);
  const std::vector<Point> automation = Automation();
  for (const Action& a : kActions)
  {
    SCOPED_TRACE(a.name);
    auto plain = create();
    ASSERT_NE(plain, nullptr);
    const AudioData reference = Play(*plain, in, automation, a.action, [](int) {});
    plain.reset();

    for (const Case& c : kCases)
    {
      SCOPED_TRACE(c.name);
      auto echoed = create();
      ASSERT_NE(echoed, nullptr);
      const AudioData out = Play(*echoed, in, automation, a.action, [&](int block) {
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
        const auto& x = out.channels[ch];
        const auto& y = reference.channels[ch];
        const auto differs = std::mismatch(x.begin(), x.end(), y.begin(), [](double u, double v) {
          return std::memcmp(&u, &v, sizeof(double)) == 0;
        });
        EXPECT_TRUE(differs.first == x.end())
            << "channel " << ch << " differs from sample " << (differs.first - x.begin())
            << " (block " << (differs.first - x.begin()) / kBlock << ")";
      }
    }
  }
}

}  // namespace

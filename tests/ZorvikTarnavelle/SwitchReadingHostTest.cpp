// Switches and choices between their steps through the built bundle (natively the Linux bundle,
// in the Windows preset the Windows bundle under Wine): set by host automation or held by a
// restored state, each one sounds exactly as its integer part does, and the host's text names
// that step. "Analog saturation" and "Analog hiss" at 0.3 to 0.9 read "off" but sounded on, and
// an LFO sync value between "No Sync" and "16th" ran free while its rate knob no longer reached
// it. The editor's frames are checked on the Windows bundle's editor (SwitchEditorHostTest.cpp).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SwitchTable.h"
#include "tests/tools/HostTestSupport.h"
#include "tools/vst3host/PluginInstance.h"
#include "tools/vst3host/Renderer.h"

using namespace vst3host;
using hostkit::AudioData;
using namespace switch_table;

namespace {

constexpr uint32_t kCutoff = 0, kResonance = 1, kCutoffLfoFreq = 7, kCutoffLfoAmount = 10,
                   kResonanceLfoFreq = 14, kResonanceLfoAmount = 17;
constexpr std::int64_t kFrames = 16384;
constexpr std::uint32_t kSeed = 404;

class SwitchReadingHost : public vst3host::testing::BundleHostTest
{
protected:
  SwitchReadingHost() : BundleHostTest(ZT_ZORVIK_BUNDLE) {}

  // Every switch and choice is heard: both LFOs and the resonance at half depth, loud noise
  // through the saturation, and the LFOs' rate knobs moved half way through (a synced LFO does
  // not hear them, a free one does).
  RenderSettings Song(const std::vector<ParamSetting>& settings) const
  {
    RenderSettings s;
    s.use64 = true;
    s.initial = {
        {kCutoff, 0.3}, {kResonance, 0.5}, {kCutoffLfoAmount, 0.5}, {kResonanceLfoAmount, 0.5}};
    s.initial.insert(s.initial.end(), settings.begin(), settings.end());
    s.automation = {{kCutoffLfoFreq, kFrames / 2, 0.5}, {kResonanceLfoFreq, kFrames / 2, 0.5}};
    return s;
  }

  // The song with one parameter set by the host in the first block; the host's text of it after.
  std::vector<std::vector<double>> Automated(uint32_t id, double x, std::string& text)
  {
    auto instance = create();
    if (!instance) return {};
    const AudioData out = renderOrFail(*instance, Song({{id, x}}), in);
    text = instance->paramText(id, instance->getParamNormalized(id));
    return out.channels;
  }

  // The song from a saved project whose state holds `stored` for one parameter.
  std::vector<std::vector<double>> Restored(uint32_t id, double stored, std::string& text)
  {
    auto instance = create();
    if (!instance) return {};
    std::vector<std::uint8_t> state;
    std::string error;
    EXPECT_TRUE(instance->getState(state, error)) << error;
    std::memcpy(state.data() + 4 + 8 * id, &stored, sizeof stored);  // behind the count
    EXPECT_TRUE(instance->setState(state, error)) << error;
    const AudioData out = renderOrFail(*instance, Song({}), in);
    text = instance->paramText(id, instance->getParamNormalized(id));
    return out.channels;
  }

  const AudioData in = vst3host::testing::noise(kFrames, 2, kSeed);
};

TEST_F(SwitchReadingHost, SoundAndTextTakeTheIntegerPartBetweenSteps)
{
  for (const SwitchParam& p : kSwitchParams)
  {
    SCOPED_TRACE(::testing::Message() << p.name << ", noise seed " << kSeed);
    // Each step as the host sets it and as a project holds it.
    std::vector<std::vector<std::vector<double>>> automated, restored;
    for (int32_t k = 0; k < p.count; ++k)
    {
      std::string text;
      automated.push_back(Automated(p.id, Step(p, k), text));
      EXPECT_EQ(text, p.texts[k]);
      restored.push_back(Restored(p.id, k, text));
      EXPECT_EQ(text, p.texts[k]);
      if (k > 0)
      {
        EXPECT_NE(automated[k], automated[k - 1]) << "step " << k << " is heard";
      }
    }
    for (int32_t k = 0; k + 1 < p.count; ++k)
    {
      for (const double share : kBetweenSteps)
      {
        SCOPED_TRACE(::testing::Message() << "at " << k + share);
        std::string text;
        EXPECT_TRUE(Automated(p.id, Between(p, k, share), text) == automated[k]);
        EXPECT_EQ(text, p.texts[k]);
        EXPECT_TRUE(Restored(p.id, k + share, text) == restored[k]);
        EXPECT_EQ(text, p.texts[k]);
      }
    }
  }
}

}  // namespace

// Values sent again through the built bundle (natively the Linux bundle and the macOS bundle
// built against GNUstep, in the Windows preset the Windows DLL under Wine): hosts send a
// parameter's unchanged value in every block, after a locate or when a lane is re-read, echo
// values to the controller and restore a state that holds the same values. None of it may change
// a sample. An LFO sync value sent again used to run the LFO's rate step once more: a free LFO's
// rate glide took an extra smoothing step per repeat, a synced LFO's counter was re-aligned to
// the last block's song position.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RepeatedValuesScenario.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "tests/tools/HostTestSupport.h"
#include "tools/vst3host/ParameterChanges.h"
#include "tools/vst3host/PluginInstance.h"
#include "tools/vst3host/Renderer.h"

using namespace Steinberg;
using namespace repeated_values;

namespace {

constexpr Vst::ParamID kBypassId = 0x62706173;  // 'bpas'
constexpr Vst::ParamID kPresetId = 0x70727374;  // 'prst'

Vst::ParamID IdOf(int32_t param)
{
  if (param == kBypass) return kBypassId;
  if (param == kPreset) return kPresetId;
  return static_cast<Vst::ParamID>(param);
}

// How the host sends the values again.
enum class Way
{
  kQueue,       // in the block's parameter queues, beside the song's own changes
  kController,  // to the controller (setParamNormalized) before the block
  kState        // the instance's own state restored (setState) before the block
};

class RepeatedValuesHost : public vst3host::testing::BundleHostTest
{
protected:
  RepeatedValuesHost() : BundleHostTest(ZT_ZORVIK_BUNDLE) {}

  // The song through a new instance, the current values of `repeated` sent again before or in
  // every block as `way` sends them: the left output, then the right.
  std::vector<double> Play(const std::vector<int32_t>& repeated, Way way)
  {
    std::vector<double> out;
    auto instance = create();
    if (!instance) return out;
    std::string error;
    EXPECT_TRUE(instance->setMainChannels(2, error)) << error;
    EXPECT_TRUE(instance->setupProcessing(kSampleRate, kBlock, Vst::kSample64, error)) << error;
    if (!instance->setActive(true, error) || !instance->setProcessing(true, error))
    {
      ADD_FAILURE() << error;
      return out;
    }
    // The values the host holds: the defaults the controller reports, then the ones it sent
    // (bypass off, preset 0).
    std::vector<double> current(kPreset + 1, 0.0);
    for (int32_t p = 0; p < kParamCount; ++p) current[p] = instance->getParamNormalized(IdOf(p));

    const std::vector<std::vector<double>> in = Input();
    vst3host::ParameterChanges changes(32, 4);
    vst3host::testing::StereoBlocks64 blocks(kBlock, &changes);
    hostkit::Transport transport;
    transport.tempo = kTempo;
    transport.playing = true;

    std::vector<double> left, right;
    for (int block = 0; block < kBlocks; ++block)
    {
      // Echoes and restores carry the values the plug-in has had since the last block.
      if (way == Way::kController)
      {
        for (int32_t p : repeated)
        {
          if (p >= kParamCount) continue;  // the controller stores the twenty only
          EXPECT_TRUE(instance->setParamNormalized(IdOf(p), current[p]));
        }
      }
      if (way == Way::kState && !repeated.empty())
      {
        std::vector<uint8_t> state;
        EXPECT_TRUE(instance->getState(state, error)) << error;
        EXPECT_TRUE(instance->setState(state, error)) << error;
      }

      changes.clear();
      int32 index = 0;
      for (const Change& c : ChangesAt(block))
      {
        current[c.param] = c.value;
        if (auto* q = changes.addParameterData(IdOf(c.param), index))
          q->addPoint((block + c.param) % kBlock, c.value, index);
      }
      if (way == Way::kQueue)
      {
        // The value as the host holds it now: a parameter the song changes in this block gets
        // its new value once more.
        for (int32_t p : repeated)
        {
          Vst::IParamValueQueue* q = changes.addParameterData(IdOf(p), index);
          if (!q)
          {
            ADD_FAILURE() << "no queue for " << Name(p);
            return out;
          }
          const int32 offset = RepeatOffset(block, p);
          if (RepeatTwice(block, p)) q->addPoint(offset / 2, current[p], index);
          q->addPoint(offset, current[p], index);
        }
      }

      for (int32 i = 0; i < kBlock; ++i)
      {
        blocks.in[0][i] = in[0][block * kBlock + i];
        blocks.in[1][i] = in[1][block * kBlock + i];
      }
      Vst::ProcessContext context =
          vst3host::makeProcessContext(transport, kSampleRate, int64_t{block} * kBlock);
      blocks.data.processContext = &context;
      if (instance->process(blocks.data) != kResultOk)
      {
        ADD_FAILURE() << "process failed in block " << block;
        return out;
      }
      left.insert(left.end(), blocks.out[0].begin(), blocks.out[0].end());
      right.insert(right.end(), blocks.out[1].begin(), blocks.out[1].end());
    }
    EXPECT_TRUE(instance->setProcessing(false, error)) << error;
    EXPECT_TRUE(instance->setActive(false, error)) << error;
    out = left;
    out.insert(out.end(), right.begin(), right.end());
    return out;
  }
};

TEST_F(RepeatedValuesHost, AValueSentAgainChangesNoSample)
{
  std::vector<RepeatCase<Way>> cases;
  for (const Row& row : Rows(true))
    cases.push_back({"in the queues: " + row.name, row.repeated, Way::kQueue});
  const Row all = Rows(false).back();
  cases.push_back({"echoed to the controller: all", all.repeated, Way::kController});
  cases.push_back({"the same state restored", all.repeated, Way::kState});
  const auto play = [this](const std::vector<int32_t>& repeated, Way way) {
    return Play(repeated, way);
  };
  ExpectNoRepeatChangesASample(play({}, Way::kQueue), cases, play);
}

}  // namespace

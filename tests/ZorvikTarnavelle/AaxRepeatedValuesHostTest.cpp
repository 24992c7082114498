// Values sent again through the built AAX module (natively the Linux module, in the Windows build
// the deliverable DLL under Wine), the song of RepeatedValuesScenario.h: an AAX host sets a
// parameter to the value it already has (automation read again, a control touched) and applies a
// chunk that holds the same values. None of it may change a sample. An LFO sync value sent again
// used to run the LFO's rate step once more.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AaxBundleHostTest.h"
#include "RepeatedValuesScenario.h"
#include "platform/aax/AAX_Errors.h"
#include "tools/aaxhost/Module.h"
#include "tools/aaxhost/PluginInstance.h"
#include "tools/aaxhost/Renderer.h"
#include "tools/hostkit/CallLog.h"
#include "tools/hostkit/Transport.h"

using namespace repeated_values;

namespace {

std::string IdentifierOf(int32_t param)
{
  return param == kBypass ? "MasterBypass" : std::to_string(param + 1);
}

// How the host sends the values again.
enum class Way
{
  kSetParameter,  // SetParameterFromHost with the value the host's parameter holds
  kChunk          // the instance's own chunk applied again
};

class RepeatedValuesAaxHost : public zorviktest::AaxBundleHostTest
{
protected:
  // The song through a new instance, the values of `repeated` sent again before every block as
  // `way` sends them: the left output, then the right (32-bit, widened).
  std::vector<double> Play(const std::vector<int32_t>& repeated, Way way)
  {
    std::vector<double> out;
    std::string error;
    auto instance = aaxhost::PluginInstance::create(module, 2, kSampleRate, error);
    if (!instance)
    {
      ADD_FAILURE() << error;
      return out;
    }
    const std::vector<std::vector<double>> in = Input();
    std::vector<std::vector<float>> inBuffers(2, std::vector<float>(kBlock));
    std::vector<std::vector<float>> outBuffers(2, std::vector<float>(kBlock));
    float* inputs[] = {inBuffers[0].data(), inBuffers[1].data()};
    float* outputs[] = {outBuffers[0].data(), outBuffers[1].data()};
    hostkit::Transport transport;
    transport.tempo = kTempo;
    transport.playing = true;

    std::vector<double> left, right;
    for (int block = 0; block < kBlocks; ++block)
    {
      // The song's changes, then the values again: a value changed now is sent twice.
      for (const Change& c : ChangesAt(block))
        EXPECT_EQ(instance->setParameter(IdentifierOf(c.param), c.value), AAX_SUCCESS);
      if (way == Way::kSetParameter)
      {
        for (int32_t p : repeated)
        {
          const std::string id = IdentifierOf(p);
          EXPECT_EQ(instance->setParameter(id, instance->parameterValue(id)), AAX_SUCCESS) << id;
        }
      }
      if (way == Way::kChunk && !repeated.empty())
      {
        std::vector<uint8_t> chunk;
        EXPECT_TRUE(instance->saveChunk(chunk, error)) << error;
        EXPECT_TRUE(instance->restoreChunk(chunk, error)) << error;
      }

      for (int32_t i = 0; i < kBlock; ++i)
      {
        inBuffers[0][i] = static_cast<float>(in[0][block * kBlock + i]);
        inBuffers[1][i] = static_cast<float>(in[1][block * kBlock + i]);
      }
      aaxhost::setTransport(instance->transport(), transport, kSampleRate, int64_t{block} * kBlock);
      instance->render(inputs, outputs, kBlock);
      left.insert(left.end(), outBuffers[0].begin(), outBuffers[0].end());
      right.insert(right.end(), outBuffers[1].begin(), outBuffers[1].end());
    }
    out = left;
    out.insert(out.end(), right.begin(), right.end());
    return out;
  }
};

TEST_F(RepeatedValuesAaxHost, AValueSentAgainChangesNoSample)
{
  std::vector<RepeatCase<Way>> cases;
  for (const Row& row : Rows(false))
    cases.push_back({"set again: " + row.name, row.repeated, Way::kSetParameter});
  cases.push_back({"the same chunk applied", Rows(false).back().repeated, Way::kChunk});
  const auto play = [this](const std::vector<int32_t>& repeated, Way way) {
    return Play(repeated, way);
  };
  ExpectNoRepeatChangesASample(play({}, Way::kSetParameter), cases, play);
}

}  // namespace

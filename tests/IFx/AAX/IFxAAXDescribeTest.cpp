// The effect description: what a host records when it registers the module (components, their
// context fields, properties, stems and procedures, the effect's identifier and names, the
// package), the lines the description prints, its failures, and the process procedure that
// finds each instance in its render context.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IFx/AAX/AAX_CEffectGUI_IFX.h"
#include "IFx/AAX/AAX_SIFxPrivateData.h"
#include "IFxAAXTestHost.h"
#include "tools/aaxhost/Description.h"

namespace ifxaaxtest {
namespace {

using aaxhost::FieldRecord;
using Kind = FieldRecord::Kind;

constexpr uint32_t kMono = 0x00000001, kStereo = 0x00010002, kNoStem = 0xFF9C0000;
constexpr uint32_t kEFN1 = 0x45464E31, kEFN2 = 0x45464E32, kEFA1 = 0x45464131, kEFA2 = 0x45464132;

std::string Describe(const aaxhost::FieldRecord& f)
{
  std::string s = std::to_string(f.field) + ":" + std::to_string(static_cast<int>(f.kind));
  if (f.kind == Kind::PrivateData)
    s += " " + std::to_string(f.size) + "/" + std::to_string(f.options);
  if (f.kind == Kind::MidiNode)
    s += " " + std::to_string(f.nodeType) + " " + f.name + " " + std::to_string(f.mask);
  return s;
}

using Properties = std::vector<std::pair<AAX_CPropertyID, AAX_CPropertyValue>>;

Properties ExpectedProperties(uint32_t in, uint32_t out, uint32_t native, uint32_t audioSuite)
{
  return {{56, 0},
          {51, static_cast<AAX_CPropertyValue>(in)},
          {52, static_cast<AAX_CPropertyValue>(out)},
          {60, 1},
          {11, kTestMfrId},
          {12, kTestUniqueId},
          {13, static_cast<AAX_CPropertyValue>(native)},
          {14, static_cast<AAX_CPropertyValue>(audioSuite)}};
}

using AaxDescription = AaxHostFixture;

TEST_F(AaxDescription, OneComponentPerChannelPairWithItsFieldsAndProperties)
{
  const aaxhost::Registration& r = module->registration();
  EXPECT_EQ(describedLines, "***** inputs 1 *****\n***** inputs 2 *****\n");
  EXPECT_EQ(r.descriptorsMade, 1);
  ASSERT_EQ(r.effects.size(), 1u);
  const aaxhost::EffectRecord& e = r.effects[0];
  EXPECT_EQ(e.id, "com.Test.aax.TestFilter");
  EXPECT_EQ(e.names, std::vector<std::string>({"TestFilter"}));
  EXPECT_EQ(e.categories, std::vector<uint32_t>({0}));
  ASSERT_EQ(e.procs.size(), 2u);
  EXPECT_EQ(e.procs[0].first, AAX_eProcPtrID_Create_EffectParameters);
  EXPECT_EQ(e.procs[0].second, AAX_GenericProc(&NewEffectParameters));
  EXPECT_EQ(e.procs[1].first, AAX_eProcPtrID_Create_EffectGUI);
  EXPECT_EQ(e.procs[1].second, AAX_GenericProc(&NewEffectGUI));
  EXPECT_EQ(r.packageNames, std::vector<std::string>({"TestFilter"}));
  EXPECT_EQ(r.manufacturerNames, std::vector<std::string>({"TestMaker"}));
  EXPECT_TRUE(r.packageVersionSet);
  EXPECT_EQ(r.packageVersion, 0x00010201u);
  EXPECT_TRUE(module->services().reports().empty());

  // Both components have the same fields, in this order: the placeholders of global MIDI,
  // input MIDI, the transport node, audio, the meters' placeholder, the private data.
  const std::vector<std::string> kFields = {
      "6:1 4/0", "5:1 4/0", "7:0 3 Transport 65535", "0:2", "1:3", "3:4", "9:1 4/0", "8:1 8/0"};
  const Properties kProperties[] = {ExpectedProperties(kMono, kMono, kEFN1, kEFA1),
                                    ExpectedProperties(kStereo, kStereo, kEFN2, kEFA2)};
  ASSERT_EQ(e.components.size(), 2u);
  for (size_t i = 0; i < 2; ++i)
  {
    SCOPED_TRACE(i);
    const aaxhost::ComponentRecord& c = e.components[i];
    std::vector<std::string> fields;
    for (const auto& f : c.fields) fields.push_back(Describe(f));
    EXPECT_EQ(fields, kFields);
    EXPECT_EQ(c.properties, kProperties[i]);
    EXPECT_EQ(c.processProc, &RenderContextBatch);
    EXPECT_EQ(c.reserved[0] | c.reserved[1] | c.reserved[2], 0);
  }
}

TEST_F(AaxDescription, ChannelPairsGiveStemsAndTakeTypeIdsInOrder)
{
  // A pair without inputs is described with a mono input; nine channels have no stem; a piece
  // that is not a pair is skipped and takes no type id.
  TestEffectInfo().channelIO = "0-2 x 9-9";
  aaxhost::Collection collection;
  testing::internal::CaptureStdout();
  EXPECT_EQ(ACFRegisterPlugin(&collection), AAX_SUCCESS);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "***** inputs 1 *****\n***** inputs 9 *****\n");
  ASSERT_EQ(collection.registration().effects.size(), 1u);
  const auto& components = collection.registration().effects[0].components;
  ASSERT_EQ(components.size(), 2u);
  EXPECT_EQ(components[0].properties, ExpectedProperties(kMono, kStereo, kEFN1, kEFA1));
  EXPECT_EQ(components[1].properties, ExpectedProperties(kNoStem, kNoStem, kEFN2, kEFA2));

  const uint32_t kStems[] = {kNoStem,    kMono,      kStereo,    0x00020003, 0x00040004,
                             0x00050005, 0x00060006, 0x00080007, 0x000C0008, kNoStem};
  for (int32_t channels = 0; channels < 10; ++channels)
    EXPECT_EQ(StemFormatForChannels(channels), kStems[channels]) << channels;
  EXPECT_EQ(StemFormatForChannels(-1), kNoStem);
}

TEST_F(AaxDescription, WithoutADescriptorNothingIsRegisteredOrPrinted)
{
  aaxhost::Collection collection;
  collection.giveNoDescriptor = true;
  testing::internal::CaptureStdout();
  EXPECT_EQ(ACFRegisterPlugin(&collection), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  const aaxhost::Registration& r = collection.registration();
  EXPECT_TRUE(r.effects.empty());
  EXPECT_TRUE(r.packageNames.empty());
  EXPECT_TRUE(r.manufacturerNames.empty());
  EXPECT_FALSE(r.packageVersionSet);
  EXPECT_TRUE(module->services().reports().empty());
}

TEST_F(AaxDescription, FailedStepsAreReportedAndKeepTheEffectOut)
{
  struct Case
  {
    const char* failing;
    std::vector<int32_t> lines;  // the checks reported, in order
    bool added;
  };
  // A failing component step fails every component after it too (the result accumulates).
  const Case kCases[] = {{"AddPrivateData", {141, 141, 161}, false},
                         {"AddName", {141, 141, 161}, false},
                         {"AddProcPtr", {161}, false},
                         {"AddEffect", {161}, true}};
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.failing);
    module->services().clear();
    aaxhost::Collection collection;
    collection.scriptedResults[c.failing] = -2;
    testing::internal::CaptureStdout();
    EXPECT_NE(ACFRegisterPlugin(&collection), AAX_SUCCESS);
    testing::internal::GetCapturedStdout();
    std::vector<int32_t> lines;
    for (const auto& report : module->services().reports())
    {
      lines.push_back(report.line);
      EXPECT_EQ(report.file, kIFxAAXDescribeSourceFile);
      EXPECT_EQ(report.expression, "err == AAX_SUCCESS");
      EXPECT_EQ(report.flags, 1);
    }
    EXPECT_EQ(lines, c.lines);
    // The host recorded the effect only when the module asked to add it.
    EXPECT_EQ(collection.registration().effects.size(), c.added ? 1u : 0u);
    EXPECT_EQ(collection.registration().manufacturerNames, std::vector<std::string>({"TestMaker"}));
    EXPECT_TRUE(collection.registration().packageVersionSet);
  }
}

TEST_F(AaxDescription, TheBatchRendersEachInstanceFoundInItsContextInOrder)
{
  aaxhost::PluginInstance* a = Create();
  aaxhost::PluginInstance* b = Create();
  ASSERT_TRUE(a && b);
  std::vector<TestPlugin*> order;
  Plug(a)->renderOrder = &order;
  Plug(b)->renderOrder = &order;
  HostAudio audio(2, 2, 1024);
  int32_t frames = 1024;

  // Contexts of b then a, and two that render nothing: without private data, and with a block
  // that holds no instance.
  auto contextOf = [&](aaxhost::PluginInstance* p) {
    std::vector<void*> slots = p->contextSlots();
    slots[kIFxAAXFieldAudioIn] = audio.inPtrs.data();
    slots[kIFxAAXFieldAudioOut] = audio.outPtrs.data();
    slots[kIFxAAXFieldBufferLength] = &frames;
    return slots;
  };
  std::vector<void*> ca = contextOf(a), cb = contextOf(b), noData = contextOf(a),
                     noInstance = contextOf(a);
  noData[kIFxAAXFieldPrivateData] = nullptr;
  AAX_SIFxPrivateData empty{nullptr};
  noInstance[kIFxAAXFieldPrivateData] = &empty;
  void* const batch[] = {cb.data(), noData.data(), noInstance.data(), ca.data()};

  testing::internal::CaptureStdout();
  RenderContextBatch(batch, batch);  // an empty range
  EXPECT_TRUE(order.empty());
  RenderContextBatch(batch, batch + 4);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(order, std::vector<TestPlugin*>({Plug(b), Plug(a)}));
}

}  // namespace
}  // namespace ifxaaxtest

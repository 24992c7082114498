// The state chunk: its identifier and size, filling a host record, restoring one (with the
// host's parameters and the editor following), comparing one, and records whose size field
// cannot be trusted.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "IFxAAXTestHost.h"
#include "TestGraphics.h"
#include "tools/aaxhost/ChunkRecord.h"

namespace ifxaaxtest {
namespace {

constexpr AAX_CTypeID kChunkId = static_cast<AAX_CTypeID>(kTestUniqueId);
constexpr AAX_CTypeID kForeignId = 0x4F746872;  // 'Othr'
// The parameter block: the count and five doubles.
constexpr int32_t kChunkBytes = 4 + 8 * kTestParamCount;

std::vector<uint8_t> Block(const std::vector<double>& values, int32_t count = kTestParamCount)
{
  std::vector<uint8_t> bytes(4 + 8 * values.size());
  std::memcpy(bytes.data(), &count, 4);
  std::memcpy(bytes.data() + 4, values.data(), 8 * values.size());
  return bytes;
}

class AaxChunk : public AaxHostFixture
{
protected:
  void SetUp() override
  {
    AaxHostFixture::SetUp();
    instance = Create();
    ASSERT_NE(instance, nullptr);
    plug = Plug(instance);
    effect = instance->effect();
  }

  aaxhost::PluginInstance* instance = nullptr;
  TestPlugin* plug = nullptr;
  AAX_IEffectParameters* effect = nullptr;
};

TEST_F(AaxChunk, OneChunkNamedByThePlugin)
{
  AAX_CTypeID id = 0;
  EXPECT_EQ(effect->ChunkIdentifierAt(0, &id), AAX_SUCCESS);
  EXPECT_EQ(id, kChunkId);
  EXPECT_EQ(effect->ChunkIdentifierAt(1, &id), AAX_ERROR_INVALID_CHUNK_INDEX);
  EXPECT_EQ(id, 0u);
  int32_t count = 0;
  effect->GetNumberOfChunks(&count);
  EXPECT_EQ(count, 1);

  int32_t size = -1;
  EXPECT_EQ(effect->ChunkSize(kChunkId, &size), AAX_SUCCESS);
  EXPECT_EQ(size, kChunkBytes);
  size = -1;
  EXPECT_EQ(effect->ChunkSize(kForeignId, &size), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(size, 0);
}

// A state that cannot be written has no size and no record: both calls fail.
TEST_F(AaxChunk, AFailedStateIsAFailureEverywhere)
{
  plug->failSerialize = true;
  int32_t size = -1;
  EXPECT_EQ(effect->ChunkSize(kChunkId, &size), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(size, 0);
  aaxhost::ChunkRecord record(kChunkId, kChunkBytes);
  EXPECT_EQ(effect->FillChunk(kChunkId, record.get()), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(record.get()->fSize, 0);
}

TEST_F(AaxChunk, FillsTheRecordWithTheParameterBlockAndNoMore)
{
  plug->GetParam(kGain)->SetFromState(-6.5);
  aaxhost::ChunkRecord record(kChunkId, kChunkBytes);
  ASSERT_EQ(effect->FillChunk(kChunkId, record.get()), AAX_SUCCESS);
  EXPECT_EQ(record.get()->fSize, kChunkBytes);
  EXPECT_EQ(record.data(), Block({1000.0, -6.5, 1.0, 0.0, 0.0}));
  EXPECT_EQ(effect->FillChunk(kForeignId, record.get()), AAX_ERROR_INVALID_CHUNK_ID);

  // A record too small for the state is refused and left as it was.
  aaxhost::ChunkRecord small(kChunkId, kChunkBytes - 1);
  std::memset(small.get()->Data(), 0xEE, kChunkBytes - 1);
  EXPECT_EQ(effect->FillChunk(kChunkId, small.get()), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(small.get()->fSize, 0);
  EXPECT_EQ(small.get()->Data()[0], 0xEE);
}

TEST_F(AaxChunk, ApplyingRestoresTheParametersTheHostsViewAndTheEditor)
{
  auto* gui = new TestGraphics(plug);
  auto* knob = new TestControl(plug, IRECT(0, 0, 10, 10), kType);
  gui->AddControl(knob);
  plug->AttachGUI(gui);
  plug->events.clear();
  const int32_t changesBefore = instance->changeCount();

  aaxhost::ChunkRecord record(kChunkId, Block({5015.0, 6.0, 3.0, 1.0, 0.0}));
  ASSERT_EQ(effect->ApplyChunk(kChunkId, record.get()), AAX_SUCCESS);
  EXPECT_EQ(plug->GetParam(kCutoff)->Value(), 5015.0);
  EXPECT_EQ(plug->GetParam(kType)->Value(), 3.0);
  EXPECT_EQ(plug->Count("change"), kTestParamCount);  // every parameter, from the state
  EXPECT_EQ(instance->parameterValue("1"), 0.5);
  EXPECT_EQ(instance->parameterValue("2"), 0.75);
  EXPECT_EQ(instance->parameterValue("3"), 1.0);
  EXPECT_EQ(instance->parameterValue("4"), 1.0);
  EXPECT_EQ(knob->GetValue(), 1.0);
  EXPECT_EQ(instance->changeCount(), changesBefore + 1);
  // The host heard every restored value.
  EXPECT_EQ(instance->automation().events.size(), 4u);

  // Another plug-in's chunk changes nothing.
  EXPECT_EQ(effect->ApplyChunk(kForeignId, record.get()), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(instance->changeCount(), changesBefore + 1);
}

// A body that is not a whole parameter block (cut short anywhere, or damaged) is refused whole:
// nothing is restored, handled, told to the host or counted, and the call fails.
TEST_F(AaxChunk, AShortOrDamagedBodyIsRefusedWhole)
{
  const std::vector<uint8_t> whole = Block({5015.0, 6.0, 3.0, 1.0, 0.0});
  struct Body
  {
    std::string name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Body> bodies;
  for (size_t n = 0; n < whole.size(); ++n)
    bodies.push_back({"the first " + std::to_string(n) + " bytes",
                      {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)}});
  bodies.push_back({"01 02 03", {0x01, 0x02, 0x03}});
  bodies.push_back({"40 bytes of FF", std::vector<uint8_t>(40, 0xFF)});
  bodies.push_back({"more values than parameters", Block({1, 2, 3, 4, 5, 6}, kTestParamCount + 1)});
  bodies.push_back({"a negative count", Block({5015.0, 6.0, 3.0, 1.0, 0.0}, -1)});
  const int32_t changes = instance->changeCount();
  for (const Body& b : bodies)
  {
    SCOPED_TRACE(b.name);
    plug->events.clear();
    instance->automation().events.clear();
    aaxhost::ChunkRecord record(kChunkId, b.bytes);
    EXPECT_EQ(effect->ApplyChunk(kChunkId, record.get()), AAX_ERROR_INVALID_ARGUMENT);
    const double defaults[kTestParamCount] = {1000.0, 0.0, 1.0, 0.0, 0.0};
    for (int32_t i = 0; i < kTestParamCount; ++i)
      EXPECT_EQ(plug->GetParam(i)->Value(), defaults[i]) << plug->GetParam(i)->Name();
    EXPECT_TRUE(plug->events.empty());
    EXPECT_TRUE(instance->automation().events.empty());
    EXPECT_EQ(instance->changeCount(), changes);
  }
  aaxhost::ChunkRecord record(kChunkId, whole);
  EXPECT_EQ(effect->ApplyChunk(kChunkId, record.get()), AAX_SUCCESS);
  EXPECT_EQ(plug->GetParam(kCutoff)->Value(), 5015.0);
}

// The record's size field is the host's word: a size outside the record is refused before a
// byte is read, and nothing changes.
TEST_F(AaxChunk, ARecordWhoseSizeLiesIsRefused)
{
  struct Case
  {
    const char* name;
    int32_t size;
  };
  const Case kCases[] = {{"negative", -4}, {"beyond the record", kChunkBytes + 1}};
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    aaxhost::ChunkRecord record(kChunkId, Block({5015.0, 6.0, 3.0, 1.0, 0.0}));
    record.get()->fSize = c.size;
    plug->events.clear();
    const int32_t changes = instance->changeCount();
    EXPECT_EQ(effect->ApplyChunk(kChunkId, record.get()), AAX_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(plug->GetParam(kCutoff)->Value(), 1000.0);
    EXPECT_TRUE(plug->events.empty());
    EXPECT_EQ(instance->changeCount(), changes);
    bool equal = true;
    EXPECT_EQ(effect->CompareChunk(record.get(), &equal), AAX_ERROR_INVALID_ARGUMENT);
    EXPECT_FALSE(equal);
  }
}

TEST_F(AaxChunk, ComparesOnlyTheRecordsOwnBytes)
{
  aaxhost::ChunkRecord fresh(kChunkId, kChunkBytes);
  ASSERT_EQ(effect->FillChunk(kChunkId, fresh.get()), AAX_SUCCESS);
  struct Case
  {
    const char* name;
    std::vector<uint8_t> bytes;
    AAX_CTypeID id;
    bool equal;
  };
  const std::vector<uint8_t> same = fresh.data();
  std::vector<uint8_t> cut = same;
  cut.pop_back();  // the last value is not all there
  const Case kCases[] = {
      {"just filled", same, kChunkId, true},
      {"another value", Block({1000.0, 0.5, 1.0, 0.0, 0.0}), kChunkId, false},
      {"three values of five", Block({1000.0, 0.0, 1.0}, 3), kChunkId, false},
      {"a count of five, three values", Block({1000.0, 0.0, 1.0}), kChunkId, false},
      {"one byte short", cut, kChunkId, false},
      {"another plug-in's chunk", Block({1.0}, 1), kForeignId, true},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    // Records exactly as long as their bytes: a read past them is a sanitizer error.
    aaxhost::ChunkRecord record(c.id, c.bytes);
    bool equal = !c.equal;
    EXPECT_EQ(effect->CompareChunk(record.get(), &equal), AAX_SUCCESS);
    EXPECT_EQ(equal, c.equal);
  }
}

}  // namespace
}  // namespace ifxaaxtest

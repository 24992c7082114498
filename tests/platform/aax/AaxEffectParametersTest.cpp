// The layer's effect-parameters base: its parameter manager, the host objects it keeps, the
// automation it reports to, its change count and packet flags, its defaults, and the reference
// counting of every object the host holds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/aax/AAX_CBinaryDisplayDelegate.h"
#include "platform/aax/AAX_CBinaryTaperDelegate.h"
#include "platform/aax/AAX_CEffectParameters.h"
#include "platform/aax/AAX_CLinearTaperDelegate.h"
#include "platform/aax/AAX_CNumberDisplayDelegate.h"
#include "platform/aax/AAX_CParameter.h"
#include "platform/aax/AAX_SChunkRecord.h"
#include "tools/aaxhost/AutomationRecorder.h"
#include "tools/aaxhost/Controller.h"
#include "tools/aaxhost/Transport.h"

namespace {

using aaxhost::AutomationEvent;

// Drives an effect-parameters object the way a host does, with a controller, an automation
// recorder and a transport as the host's side. Each fixture test starts from an initialized effect
// holding parameters "1" and "2", then compares return codes with what the recorder logged and
// what the parameters store. A parameter made by NewParameter belongs to the manager once it is
// passed to AddParameter, even when it is refused as a duplicate, so no test deletes one. The
// effect is reference-counted: TearDown gives back the single reference from its creation, so a
// test that adds references must release them itself.
AAX_IParameter* NewParameter(const char* id, double defaultValue = 0.0)
{
  return new AAX_CParameter<double>(id, id, defaultValue,
                                    AAX_CLinearTaperDelegate<double>(0.0, 10.0),
                                    AAX_CNumberDisplayDelegate<double>(), true);
}

// An effect whose InitEffect registers two parameters and counts its runs.
class TwoParameterEffect : public AAX_CEffectParameters
{
public:
  // Tells a real setup from a repeated or refused one: 1 after the fixture's Initialize, still 0
  // when Initialize fails.
  int32_t initEffects = 0;

protected:
  AAX_Result InitEffect() override
  {
    ++initEffects;
    // The default 5.0 on the 0 to 10 range is 0.5 normalized, while "2" starts at 0.
    ParameterManager().AddParameter(NewParameter("1", 5.0));
    ParameterManager().AddParameter(NewParameter("2"));
    return AAX_SUCCESS;
  }
};

// Created with one reference, as a creation procedure hands it to the host.
class AaxEffectParameters : public ::testing::Test
{
protected:
  void SetUp() override
  {
    effect = new TwoParameterEffect();
    // A fatal failure here skips the test body, but TearDown still runs and releases the effect.
    ASSERT_EQ(effect->Initialize(&controller, &automation, &transport), AAX_SUCCESS);
  }
  void TearDown() override
  {
    if (effect)
    {
      // Anything but 0 means the test left a reference behind. At 0 the object has deleted itself,
      // so nothing may touch it afterwards.
      EXPECT_EQ(effect->Release(), 0u);
    }
    // Checked after the release, so that whatever is logged while the effect goes away counts too.
    EXPECT_TRUE(log.clean());
  }

  // Must stay declared before the recorder, which is constructed with it; members are built in
  // declaration order and destroyed in reverse.
  hostkit::CallLog log;
  aaxhost::Controller controller{48000.0f, 0x10002, 0x10002};
  aaxhost::AutomationRecorder automation{log};
  aaxhost::Transport transport;
  // A raw pointer because the reference count, not the scope, ends the object's life.
  TwoParameterEffect* effect = nullptr;
};

TEST(AaxParameterManager, OwnsParametersAndKeepsIdentifiersUnique)
{
  AAX_CParameterManager manager;
  EXPECT_EQ(manager.AddParameter(nullptr), nullptr);
  // The pointer stays usable after the hand-over because the manager keeps this object until it is
  // destroyed itself.
  AAX_IParameter* first = NewParameter("1");
  EXPECT_EQ(manager.AddParameter(first), first);
  // A second parameter under the same identifier is deleted (the sanitizer build sees a leak
  // otherwise) and the first stays.
  EXPECT_EQ(manager.AddParameter(NewParameter("1", 3.0)), nullptr);
  EXPECT_EQ(manager.AddParameter(NewParameter("MasterBypass"))->Identifier(),
            std::string("MasterBypass"));
  // Of four AddParameter calls, the null and the duplicate added nothing.
  EXPECT_EQ(manager.NumParameters(), 2);
  EXPECT_EQ(manager.GetParameterByID("1"), first);
  // Indexes follow the order of adding: "1" is 0 and "MasterBypass" is 1.
  EXPECT_EQ(manager.GetParameter(1), manager.GetParameterByID("MasterBypass"));
  EXPECT_EQ(manager.GetParameterByID("3"), nullptr);
  EXPECT_EQ(manager.GetParameterByID(nullptr), nullptr);
  // With two parameters, 2 is the first index past the end.
  EXPECT_EQ(manager.GetParameter(2), nullptr);
  EXPECT_EQ(manager.GetParameter(-1), nullptr);
}

TEST_F(AaxEffectParameters, SetsUpOnceAndNeedsAController)
{
  EXPECT_EQ(effect->initEffects, 1);
  EXPECT_EQ(effect->HostController(), &controller);
  EXPECT_EQ(effect->AutomationDelegate(), &automation);
  EXPECT_EQ(effect->Transport(), &transport);
  EXPECT_EQ(effect->NumberOfParameters(), 2);

  // Again with other host objects: they are kept, the effect is not set up twice.
  aaxhost::Controller other(44100.0f, 1, 1);
  // Only the controller is required: null automation and transport are accepted.
  EXPECT_EQ(effect->Initialize(&other, nullptr, nullptr), AAX_SUCCESS);
  EXPECT_EQ(effect->initEffects, 1);
  EXPECT_EQ(effect->HostController(), &other);
  EXPECT_EQ(effect->NumberOfParameters(), 2);
  // Must come before the test ends: the effect points to the local `other`, which is gone by the
  // time TearDown releases the effect.
  EXPECT_EQ(effect->Uninitialize(), AAX_SUCCESS);
  EXPECT_EQ(effect->HostController(), nullptr);

  auto* fresh = new TwoParameterEffect();
  // A missing controller is refused before anything is stored, so the valid automation passed
  // along is not kept either.
  EXPECT_EQ(fresh->Initialize(nullptr, &automation, &transport), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(fresh->initEffects, 0);
  EXPECT_EQ(fresh->AutomationDelegate(), nullptr);
  EXPECT_EQ(fresh->Release(), 0u);
}

TEST_F(AaxEffectParameters, EditsReachTheHostsAutomation)
{
  EXPECT_EQ(effect->BeginParameterGesture("1"), AAX_SUCCESS);
  EXPECT_EQ(effect->SetAAXParameterNormalized("1", 0.25), AAX_SUCCESS);
  EXPECT_EQ(effect->SetAAXParameterNormalized("1", 1.5), AAX_SUCCESS);  // limited
  EXPECT_EQ(effect->EndParameterGesture("1"), AAX_SUCCESS);
  // Identifiers the manager does not know go nowhere.
  EXPECT_EQ(effect->BeginParameterGesture("9"), AAX_ERROR_INVALID_PARAMETER_ID);
  EXPECT_EQ(effect->SetAAXParameterNormalized("9", 0.5), AAX_ERROR_INVALID_PARAMETER_ID);
  EXPECT_EQ(effect->EndParameterGesture(""), AAX_ERROR_INVALID_PARAMETER_ID);

  // Seven calls leave four events: touch, two values, release. The assertion is fatal because the
  // indexing below needs all four.
  ASSERT_EQ(automation.events.size(), 4u);
  EXPECT_EQ(automation.events[0].kind, AutomationEvent::Kind::Touch);
  EXPECT_EQ(automation.events[1].value, 0.25);
  // The 1.5 from above arrives as 1.0, so the limit is applied before the host is told.
  EXPECT_EQ(automation.events[2].value, 1.0);
  EXPECT_EQ(automation.events[3].kind, AutomationEvent::Kind::Release);
  for (const auto& e : automation.events) EXPECT_EQ(e.id, "1");
  // The new value is also the parameter's: the host's view of it follows the plug-in.
  EXPECT_EQ(effect->ParameterWithIdentifier("1")->GetNormalizedValue(), 1.0);
}

TEST_F(AaxEffectParameters, HostUpdatesCountAsChangesAndFlagTheirPacket)
{
  // Starts at -1 so that a call that writes nothing cannot pass for a count of 0.
  int32_t changes = -1;
  ASSERT_EQ(effect->GetNumberOfChanges(&changes), AAX_SUCCESS);
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(effect->IsPacketDirty("2"));
  EXPECT_EQ(effect->SetParameterFromHost("2", 0.5), AAX_SUCCESS);
  EXPECT_EQ(effect->SetParameterFromHost("2", 0.5), AAX_SUCCESS);  // unchanged: still counted
  EXPECT_EQ(effect->SetParameterFromHost("7", 0.5), AAX_ERROR_INVALID_PARAMETER_ID);
  EXPECT_EQ(effect->SetParameterFromHost("2", std::nan("")), AAX_ERROR_INVALID_ARGUMENT);
  effect->GetNumberOfChanges(&changes);
  // Four updates were sent, but the unknown identifier and the NaN were refused and do not count.
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(effect->IsPacketDirty("2"));
  EXPECT_FALSE(effect->IsPacketDirty("1"));
  EXPECT_EQ(effect->ParameterWithIdentifier("2")->GetNormalizedValue(), 0.5);
  EXPECT_TRUE(automation.events.empty());  // the host's own change is not echoed to it
}

TEST_F(AaxEffectParameters, DefaultsKnowNoChunkAndZeroPrivateData)
{
  int32_t count = 0;
  EXPECT_EQ(effect->GetNumberOfChunks(&count), AAX_SUCCESS);
  EXPECT_EQ(count, 1);
  // The outputs here start at values other than the expected ones (1, 9, true), which shows that a
  // failing call still resets them.
  AAX_CTypeID id = 1;
  EXPECT_EQ(effect->ChunkIdentifierAt(0, &id), AAX_ERROR_INVALID_CHUNK_INDEX);
  EXPECT_EQ(id, 0u);
  int32_t size = 9;
  EXPECT_EQ(effect->ChunkSize(0x5A76746C, &size), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(size, 0);
  bool equal = true;
  EXPECT_EQ(effect->CompareChunk(nullptr, &equal), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_FALSE(equal);

  // Only the first 4 of 12 bytes may become 0; the 0xAB bytes behind them reveal a write past the
  // given size.
  std::vector<uint8_t> block(12, 0xAB);
  EXPECT_EQ(effect->InitContextField(5, block.data(), 4), AAX_SUCCESS);
  EXPECT_EQ(block,
            std::vector<uint8_t>({0, 0, 0, 0, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB}));
  EXPECT_EQ(effect->InitContextField(5, nullptr, 4), AAX_SUCCESS);
  // A negative size must count as nothing to clear; converted to an unsigned length it would run
  // far past the block.
  EXPECT_EQ(effect->InitContextField(5, block.data(), -4), AAX_SUCCESS);

  // Room for three characters and the terminator.
  char identifier[4];
  EXPECT_EQ(effect->MasterBypassIdentifier(identifier, 4), AAX_SUCCESS);
  EXPECT_STREQ(identifier, "Mas");  // cut to the caller's field
  char full[32];
  effect->MasterBypassIdentifier(full, 32);
  EXPECT_STREQ(full, AAX_CEffectParameters::kMasterBypassIdentifier);
}

TEST_F(AaxEffectParameters, TheLastReleaseDeletesAndTheModuleCountsItsObjects)
{
  // The fixture's effect is alive already, so counts are compared with this starting value and not
  // with 0.
  const int32_t before = CACFUnknown::LiveObjects();
  auto* other = new TwoParameterEffect();
  EXPECT_EQ(CACFUnknown::LiveObjects(), before + 1);
  EXPECT_EQ(other->AddRef(), 2u);
  EXPECT_EQ(other->Release(), 1u);
  // Objects are counted, not references: the extra AddRef and its Release leave the number alone.
  EXPECT_EQ(CACFUnknown::LiveObjects(), before + 1);
  EXPECT_EQ(other->Release(), 0u);
  EXPECT_EQ(CACFUnknown::LiveObjects(), before);
}

}  // namespace

// The module entry points of our AAX layer: registration reaches the plug-in's description once
// with the host's collection, start-up gives the checks a host service, and a module can be
// unloaded only when none of its objects lives.

#include <gtest/gtest.h>

#include <new>

#include "platform/aax/AAX_CEffectParameters.h"
#include "platform/aax/AAX_CHostServices.h"
#include "platform/aax/ACFEntryPoints.h"
#include "tools/aaxhost/Description.h"
#include "tools/aaxhost/HostServices.h"

namespace {
int gDescriptions = 0;
AAX_ICollection* gDescribedInto = nullptr;
bool gDescriptionThrows = false;
}  // namespace

// This test program's plug-in: records the call and registers one name (or fails as code that
// throws does).
AAX_Result DescribeEffects(AAX_ICollection* collection)
{
  ++gDescriptions;
  gDescribedInto = collection;
  if (gDescriptionThrows) throw std::bad_alloc();
  return collection->AddPackageName("Probe");
}

namespace {

TEST(AcfEntryPoints, RegistrationDescribesOnceIntoTheHostsCollection)
{
  gDescriptions = 0;
  aaxhost::Collection collection;
  EXPECT_EQ(ACFRegisterPlugin(&collection), AAX_SUCCESS);
  EXPECT_EQ(gDescriptions, 1);
  EXPECT_EQ(gDescribedInto, &collection);
  EXPECT_EQ(collection.registration().packageNames, std::vector<std::string>({"Probe"}));

  collection.scriptedResults["AddPackageName"] = -7;
  EXPECT_EQ(ACFRegisterPlugin(&collection), -7);  // the description's result
  EXPECT_EQ(ACFRegisterPlugin(nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(gDescriptions, 2);

  // A description that throws reaches the host as a failure, not as an exception.
  gDescriptionThrows = true;
  EXPECT_EQ(ACFRegisterPlugin(&collection), AAX_ERROR_PLUGIN_FAILURE);
  gDescriptionThrows = false;
  EXPECT_EQ(gDescriptions, 3);
}

TEST(AcfEntryPoints, StartupGivesTheChecksTheHostsService)
{
  aaxhost::HostServices services;
  EXPECT_EQ(ACFStartup(&services), AAX_SUCCESS);
  AAX_CHostServices::HandleAssertFailure("f.cpp", 12, "a == b", 1);
  EXPECT_EQ(ACFShutdown(), AAX_SUCCESS);
  AAX_CHostServices::HandleAssertFailure("f.cpp", 13, "c == d", 1);  // no service: returns
  ASSERT_EQ(services.reports().size(), 1u);
  EXPECT_EQ(services.reports()[0].line, 12);
  EXPECT_EQ(services.reports()[0].expression, "a == b");
}

TEST(AcfEntryPoints, UnloadWaitsForTheLastObjectAndTheRestAnswerPlainly)
{
  EXPECT_EQ(ACFCanUnloadNow(), AAX_SUCCESS);
  auto* effect = new AAX_CEffectParameters();
  EXPECT_NE(ACFCanUnloadNow(), AAX_SUCCESS);
  effect->Release();
  EXPECT_EQ(ACFCanUnloadNow(), AAX_SUCCESS);

  uint64_t version = 0;
  EXPECT_EQ(ACFGetSDKVersion(&version), AAX_SUCCESS);
  EXPECT_EQ(version, kAAX_LayerVersion);
  EXPECT_EQ(ACFGetSDKVersion(nullptr), AAX_ERROR_NULL_OBJECT);
  void* factory = &version;
  EXPECT_EQ(ACFGetClassFactory(&factory), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(factory, nullptr);
  EXPECT_EQ(ACFRegisterComponent(), AAX_SUCCESS);
}

}  // namespace

// Module entry counting: the load count shared by all platforms, and the native entry points
// linked into this test program together with hooks that record their calls.
#include "platform/vst3/ModuleEntry.h"
#include "platform/vst3/ModuleLoadCount.h"

#include <gtest/gtest.h>

#include <string>

using namespace Steinberg;

namespace {

struct HookLog
{
  int inits = 0;
  int deinits = 0;
  bool initResult = true;
};
HookLog hooks;

bool recordInit()
{
  ++hooks.inits;
  return hooks.initResult;
}

bool recordDeinit()
{
  ++hooks.deinits;
  return true;
}

// A sequence of calls: 'E' entry, 'X' exit, 'F' entry whose init hook fails.
struct CountCase
{
  const char* calls;
  const char* results;  // '1' true, '0' false, per call
  int inits;
  int deinits;
  int32 finalCount;
};

const CountCase kCountCases[] = {
    {"EEXX", "1111", 1, 1, 0},                             // nested loads: init once, de-init once
    {"EX", "11", 1, 1, 0},     {"EXEX", "1111", 2, 2, 0},  // unload and load again: init again
    {"X", "0", 0, 0, 0},                                   // exit without entry is refused
    {"XXE", "001", 1, 0, 1},  // ... and does not block the next entry's init
    {"EXX", "110", 1, 1, 0},   {"FE", "01", 2, 0, 1},  // a failed init leaves the module unloaded
    {"FX", "00", 1, 0, 0},     {"EEEXX", "11111", 1, 0, 1},
};

TEST(ModuleLoadCount, InitOnFirstEntryDeinitOnLastExit)
{
  for (const CountCase& c : kCountCases)
  {
    SCOPED_TRACE(c.calls);
    hooks = HookLog{};
    ModuleLoadCount count(recordInit, recordDeinit);
    std::string results;
    for (const char* call = c.calls; *call; ++call)
    {
      hooks.initResult = *call != 'F';
      const bool ok = *call == 'X' ? count.exit() : count.enter(nullptr);
      results += ok ? '1' : '0';
    }
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(hooks.inits, c.inits);
    EXPECT_EQ(hooks.deinits, c.deinits);
    EXPECT_EQ(count.count(), c.finalCount);
  }
}

TEST(ModuleLoadCount, KeepsTheFirstHandleUntilTheLastExit)
{
  hooks = HookLog{};
  int first = 0, second = 0;
  ModuleLoadCount count(recordInit, recordDeinit);
  ASSERT_TRUE(count.enter(&first));
  ASSERT_TRUE(count.enter(&second));
  EXPECT_EQ(count.handle(), &first);
  ASSERT_TRUE(count.exit());
  EXPECT_EQ(count.handle(), &first);
  ASSERT_TRUE(count.exit());
  EXPECT_EQ(count.handle(), nullptr);

  hooks.initResult = false;
  EXPECT_FALSE(count.enter(&second));
  EXPECT_EQ(count.handle(), nullptr) << "a refused load keeps no handle";
}

TEST(ModuleLoadCount, DeinitResultReachesTheHost)
{
  ModuleLoadCount count(nullptr, [] { return false; });
  ASSERT_TRUE(count.enter(nullptr)) << "no init hook: nothing to fail";
  EXPECT_FALSE(count.exit());
  EXPECT_EQ(count.count(), 0);
}

}  // namespace

// The module hooks of this test program, reached through the real entry points.
bool InitModule() { return recordInit(); }

bool DeinitModule() { return recordDeinit(); }

namespace {

#if SMTG_OS_LINUX
TEST(ModuleEntryPoints, CountedAndKeepTheFirstHandle)
{
  hooks = HookLog{};
  int libraryA = 0, libraryB = 0;
  EXPECT_FALSE(ModuleExit()) << "no entry yet";
  ASSERT_TRUE(ModuleEntry(&libraryA));
  EXPECT_EQ(moduleHandle, &libraryA);
  ASSERT_TRUE(ModuleEntry(&libraryB));
  EXPECT_EQ(moduleHandle, &libraryA);
  EXPECT_EQ(hooks.inits, 1);
  ASSERT_TRUE(ModuleExit());
  EXPECT_EQ(hooks.deinits, 0);
  EXPECT_EQ(moduleHandle, &libraryA);
  ASSERT_TRUE(ModuleExit());
  EXPECT_EQ(hooks.deinits, 1);
  EXPECT_EQ(moduleHandle, nullptr);
  EXPECT_FALSE(ModuleExit());

  hooks.initResult = false;
  EXPECT_FALSE(ModuleEntry(&libraryA));
  EXPECT_EQ(moduleHandle, nullptr);
  hooks.initResult = true;
  EXPECT_TRUE(ModuleEntry(&libraryB));
  EXPECT_EQ(moduleHandle, &libraryB);
  EXPECT_TRUE(ModuleExit());
}
#endif

}  // namespace

// The test program's AAX module: the description of the test plug-in and its creation function.

#include <new>

#include "IFxAAXTestPlugin.h"

namespace ifxaaxtest {

namespace {
constexpr AAX_CTypeID kTypeIds[4] = {0x45464E31, 0x45464E32, 0x45464131, 0x45464132};
}  // namespace

IFxAAXEffectInfo DefaultTestEffectInfo()
{
  return {"TestFilter\n",
          "1-1 2-2",
          "com.Test.aax.TestFilter",
          "TestMaker\n",
          "TestFilter Midi",
          static_cast<AAX_CTypeID>(kTestMfrId),
          static_cast<AAX_CTypeID>(kTestUniqueId),
          kTypeIds,
          2,
          0x00010201,
          0};
}

// One shared object, built on first use and returned by reference, so a test's edit persists until
// a fixture assigns the default again.
IFxAAXEffectInfo& TestEffectInfo()
{
  static IFxAAXEffectInfo info = DefaultTestEffectInfo();
  return info;
}

// Settings aren't used up by a creation: every later plug-in gets them too, until the fixture
// resets them.
NextPlugin& Next()
{
  static NextPlugin next;
  return next;
}

}  // namespace ifxaaxtest

// Hands out the live object, so changes a test makes are seen through this reference as well.
const IFxAAXEffectInfo& IFxAAXEffectDescription() { return ifxaaxtest::TestEffectInfo(); }

IFxAAX* CreatePluginInstance()
{
  const ifxaaxtest::NextPlugin& next = ifxaaxtest::Next();
  auto* plug = new (std::nothrow) ifxaaxtest::TestPlugin(next.channelIO, next.doesMidi);
  // Not a constructor argument, so it must be set here, before the caller can reach InitEffect,
  // which reads it.
  if (plug) plug->skipInitEffect = next.skipInitEffect;
  return plug;
}

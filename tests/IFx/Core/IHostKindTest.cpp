#include "IFx/Core/IHostKind.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HostIdFromName, MapsHostNamesToCodes)
{
  struct Case
  {
    const char* name;
    IHostKind code;
  };
  constexpr Case kCases[] = {
      {"Cubase", kHostCubase},
      {"CUBASE 13", kHostCubase},
      {"Nuendo 12", kHostNuendo},
      {"Cubase and Nuendo", kHostCubase},  // the earlier key wins
      {"Nuendo with Cubase", kHostCubase},
      {"WaveLab Pro 11", kHostWaveLab},
      {"REAPER64", kHostReaper},
      {"Ableton Live 11", kHostLive},
      {"Oliver's delivery tool", kHostLive},  // "live" anywhere, no word boundaries
      {"WaveLab live edition", kHostLive},    // "live" is tested before "wavelab"
      {"Pro Tools", kHostUnknown},            // must be written together
      {"ProTools", kHostProTools},
      {"Studio One", kHostUnknown},  // its key is "presonus"
      {"PreSonus Studio One", kHostStudioOne},
      {"Cakewalk by BandLab", kHostSonar},
      {"Fruity Wrapper", kHostFLStudio},
      {"Logic Pro", kHostLogic},
      {"Digital Performer", kHostDigitalPerformer},
      {"VST3PluginTestHost", kHostVST3TestHost},
      {"Ardour", kHostArdour},
      {"Renoise", kHostRenoise},
      {"OpenMPT", kHostOpenMPT},
      {"standalone", kHostStandalone},
      {"Bitwig Studio", kHostUnknown},
      {"", kHostUnknown},
      {nullptr, kHostUnknown},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name ? c.name : "(null)");
    EXPECT_EQ(HostIdFromName(c.name), c.code);
  }
}

TEST(HostIdFromName, MatchesWithinTheFirst255Characters)
{
  const std::string pad(249, '.');
  EXPECT_EQ(HostIdFromName((pad + "reaper").c_str()), kHostReaper);    // ends at 255
  EXPECT_EQ(HostIdFromName((pad + ".reaper").c_str()), kHostUnknown);  // cut at 255
  EXPECT_EQ(HostIdFromName((std::string(5000, 'x') + "cubase").c_str()), kHostUnknown);
}

#if IFX_MAC_EXTRAS
TEST(HostNameFromCode, GivesTheDisplayNameOrUnknown)
{
  struct Case
  {
    int32_t code;
    const char* name;
  };
  constexpr Case kCases[] = {
      {-1, "Unknown"}, {0, "Unknown"},  {1, "Reaper"},     {5, "Sonar"},
      {6, "Vegas"},    {12, "Unknown"}, {26, "StudioOne"}, {27, "VST3PluginTestHost"},
      {31, "WaveLab"}, {32, "Unknown"},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.code);
    char out[kHostNameSize];
    HostNameFromCode(c.code, out);
    EXPECT_STREQ(out, c.name);
  }
}
#endif

}  // namespace

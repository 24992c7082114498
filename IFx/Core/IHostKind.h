#pragma once

#include <cstdint>

#include "IFx/Core/IFxConfig.h"

// Host codes from the host-name lookup. The numbers are fixed; several codes have no name key.
enum IHostKind : int32_t
{
  kHostUninit = -1,  // before the host is identified
  kHostUnknown = 0,  // a host not in the table
  kHostReaper = 1,
  kHostProTools = 2,
  kHostCubase = 3,
  kHostNuendo = 4,
  kHostSonar = 5,
  kHostVegas = 6,
  kHostFLStudio = 7,
  kHostSamplitude = 8,
  kHostLive = 9,
  kHostReserved10 = 10,
  kHostReserved11 = 11,
  kHostMelodyne = 12,
  kHostVSTScanner = 13,
  kHostAULab = 14,
  kHostForte = 15,
  kHostChainer = 16,
  kHostAudition = 17,
  kHostOrion = 18,
  kHostReserved19 = 19,
  kHostSAWStudio = 20,
  kHostLogic = 21,
  kHostGarageBand = 22,
  kHostDigitalPerformer = 23,
  kHostStandalone = 24,
  kHostAudioMulch = 25,
  kHostStudioOne = 26,
  kHostVST3TestHost = 27,
  kHostArdour = 28,
  kHostRenoise = 29,
  kHostOpenMPT = 30,
  kHostWaveLab = 31,
};

// The code of a host from the name it reports: the first of a fixed list of lower-case keys found
// anywhere in the lower-cased name (first 255 characters) decides; 0 when none occurs or the name
// is null. [any thread]
IHostKind HostIdFromName(const char* name);

#if IFX_MAC_EXTRAS
// Size of the longest display name ("VST3PluginTestHost") with its terminating zero.
constexpr int32_t kHostNameSize = 19;
// Copies the display name of `code` into `out` (at least kHostNameSize bytes); "Unknown" for a
// code outside 1..31.
void HostNameFromCode(int32_t code, char* out);
#endif

#include "IFx/Core/IHostKind.h"

#include <cstring>

#include "IFx/Core/IFixedText.h"

namespace {

constexpr int kNameWorkSize = 256;  // names of up to 255 characters are matched whole

struct HostKey
{
  const char* key;
  IHostKind code;
};

// Searched in this order; the first key found anywhere in the name decides. The order matters
// for names holding several keys ("cubase" before "nuendo"; "live" early, so it wins over most).
constexpr HostKey kHostKeys[] = {
    {"cubase", kHostCubase},
    {"reaper", kHostReaper},
    {"nuendo", kHostNuendo},
    {"cakewalk", kHostSonar},
    {"samplitude", kHostSamplitude},
    {"fruity", kHostFLStudio},
    {"live", kHostLive},
    {"melodyne", kHostMelodyne},
    {"vstmanlib", kHostVSTScanner},
    {"aulab", kHostAULab},
    {"garageband", kHostGarageBand},
    {"forte", kHostForte},
    {"chainer", kHostChainer},
    {"audition", kHostAudition},
    {"orion", kHostOrion},
    {"sawstudio", kHostSAWStudio},
    {"logic", kHostLogic},
    {"digital", kHostDigitalPerformer},
    {"audiomulch", kHostAudioMulch},
    {"presonus", kHostStudioOne},
    {"vst3plugintesthost", kHostVST3TestHost},
    {"protools", kHostProTools},
    {"ardour", kHostArdour},
    {"openmpt", kHostOpenMPT},
    {"renoise", kHostRenoise},
    {"standalone", kHostStandalone},
    {"wavelab", kHostWaveLab},
};

}  // namespace

IHostKind HostIdFromName(const char* name)
{
  if (!name) return kHostUnknown;
  char work[kNameWorkSize];
  int n = 0;
  for (; n < kNameWorkSize - 1 && name[n]; ++n)
  {
    const char c = name[n];
    work[n] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  work[n] = '\0';

  for (const HostKey& k : kHostKeys)
    if (std::strstr(work, k.key)) return k.code;
  return kHostUnknown;
}

#if IFX_MAC_EXTRAS

void HostNameFromCode(int32_t code, char* out)
{
  // Display names by code 1..31; codes without a name of their own read "Unknown".
  static constexpr const char* kNames[] = {
      "Reaper",
      "ProTools",
      "Cubase",
      "Nuendo",
      "Sonar",
      "Vegas",
      "FLStudio",
      "Samplitude",
      "Live",
      "Unknown",
      "Unknown",
      "Unknown",
      "VSTScanner",
      "AULab",
      "Forte",
      "Chainer",
      "Audition",
      "Orion",
      "Unknown",
      "SAWStudio",
      "Logic",
      "GarageBand",
      "DigitalPerformer",
      "Standalone",
      "AudioMulch",
      "StudioOne",
      "VST3PluginTestHost",
      "Ardour",
      "Renoise",
      "OpenMPT",
      "WaveLab",
  };
  static_assert(sizeof(kNames) / sizeof(kNames[0]) == kHostWaveLab, "one name per code 1..31");
  if (!out) return;
  const char* name = (code >= 1 && code <= kHostWaveLab) ? kNames[code - 1] : "Unknown";
  CopyFixedText(out, kHostNameSize, name);
}

#endif  // IFX_MAC_EXTRAS

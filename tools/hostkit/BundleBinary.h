#pragma once
// Where a plug-in bundle keeps its binary: <bundle>/Contents/<platform folder>/<bundle name><suffix>
// (a VST3 bundle's folder is x86_64-linux or x86_64-win, an AAX bundle's x86_64-linux or x64).

#include <string>

namespace hostkit {

struct BundleLayout
{
  const char* folderName;      // in messages: "a VST3 bundle folder"
  std::string platformFolder;  // the folder inside Contents/
  const char* binarySuffix;    // ".so", ".vst3", ".aaxplugin"
};

// [main thread] The binary inside the bundle folder at path, or on Windows path itself when it
// names a file (the single-file form). False with a message in error.
bool findBundleBinary(const std::string& path, const BundleLayout& layout, std::string& binary,
                      std::string& error);

#if !defined(_WIN32)
// This machine's folder inside a Linux bundle's Contents/: "<machine>-linux" (x86_64-linux).
std::string linuxPlatformFolder();
#endif

}  // namespace hostkit

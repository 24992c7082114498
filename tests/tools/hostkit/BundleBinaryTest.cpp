// Finding a plug-in bundle's binary, and the messages for what is not a bundle.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/tools/FreshTempDir.h"
#include "tools/hostkit/BundleBinary.h"

namespace {

using namespace hostkit;
namespace fs = std::filesystem;

// A small tree of bundles is built on disk, then each path is looked up. Success and failure share
// one result column: it holds the binary's path when found is true and the exact error message
// otherwise.
TEST(BundleBinary, FindsTheBinaryOrSaysWhyNot)
{
#if defined(_WIN32)
  const BundleLayout layout{"a VST3 bundle folder", "x86_64-win", ".vst3"};
#else
  const BundleLayout layout{"a VST3 bundle folder", linuxPlatformFolder(), ".so"};
#endif
  const fs::path dir = tooltest::freshTempDir("hostkit-bundles");
  const fs::path binaryFolder = dir / "Fx.vst3" / "Contents" / layout.platformFolder;
  fs::create_directories(binaryFolder);
  // Contents exists here without a platform folder, so the lookup gets past the bundle itself and
  // fails on the binary.
  fs::create_directories(dir / "Empty.vst3" / "Contents");
  // The binary is named after the bundle folder's stem plus the suffix: Fx.vst3 holds Fx.vst3 on
  // Windows and Fx.so elsewhere.
  const fs::path binary = binaryFolder / (std::string("Fx") + layout.binarySuffix);
  // One byte is enough because the lookup only finds the file and does not load it. The temporary
  // stream closes at the end of the statement, so the file is complete before any lookup.
  std::ofstream(binary).put('x');
  std::ofstream(dir / "plain.txt").put('x');

  struct Case
  {
    const char* name;
    fs::path path;
    bool found;
    std::string result;  // the binary, or the message
  };
  // Appending "" adds a trailing separator, which leaves the path's last component empty; the name
  // Fx must still be derived from it.
  const Case kCases[] = {
    {"bundle folder", dir / "Fx.vst3", true, binary.u8string()},
    {"with a trailing separator", dir / "Fx.vst3" / "", true, binary.u8string()},
    {"missing", dir / "None.vst3", false, (dir / "None.vst3").u8string() + " does not exist"},
    {"no binary inside", dir / "Empty.vst3", false,
     "bundle has no binary at " + (dir / "Empty.vst3" / "Contents" / layout.platformFolder /
                                   (std::string("Empty") + layout.binarySuffix))
                                      .u8string()},
#if defined(_WIN32)
    {"a file is a module of its own", dir / "plain.txt", true, (dir / "plain.txt").u8string()},
#else
    {"a file", dir / "plain.txt", false,
     (dir / "plain.txt").u8string() + " is not a VST3 bundle folder"},
#endif
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    std::string found, error;
    EXPECT_EQ(findBundleBinary(c.path.u8string(), layout, found, error), c.found);
    EXPECT_EQ(c.found ? found : error, c.result);
  }
  fs::remove_all(dir);
}

}  // namespace

/*
 * Turns a bundle folder's path into the path of the binary inside it, built from the folder's own
 * name and the caller's BundleLayout. Filesystem queries take an error_code, so a failed lookup
 * ends in a message instead of an exception.
 */
#include "tools/hostkit/BundleBinary.h"

#include <filesystem>

#if !defined(_WIN32)
#include <sys/utsname.h>
#endif

namespace hostkit {

namespace fs = std::filesystem;

bool findBundleBinary(const std::string& path, const BundleLayout& layout, std::string& binary,
                      std::string& error)
{
  std::error_code ec;
  const fs::path p = fs::u8path(path);
  if (fs::is_directory(p, ec))
  {
    fs::path folder = p;
    // "Foo.vst3/" has an empty filename, which would give an empty stem; its parent path is
    // "Foo.vst3", and with suffix ".so" the binary is then Foo.so.
    if (!folder.has_filename()) folder = folder.parent_path();  // trailing separator
    const fs::path bin = folder / "Contents" / fs::u8path(layout.platformFolder) /
                         (folder.stem().u8string() + layout.binarySuffix);
    if (!fs::is_regular_file(bin, ec))
    {
      error = "bundle has no binary at " + bin.u8string();
      return false;
    }
    binary = bin.u8string();
    return true;
  }
#if defined(_WIN32)
  if (fs::is_regular_file(p, ec))
  {
    binary = p.u8string();
    return true;
  }
#endif
  error = fs::exists(p, ec) ? path + " is not " + layout.folderName : path + " does not exist";
  return false;
}

#if !defined(_WIN32)
std::string linuxPlatformFolder()
{
  struct utsname names
  {
  };
  if (uname(&names) != 0) return "x86_64-linux";
  return std::string(names.machine) + "-linux";
}
#endif

}  // namespace hostkit

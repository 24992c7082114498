#pragma once
// A fresh folder for a test's files.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

namespace tooltest {

// A fresh, empty folder under the test temp folder, unique per process: several build trees may
// run these suites at the same time.
inline std::filesystem::path freshTempDir(const std::string& name)
{
#if defined(_WIN32)
  const long pid = _getpid();
#else
  const long pid = static_cast<long>(getpid());
#endif
  const auto dir = std::filesystem::path(::testing::TempDir()) / (name + "-" + std::to_string(pid));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace tooltest

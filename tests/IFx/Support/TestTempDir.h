/*
 * Makes a uniquely named folder in the constructor, and in the destructor removes the entries in
 * it and then the folder itself. A test checks Ok() first, builds paths with File(), and uses the
 * static helpers, which take a full path, to write, read back and probe files. An empty mPath
 * marks a folder that was not created.
 */
#pragma once

// A fresh folder under the system's temporary folder for tests that write files; removed with
// everything in it when the object goes. POSIX only.

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class TestTempDir
{
public:
  TestTempDir()
  {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/ifx-test-XXXXXX";
    // mkdtemp overwrites the six X characters in place, so it needs a writable, zero-terminated
    // copy of the pattern.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data())) mPath = name.data();
  }
  ~TestTempDir()
  {
    if (mPath.empty()) return;
    if (DIR* dir = opendir(mPath.c_str()))
    {
      while (dirent* entry = readdir(dir))
      {
        const std::string n = entry->d_name;
        if (n != "." && n != "..") std::remove((mPath + "/" + n).c_str());
      }
      closedir(dir);
    }
    // rmdir only removes an empty folder, so the entries have to go first.
    rmdir(mPath.c_str());
  }
  TestTempDir(const TestTempDir&) = delete;
  TestTempDir& operator=(const TestTempDir&) = delete;

  bool Ok() const { return !mPath.empty(); }
  std::string File(const std::string& name) const { return mPath + "/" + name; }

  static bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }
  static std::vector<uint8_t> Read(const std::string& path)
  {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, just like an empty file.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  static std::string ReadText(const std::string& path)
  {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Write(const std::string& path, const std::vector<uint8_t>& bytes)
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

private:
  std::string mPath;
};

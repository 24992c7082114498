// The system calls the Windows editor reaches outside the plug-in through, under Wine: the
// Internet state comes from the system's wininet.dll even when a DLL of that name lies in the
// host program's folder and in the current folder (this program runs in a folder holding one).

#include <gtest/gtest.h>

#include <cwctype>
#include <string>

#include "IFx/Win/IWinSystemCalls.h"
#include "PlantedWininet.h"

namespace {

std::wstring Lower(std::wstring s)
{
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
  return s;
}

std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }

std::wstring ModulePath(HMODULE module)
{
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(module, path, MAX_PATH);
  return path;
}

TEST(IWinSystemCalls, WininetIsLoadedFromTheSystemFolderOnly)
{
  const std::wstring programFolder = FolderOf(ModulePath(nullptr));
  ASSERT_NE(GetFileAttributesW((programFolder + L"\\wininet.dll").c_str()), INVALID_FILE_ATTRIBUTES)
      << "the planted DLL beside the program";
  ASSERT_EQ(GetModuleHandleW(L"wininet.dll"), nullptr) << "nothing loaded it before";

  DWORD flags = 0;
  IWinSystemCalls::Defaults().internetGetConnectedState(&flags, 0);
  EXPECT_NE(flags, kPlantedWininetMark) << "the planted DLL answered";

  HMODULE loaded = GetModuleHandleW(L"wininet.dll");
  ASSERT_NE(loaded, nullptr);
  wchar_t system[MAX_PATH] = {};
  ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
  EXPECT_EQ(Lower(FolderOf(ModulePath(loaded))), Lower(system));
}

}  // namespace

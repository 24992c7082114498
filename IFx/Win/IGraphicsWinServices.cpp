// The Windows editor window's services: the editor's images from the module's resources,
// opening a link or a folder, the clipboard's text and the folder paths.

#include "IFx/Win/IGraphicsWin.h"  // windows.h, before the shell's headers

#include <shellapi.h>
#include <shlobj.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <cwchar>
#include <string>

#include "IFx/Core/IGrowString.h"
#include "IFx/Win/IWinSystemCalls.h"
#include "platform/lice/LICE_PNG.h"

namespace {
// A module's file name: 255 characters and the zero.
constexpr DWORD kModuleNameSize = 256;
// ShellExecute's results above this are success.
constexpr INT_PTR kShellExecuteFailureLimit = 32;

// The web addresses OpenLocation opens.
constexpr const char* kWebPrefixes[] = {"http://", "https://"};

bool StartsWithNoCase(const char* text, const char* prefix)
{
  for (; *prefix; ++text, ++prefix)
  {
    if (std::tolower(static_cast<unsigned char>(*text)) != *prefix) return false;
  }
  return true;
}

// A character an address may hold as it stands: letters, digits and the marks of an address's
// syntax. Blanks, quotes, controls and everything else (which would have to be written as %xx)
// are refused: the shell hands the address to the browser on a command line.
bool IsAddressChar(unsigned char c)
{
  return std::isalnum(c) || (c != 0 && std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr);
}

// An http:// or https:// address with something after the prefix, of address characters only.
bool IsWebAddress(const char* target)
{
  for (const char* prefix : kWebPrefixes)
  {
    if (!StartsWithNoCase(target, prefix)) continue;
    const char* rest = target + std::strlen(prefix);
    if (!*rest) return false;
    for (const char* p = target; *p; ++p)
    {
      if (!IsAddressChar(static_cast<unsigned char>(*p))) return false;
    }
    return true;
  }
  return false;
}

// An existing folder on a local drive, named by an absolute path ("C:\..."): no network share,
// no device path, no stream name, no control character.
bool IsLocalFolder(const char* target)
{
  const size_t length = std::strlen(target);
  if (length < 3 || length >= MAX_PATH) return false;
  if (!std::isalpha(static_cast<unsigned char>(target[0])) || target[1] != ':' ||
      (target[2] != '\\' && target[2] != '/'))
    return false;
  for (const char* p = target; *p; ++p)
  {
    const auto c = static_cast<unsigned char>(*p);
    if (c < ' ' || (*p == ':' && p != target + 1)) return false;
  }
  const DWORD attributes = GetFileAttributesA(target);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A special folder's current path; empty when the shell has none.
void ShellFolderPath(int csidl, IGrowString& path)
{
  char buffer[MAX_PATH] = {};  // the shell writes at most MAX_PATH characters with the zero
  if (FAILED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer)))
  {
    path.Set("");
    return;
  }
  path.Set(0, buffer, static_cast<int32_t>(strnlen(buffer, MAX_PATH - 1)));
}

// True when the name's extension (after its last '.') is "png" in any case.
bool HasPngExtension(const char* name)
{
  const char* dot = name ? std::strrchr(name, '.') : nullptr;
  if (!dot) return false;
  const char* ext = dot + 1;
  static constexpr char kPng[] = "png";
  for (size_t i = 0; i < sizeof(kPng); ++i)
  {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(ext[i])));
    if (c != kPng[i]) return false;
  }
  return true;
}
}  // namespace

LICE_IBitmap* IGraphicsWin::LoadBitmapResource(int32_t id, const char* name)
{
  if (!HasPngExtension(name)) return nullptr;
  return LICE_LoadPNGFromResource(mHInstance, id);
}

// --- Folder paths ----------------------------------------------------------------------------

void IGraphicsWin::GetModuleFolder(HMODULE module, IGrowString& folder)
{
  folder.Set("");
  char name[kModuleNameSize];
  const DWORD length = GetModuleFileNameA(module, name, kModuleNameSize);
  // A name that filled the buffer was cut: its folder is not known.
  if (length == 0 || length >= kModuleNameSize) return;
  name[length] = '\0';
  const char* last = std::strrchr(name, '\\');
  if (last && last < name + length - 1) folder.Set(0, name, static_cast<int32_t>(last - name + 1));
}

void IGraphicsWin::ExecutablePath(IGrowString& path) { GetModuleFolder(nullptr, path); }

void IGraphicsWin::PluginFolderPath(IGrowString& path) { GetModuleFolder(mHInstance, path); }

void IGraphicsWin::DesktopFolderPath(IGrowString& path) { ShellFolderPath(CSIDL_DESKTOP, path); }

void IGraphicsWin::DocumentsFolderPath(IGrowString& path) { ShellFolderPath(CSIDL_PERSONAL, path); }

void IGraphicsWin::AppSupportFolderPath(IGrowString& path, bool system)
{
  ShellFolderPath(system ? CSIDL_COMMON_APPDATA : CSIDL_LOCAL_APPDATA, path);
}

// --- Opening a location ----------------------------------------------------------------------

bool IGraphicsWin::OpenLocation(const char* target, const char* caption, const char* confirm,
                                const char* offline)
{
  // Only web addresses and local folders are opened: any other text could start a program or
  // open a document the user never saw.
  if (!target) return false;
  const bool web = IsWebAddress(target);
  if (!web && !IsLocalFolder(target)) return false;
  const IWinSystemCalls& calls = IWinSystemCalls::Current();
  if (confirm && calls.messageBox(mWindow, confirm, caption, MB_YESNO) != IDYES) return false;
  // Only a web address needs the connection.
  DWORD connection = 0;
  if (!web || calls.internetGetConnectedState(&connection, 0))
  {
    const HINSTANCE result =
        calls.shellExecute(mWindow, "open", target, nullptr, nullptr, SW_SHOWNORMAL);
    if (reinterpret_cast<INT_PTR>(result) > kShellExecuteFailureLimit) return true;
  }
  if (offline) calls.messageBox(mWindow, offline, caption, MB_OK);
  return false;
}

// --- Clipboard -------------------------------------------------------------------------------

bool IGraphicsWin::ClipboardText(IGrowString& text)
{
  text.Set("");
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(mWindow)) return false;
  bool read = false;
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  const auto* wide = data ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
  if (wide)
  {
    // The text ends at its zero or at the end of the block, whichever comes first: a block
    // without a zero is never read past.
    const size_t length = wcsnlen(wide, GlobalSize(data) / sizeof(wchar_t));
    if (length == 0)
      read = true;
    else if (length <= static_cast<size_t>(INT_MAX))
    {
      const int chars = static_cast<int>(length);
      const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, chars, nullptr, 0, nullptr, nullptr);
      if (bytes > 0)
      {
        std::string utf8(static_cast<size_t>(bytes), '\0');
        if (WideCharToMultiByte(CP_UTF8, 0, wide, chars, utf8.data(), bytes, nullptr, nullptr) ==
            bytes)
          read = text.Set(0, utf8.data(), bytes);
      }
    }
    GlobalUnlock(data);
  }
  CloseClipboard();
  if (!read) text.Set("");
  return read;
}

// The Windows editor window's dialogs: the message box owned by the host's top-level window, the
// file dialog and the colour dialog.

#include "IFx/Win/IGraphicsWin.h"  // windows.h, before the dialogs' header

#include <commdlg.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "IFx/Win/IWinSystemCalls.h"

namespace {
// The window class names compared when the host's window is looked for again.
constexpr int32_t kClassNameChars = 128;

// The file dialog's buffers: the chosen name (255 characters and its zero), the initial folder,
// the filter (description and pattern, each with its zero, and a final zero) and the default
// extension.
constexpr size_t kNameBufferSize = 256;
constexpr size_t kFolderBufferSize = 256;
constexpr size_t kFilterBufferSize = 256;
constexpr size_t kDefaultExtensionSize = 16;
// The longest joined pattern: twice it, with three zeros, fills the filter buffer.
constexpr size_t kMostPatternChars = (kFilterBufferSize - 3) / 2;
// The longest folder a chosen file gives.
constexpr size_t kMostFolderChars = 256;
constexpr int32_t kSaveAction = 1;

// Copies `text` with its zero into `buffer` when it fits; otherwise the buffer stays empty (a
// cut name or folder would name something else).
template <size_t N>
void CopyIfFits(char (&buffer)[N], const IGrowString& text)
{
  buffer[0] = '\0';
  const auto length = static_cast<size_t>(text.Length());
  if (length < N) std::memcpy(buffer, text.Get(), length + 1);
}

// The filter and default extension for a space-separated list of extensions: each word w
// becomes *.w, joined with ';'. Words that would make the pattern longer than the filter buffer
// holds are left out (whole words only); a first word too long for its buffer gives no default
// extension. False when no pattern results.
bool MakeFilter(const char* extensions, char (&filter)[kFilterBufferSize],
                char (&defaultExtension)[kDefaultExtensionSize])
{
  std::string pattern;
  defaultExtension[0] = '\0';
  bool first = true;
  for (const char* p = extensions; *p;)
  {
    while (*p == ' ') ++p;
    const char* end = p;
    while (*end && *end != ' ') ++end;
    const auto length = static_cast<size_t>(end - p);
    if (length == 0) break;
    if (first && length < kDefaultExtensionSize)
    {
      std::memcpy(defaultExtension, p, length);
      defaultExtension[length] = '\0';
    }
    first = false;
    const size_t added = (pattern.empty() ? 0 : 1) + 2 + length;
    if (pattern.size() + added > kMostPatternChars) break;
    if (!pattern.empty()) pattern += ';';
    pattern += "*.";
    pattern.append(p, length);
    p = end;
  }
  if (pattern.empty()) return false;
  // description, zero, pattern, zero, final zero
  const size_t n = pattern.size();
  std::memcpy(filter, pattern.c_str(), n + 1);
  std::memcpy(filter + n + 1, pattern.c_str(), n + 1);
  filter[2 * n + 2] = '\0';
  return true;
}
}  // namespace

// --- Message box -----------------------------------------------------------------------------

void IGraphicsWin::GetHostTopWindowClass(HWND window, IGrowString& className)
{
  char name[kClassNameChars] = {};
  const int n = GetClassNameA(window, name, kClassNameChars);
  className.Set(0, name, std::max(n, 0));
}

BOOL CALLBACK IGraphicsWin::FindHostTopWindowProc(HWND window, LPARAM lParam)
{
  auto* editor = reinterpret_cast<IGraphicsWin*>(lParam);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != editor->mProcessId) return TRUE;
  char name[kClassNameChars] = {};
  GetClassNameA(window, name, kClassNameChars);
  if (std::strcmp(name, editor->mHostTopWindowClass.Get()) != 0) return TRUE;
  editor->mHostTopWindow = window;
  return FALSE;
}

void IGraphicsWin::FindHostTopWindow()
{
  // A window found before may have been destroyed since (the host closed the window the editor
  // was in): then it is looked for again, never handed to the message box.
  if (mHostTopWindow && IsWindow(mHostTopWindow)) return;
  mHostTopWindow = nullptr;
  if (mParentWindow && IsWindow(mParentWindow))
  {
    HWND top = mParentWindow;
    while (HWND parent = GetParent(top)) top = parent;
    mHostTopWindow = top;
    GetHostTopWindowClass(top, mHostTopWindowClass);
  }
  else if (mHostTopWindowClass.Length() > 0)
  {
    mProcessId = GetCurrentProcessId();
    EnumWindows(FindHostTopWindowProc, reinterpret_cast<LPARAM>(this));
  }
}

int32_t IGraphicsWin::ShowAlert(const char* text, const char* caption, int32_t type)
{
  FindHostTopWindow();
  return IWinSystemCalls::Current().messageBox(mHostTopWindow, text, caption,
                                               static_cast<UINT>(type));
}

// --- File dialog -----------------------------------------------------------------------------

void IGraphicsWin::AskForFile(IGrowString& file, int32_t action, IGrowString& folder,
                              const char* extensions)
{
  if (!mWindow)
  {
    file.Set("");
    return;
  }
  char name[kNameBufferSize];
  CopyIfFits(name, file);
  if (folder.Length() == 0) DesktopFolderPath(folder);
  char initialFolder[kFolderBufferSize];
  CopyIfFits(initialFolder, folder);

  OPENFILENAMEA dialog = {};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = mWindow;
  dialog.lpstrFile = name;
  dialog.nMaxFile = kNameBufferSize - 1;
  dialog.lpstrInitialDir = initialFolder[0] ? initialFolder : nullptr;

  char filter[kFilterBufferSize];
  char defaultExtension[kDefaultExtensionSize];
  if (extensions && *extensions && MakeFilter(extensions, filter, defaultExtension))
  {
    dialog.lpstrFilter = filter;
    if (defaultExtension[0]) dialog.lpstrDefExt = defaultExtension;
  }

  BOOL chosen = FALSE;
  if (action == kSaveAction)
  {
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    chosen = GetSaveFileNameA(&dialog);
  }
  else
  {
    dialog.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    chosen = GetOpenFileNameA(&dialog);
  }
  if (!chosen)
  {
    file.Set("");
    return;
  }
  const size_t length = strnlen(name, kNameBufferSize - 1);
  // The folder: the drive and directory, everything up to the last separator.
  size_t folderLength = 0;
  for (size_t i = 0; i < length; ++i)
  {
    if (name[i] == '\\' || name[i] == '/' || (i == 1 && name[i] == ':')) folderLength = i + 1;
  }
  if (folderLength > 0)
    folder.Set(0, name, static_cast<int32_t>(std::min(folderLength, kMostFolderChars)));
  file.Set(0, name, static_cast<int32_t>(length));
}

// --- Colour dialog ---------------------------------------------------------------------------

UINT_PTR CALLBACK IGraphicsWin::ColorDialogHookProc(HWND dialog, UINT message, WPARAM,
                                                    LPARAM lParam)
{
  if (message == WM_INITDIALOG && lParam)
  {
    const auto* choose = reinterpret_cast<const CHOOSECOLORA*>(lParam);
    const auto* prompt = reinterpret_cast<const char*>(choose->lCustData);
    if (prompt) SetWindowTextA(dialog, prompt);
  }
  return 0;
}

bool IGraphicsWin::PromptForColor(IColor& color, const char* prompt)
{
  if (!mWindow) return false;
  if (!mCustomColors)
  {
    mCustomColors = std::make_unique<COLORREF[]>(kCustomColorCount);  // zeroed
  }
  CHOOSECOLORA dialog = {};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = mWindow;
  dialog.rgbResult =
      RGB(static_cast<BYTE>(color.R), static_cast<BYTE>(color.G), static_cast<BYTE>(color.B));
  dialog.lpCustColors = mCustomColors.get();
  dialog.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK | CC_SOLIDCOLOR | CC_ANYCOLOR;
  dialog.lCustData = reinterpret_cast<LPARAM>(prompt);
  dialog.lpfnHook = ColorDialogHookProc;
  if (!ChooseColorA(&dialog)) return false;
  mPickedColor = IColor(255, GetRValue(dialog.rgbResult), GetGValue(dialog.rgbResult),
                        GetBValue(dialog.rgbResult));
  return true;
}

// The Windows editor window's services: the editor's images from the module's resources, and the
// prompts, dialogs, clipboard and folder paths, which this window does not offer yet (each
// answers "nothing chosen" or an empty text, and shows nothing).

#include <cctype>
#include <cstring>

#include "IFx/Core/IGrowString.h"
#include "IFx/Win/IGraphicsWin.h"
#include "platform/lice/LICE_PNG.h"

namespace {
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

int32_t IGraphicsWin::ShowAlert(const char*, const char*, int32_t) { return 0; }

IPopupMenu* IGraphicsWin::CreatePopupMenu(IPopupMenu&, const IRECT&) { return nullptr; }

void IGraphicsWin::CreateTextEntry(IControl*, const IText&, const IRECT&, const char*,
                                   IFxParameter*)
{
}

void IGraphicsWin::ExecutablePath(IGrowString& path) { path.Set(""); }

void IGraphicsWin::PluginFolderPath(IGrowString& path) { path.Set(""); }

void IGraphicsWin::DesktopFolderPath(IGrowString& path) { path.Set(""); }

void IGraphicsWin::DocumentsFolderPath(IGrowString& path) { path.Set(""); }

void IGraphicsWin::AppSupportFolderPath(IGrowString& path, bool) { path.Set(""); }

void IGraphicsWin::AskForFile(IGrowString& file, int32_t, IGrowString&, const char*)
{
  file.Set("");
}

bool IGraphicsWin::PromptForColor(IColor&, const char*) { return false; }

bool IGraphicsWin::OpenLocation(const char*, const char*, const char*, const char*)
{
  return false;
}

bool IGraphicsWin::ClipboardText(IGrowString& text)
{
  text.Set("");
  return false;
}

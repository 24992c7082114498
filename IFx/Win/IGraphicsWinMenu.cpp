// The Windows editor window's popup menus: the native menu built from the IPopupMenu model (command
// ids numbered in blocks, one per menu, depth first), shown modally at the prompt rectangle's
// left-bottom corner, and the chosen command found again in the model.
//
// Threads: the editor window's thread; the menu's own message loop runs inside CreatePopupMenu
// (the editor keeps getting its timer and paint messages meanwhile).

#include "IFx/Graphics/IPopupMenu.h"
#include "IFx/Win/IGraphicsWin.h"

// [UI thread]
HMENU IGraphicsWin::BuildNativeMenu(const IPopupMenu& menu, int32_t& base)
{
  HMENU native = ::CreatePopupMenu();
  if (!native) return nullptr;
  const int32_t first = base;
  const int32_t count = menu.NItems();
  // The menu's own ids are taken before any submenu numbers its entries.
  base = first + count;
  IGrowString text;
  for (int32_t i = 0; i < count; ++i)
  {
    const IPopupMenuEntry* entry = menu.GetItem(i);
    if (entry->flags & IPopupMenuEntry::kSeparator)
    {
      AppendMenuA(native, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    menu.DisplayText(i, text);
    if (entry->submenu)
    {
      if (HMENU sub = BuildNativeMenu(*entry->submenu, base))
        AppendMenuA(native, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text.Get());
      continue;
    }
    UINT flags = MF_STRING;
    if (entry->flags & IPopupMenuEntry::kDisabled) flags |= MF_GRAYED;
    if (entry->flags & IPopupMenuEntry::kTitle) flags |= MF_DISABLED;
    if (entry->flags & IPopupMenuEntry::kChecked) flags |= MF_CHECKED;
    AppendMenuA(native, flags, static_cast<UINT_PTR>(first + i), text.Get());
  }
  return native;
}

// [UI thread]
IPopupMenu* IGraphicsWin::FindPopupSubmenu(int32_t id, int32_t& index, int32_t& base,
                                           IPopupMenu& menu)
{
  const int32_t first = base;
  const int32_t count = menu.NItems();
  base = first + count;
  if (id >= first && id < first + count)
  {
    index = id - first;
    return &menu;
  }
  for (int32_t i = 0; i < count; ++i)
  {
    IPopupMenu* sub = menu.GetItem(i)->submenu;
    if (!sub) continue;
    if (IPopupMenu* owner = FindPopupSubmenu(id, index, base, *sub)) return owner;
  }
  return nullptr;
}

// [UI thread]
IPopupMenu* IGraphicsWin::CreatePopupMenu(IPopupMenu& menu, const IRECT& rect)
{
  // The menu takes the mouse: no control stays captured.
  ReleaseMouseCapture();
  if (!mWindow) return nullptr;
  int32_t base = 0;
  HMENU native = BuildNativeMenu(menu, base);
  if (!native) return nullptr;

  const float s = static_cast<float>(DisplayScale());
  POINT at = {static_cast<LONG>(static_cast<float>(rect.left) * s),
              static_cast<LONG>(static_cast<float>(rect.bottom) * s)};
  ClientToScreen(mWindow, &at);

  IPopupMenu* result = nullptr;
  HWND owner = mWindow;
  // The window may be closed while the menu is open (its loop dispatches the host's messages).
  if (TrackPopupMenu(native, 0, at.x, at.y, 0, owner, nullptr) && mWindow == owner)
  {
    // The choice arrives as a WM_COMMAND posted to the editor window; a menu dismissed without
    // a choice posts none.
    MSG msg;
    if (PeekMessageA(&msg, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE) && HIWORD(msg.wParam) == 0)
    {
      const int32_t id = LOWORD(msg.wParam);
      int32_t index = -1;
      IPopupMenu* chosen = nullptr;
      if (id < menu.NItems())
      {
        chosen = &menu;
        index = id;
      }
      else
      {
        int32_t subBase = menu.NItems();
        for (int32_t i = 0; i < menu.NItems() && !chosen; ++i)
        {
          IPopupMenu* sub = menu.GetItem(i)->submenu;
          if (sub) chosen = FindPopupSubmenu(id, index, subBase, *sub);
        }
      }
      if (chosen)
      {
        chosen->SetChosenItemIdx(index);
        result = chosen;
      }
    }
  }
  DestroyMenu(native);
  if (!mWindow) return result;

  // The menu covered part of the editor.
  const RECT all = {0, 0, static_cast<LONG>(static_cast<float>(mWidth) * s),
                    static_cast<LONG>(static_cast<float>(mHeight) * s)};
  InvalidateRect(mWindow, &all, FALSE);
  return result;
}

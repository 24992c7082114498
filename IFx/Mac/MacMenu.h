#pragma once

// How the macOS editor turns a popup menu model into a native menu and reads the choice back.
// Item titles are the model's own (IPopupMenu::DisplayText: the entry's text behind the number
// of its prefix style).

#include <cstdint>

class IPopupMenu;
struct IPopupMenuEntry;

enum MacMenuItemKind : int32_t
{
  kMacMenuCommand = 0,    // an item that can be chosen
  kMacMenuSubmenu = 1,    // opens a nested menu; the entry's flags are not applied
  kMacMenuSeparator = 2,  // a separator line
};

struct MacMenuItemLook
{
  MacMenuItemKind kind = kMacMenuCommand;
  bool indented = false;  // a title entry: indented one level, and still enabled
  bool checked = false;
  bool enabled = true;
};

// [any thread] The native item for an entry: a submenu when it has one, else a separator when
// flagged so, else a command item with the title, check-mark and disabled flags applied.
MacMenuItemLook MacMenuItemLookOf(const IPopupMenuEntry& entry);

// [UI thread] The answer to a closed menu: the model of the menu that held the chosen item (the
// submenu's own model for a choice in a submenu) with its chosen index set to the item's
// position, or null (no model changed) without a model or with a negative position.
IPopupMenu* MacMenuAnswer(IPopupMenu* model, int32_t position);

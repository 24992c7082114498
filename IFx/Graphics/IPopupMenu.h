#pragma once

#include <cstdint>

#include "IFx/Core/IGrowString.h"
#include "IFx/Core/IPointerList.h"

class IPopupMenu;

// One entry of a popup menu.
struct IPopupMenuEntry
{
  enum Flags : int32_t
  {
    kNoFlags = 0,
    kDisabled = 1,  // shown but cannot be chosen
    kTitle = 2,
    kChecked = 4,    // shown with a check mark
    kSeparator = 8,  // a separator line; the text is not shown
  };

  IGrowString text;
  IPopupMenu* submenu = nullptr;  // not owned: the builder of the menus frees submenus
  int32_t flags = kNoFlags;
};

// The platform-independent description of a popup menu: entries with texts, flags and optional
// submenus, and the position of the entry the user chose. A platform's CreatePopupMenu shows it
// and writes the choice back into the menu that holds the chosen entry.
class IPopupMenu
{
public:
  // How entry texts are numbered when shown: by the entry's 1-based position within its own
  // menu, before the text.
  enum PrefixStyle : int32_t
  {
    kNoPrefix = 0,
    kPrefixOneDigit = 1,     // "%1d: "
    kPrefixTwoDigits = 2,    // "%02d: "
    kPrefixThreeDigits = 3,  // "%03d: "
  };

  IPopupMenu() = default;
  IPopupMenu(const IPopupMenu&) = delete;
  IPopupMenu& operator=(const IPopupMenu&) = delete;
  // Frees the entries (last to first); submenus stay.
  ~IPopupMenu();

  // Appends an entry with a copy of `text` (null is taken as ""). Returns it, or null when the
  // list cannot grow (nothing added).
  IPopupMenuEntry* AddItem(const char* text, int32_t flags = IPopupMenuEntry::kNoFlags,
                           IPopupMenu* submenu = nullptr);
  // A separator entry.
  IPopupMenuEntry* AddSeparator() { return AddItem("", IPopupMenuEntry::kSeparator); }

  int32_t NItems() const { return mEntries.Count(); }
  // The entry at `index`, null outside the list.
  IPopupMenuEntry* GetItem(int32_t index) const { return mEntries.Get(index); }

  int32_t GetPrefixStyle() const { return mPrefixStyle; }
  void SetPrefixStyle(int32_t style) { mPrefixStyle = style; }
  // -1 until a choice.
  int32_t GetChosenItemIdx() const { return mChosenIndex; }
  void SetChosenItemIdx(int32_t index) { mChosenIndex = index; }

  // The text an entry is shown with: the entry's text behind its number by the prefix style
  // (position is 0-based; the number shown is position + 1). Empty for a position outside the
  // list. Platforms use it when they build the native menu.
  void DisplayText(int32_t position, IGrowString& out) const;

private:
  int32_t mPrefixStyle = kNoPrefix;
  int32_t mChosenIndex = -1;
  IPointerList<IPopupMenuEntry> mEntries;  // owned
};

#include "IFx/Graphics/IPopupMenu.h"

IPopupMenu::~IPopupMenu()
{
  // Entries only; submenus belong to whoever built them.
  mEntries.DeleteAll(true);
}

IPopupMenuEntry* IPopupMenu::AddItem(const char* text, int32_t flags, IPopupMenu* submenu)
{
  auto* entry = new IPopupMenuEntry();
  entry->text.Set(text ? text : "");
  entry->flags = flags;
  entry->submenu = submenu;
  if (!mEntries.Add(entry))
  {
    delete entry;
    return nullptr;
  }
  return entry;
}

void IPopupMenu::DisplayText(int32_t position, IGrowString& out) const
{
  const IPopupMenuEntry* entry = GetItem(position);
  if (!entry)
  {
    out.Set("");
    return;
  }
  // The number is the entry's 1-based position within this menu; a submenu counts from 1 again.
  constexpr int32_t kMaxPrefixLength = 16;
  const int32_t number = position + 1;
  switch (mPrefixStyle)
  {
    case kPrefixOneDigit: FormatIntoString(out, kMaxPrefixLength, "%1d: ", number); break;
    case kPrefixTwoDigits: FormatIntoString(out, kMaxPrefixLength, "%02d: ", number); break;
    case kPrefixThreeDigits: FormatIntoString(out, kMaxPrefixLength, "%03d: ", number); break;
    default: out.Set(""); break;
  }
  out.Append(entry->text.Get());
}

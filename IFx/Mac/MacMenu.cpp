/*
 * Translates model entries into the look of native items and writes a choice back into its model.
 */
#include "IFx/Mac/MacMenu.h"

#include "IFx/Graphics/IPopupMenu.h"

MacMenuItemLook MacMenuItemLookOf(const IPopupMenuEntry& entry)
{
  MacMenuItemLook look;
  if (entry.submenu)
  {
    // The early return keeps the other defaults, so an entry flagged disabled still opens its
    // submenu.
    look.kind = kMacMenuSubmenu;
    return look;
  }
  if (entry.flags & IPopupMenuEntry::kSeparator)
  {
    look.kind = kMacMenuSeparator;
    return look;
  }
  look.indented = (entry.flags & IPopupMenuEntry::kTitle) != 0;
  look.checked = (entry.flags & IPopupMenuEntry::kChecked) != 0;
  look.enabled = (entry.flags & IPopupMenuEntry::kDisabled) == 0;
  return look;
}

IPopupMenu* MacMenuAnswer(IPopupMenu* model, int32_t position)
{
  if (!model || position < 0) return nullptr;
  model->SetChosenItemIdx(position);
  return model;
}

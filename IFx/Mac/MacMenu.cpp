#include "IFx/Mac/MacMenu.h"

#include "IFx/Graphics/IPopupMenu.h"

MacMenuItemSpec MacMenuItemSpecOf(const IPopupMenuEntry& entry)
{
  MacMenuItemSpec spec;
  if (entry.submenu)
  {
    spec.kind = kMacMenuSubmenu;
    return spec;
  }
  if (entry.flags & IPopupMenuEntry::kSeparator)
  {
    spec.kind = kMacMenuSeparator;
    return spec;
  }
  spec.indented = (entry.flags & IPopupMenuEntry::kTitle) != 0;
  spec.checked = (entry.flags & IPopupMenuEntry::kChecked) != 0;
  spec.enabled = (entry.flags & IPopupMenuEntry::kDisabled) == 0;
  return spec;
}

IPopupMenu* MacMenuAnswer(IPopupMenu* model, int32_t position)
{
  if (!model || position < 0) return nullptr;
  model->SetChosenItemIdx(position);
  return model;
}

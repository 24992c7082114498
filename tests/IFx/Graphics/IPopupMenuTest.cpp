/*
 * Exercises the popup menu model: entries are appended in order, read back by index, and turned
 * into display text with an optional number prefix. Each test builds its menus as locals and fills
 * them before reading. A submenu is a separate object that the parent's entry points to, declared
 * before the parent and so destroyed after it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "IFx/Graphics/IPopupMenu.h"

namespace {

TEST(IPopupMenu, NewMenuHasNoEntriesNoPrefixAndNoChoice)
{
  IPopupMenu menu;
  EXPECT_EQ(menu.NItems(), 0);
  EXPECT_EQ(menu.GetPrefixStyle(), IPopupMenu::kNoPrefix);
  EXPECT_EQ(menu.GetChosenItemIdx(), -1);
  EXPECT_EQ(menu.GetItem(0), nullptr);
}

TEST(IPopupMenu, EntriesKeepOrderFlagsSubmenuAndACopyOfTheirText)
{
  IPopupMenu sub;
  IPopupMenu menu;
  char text[16];
  std::strcpy(text, "Low pass");
  menu.AddItem(text, IPopupMenuEntry::kChecked);
  std::strcpy(text, "overwritten");  // the entry keeps its own copy
  menu.AddItem("More", IPopupMenuEntry::kNoFlags, &sub);
  menu.AddSeparator();
  // A null text is stored as an empty string, so the entry can be read like the others.
  menu.AddItem(nullptr, IPopupMenuEntry::kDisabled | IPopupMenuEntry::kTitle);

  ASSERT_EQ(menu.NItems(), 4);
  EXPECT_STREQ(menu.GetItem(0)->text.Get(), "Low pass");
  EXPECT_EQ(menu.GetItem(0)->flags, IPopupMenuEntry::kChecked);
  EXPECT_EQ(menu.GetItem(0)->submenu, nullptr);
  EXPECT_EQ(menu.GetItem(1)->submenu, &sub);
  EXPECT_EQ(menu.GetItem(2)->flags, IPopupMenuEntry::kSeparator);
  EXPECT_STREQ(menu.GetItem(3)->text.Get(), "");
  // The two flags are separate bits that together make 3.
  EXPECT_EQ(menu.GetItem(3)->flags, 3);
  // Index 4 is one past the last of four entries; out-of-range indices on either side give null.
  EXPECT_EQ(menu.GetItem(4), nullptr);
  EXPECT_EQ(menu.GetItem(-1), nullptr);
}

TEST(IPopupMenu, PrefixNumbersEachEntryByItsPositionWithinItsOwnMenu)
{
  struct Case
  {
    int32_t style;
    const char* third;
    const char* firstOfSubmenu;
  };
  constexpr Case kCases[] = {
      {IPopupMenu::kNoPrefix, "Band pass", "Inner"},
      {IPopupMenu::kPrefixOneDigit, "3: Band pass", "1: Inner"},
      {IPopupMenu::kPrefixTwoDigits, "03: Band pass", "01: Inner"},
      {IPopupMenu::kPrefixThreeDigits, "003: Band pass", "001: Inner"},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.style);
    IPopupMenu sub;
    sub.SetPrefixStyle(c.style);
    sub.AddItem("Inner");
    IPopupMenu menu;
    menu.SetPrefixStyle(c.style);
    menu.AddItem("Low pass");
    menu.AddItem("High pass", IPopupMenuEntry::kNoFlags, &sub);
    menu.AddItem("Band pass");

    IGrowString shown;
    menu.DisplayText(2, shown);
    EXPECT_STREQ(shown.Get(), c.third);
    // A submenu counts from 1 again.
    sub.DisplayText(0, shown);
    EXPECT_STREQ(shown.Get(), c.firstOfSubmenu);
    // shown still holds the submenu's text here, so an empty result means DisplayText clears its
    // output for an index past the end.
    menu.DisplayText(3, shown);
    EXPECT_STREQ(shown.Get(), "");
  }
}

TEST(IPopupMenu, DestroyingAMenuLeavesItsSubmenusIntact)
{
  IPopupMenu sub;
  sub.AddItem("1/4");
  {
    // The inner scope destroys the menu while sub lives on; sub is a local, so a menu that deleted
    // its submenus would corrupt memory here.
    IPopupMenu menu;
    menu.AddItem("Sync", IPopupMenuEntry::kNoFlags, &sub);
    menu.AddItem("Free");
  }
  // Still fully usable (the sanitizer build catches a freed submenu).
  ASSERT_EQ(sub.NItems(), 1);
  EXPECT_STREQ(sub.GetItem(0)->text.Get(), "1/4");
  sub.AddItem("1/8");
  EXPECT_EQ(sub.NItems(), 2);
}

}  // namespace

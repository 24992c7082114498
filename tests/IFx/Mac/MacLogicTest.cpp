// The macOS editor's portable rules: coordinates, pixel doubling, keys and modifiers, the text
// field, menus, alerts and the texts derived from bundle and system answers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "IFx/Graphics/IPopupMenu.h"
#include "IFx/Mac/MacAlert.h"
#include "IFx/Mac/MacBundle.h"
#include "IFx/Mac/MacGeometry.h"
#include "IFx/Mac/MacInput.h"
#include "IFx/Mac/MacMenu.h"
#include "IFx/Mac/MacRetina.h"
#include "IFx/Mac/MacTextField.h"

namespace {

constexpr int32_t kH = 524;  // the plug-in's editor height in points

// Widens byte by byte, so each char becomes one UTF-16 unit. That matches the text only for ASCII;
// rows with other letters use u"" literals instead.
std::u16string U(const char* text) { return std::u16string(text, text + std::strlen(text)); }
// Borrows the string's buffer without copying it. Keep the string in a named variable for as long
// as the pointer is used; the tests below do so before each call.
const uint16_t* Units(const std::u16string& s)
{
  return reinterpret_cast<const uint16_t*>(s.data());
}

// --- Coordinates ---------------------------------------------------------------------------------

TEST(MacGeometry, EditorRectangleToViewAndBack)
{
  // A control at (10, 20, 50, 30): bottom-left origin, one point larger each way.
  const IMacRect v = MacViewRectFromEditor(IRECT(10, 20, 50, 30), kH);
  EXPECT_EQ(v.x, 10);
  // The flipped y is the rectangle's lower edge: 524 - 30 - 1 = 493. With the height of 11 its
  // upper edge is 504, which is 524 - 20, the editor's top.
  EXPECT_EQ(v.y, kH - 30 - 1);
  EXPECT_EQ(v.w, 41);
  EXPECT_EQ(v.h, 11);

  // drawRect: rectangles, each value truncated on its own.
  EXPECT_EQ(MacEditorRectFromView(IMacRect{0, 0, 640, 524}, kH), IRECT(0, 0, 640, 524));
  // The fractions are chosen to show the order of truncation. Truncating first gives right = 10 +
  // 40 = 50 and top = 524 - (10 + 493) = 21; adding first would give 51 and 20. No extra point is
  // removed here, so this is not the exact inverse of MacViewRectFromEditor: its result (10, 493,
  // 41, 11) would come back with right 51 and bottom 31.
  EXPECT_EQ(MacEditorRectFromView(IMacRect{10.9, 493.7, 40.9, 10.9}, kH),
            IRECT(10, kH - (10 + 493), 50, kH - 493));
  // Extreme values saturate instead of overflowing.
  const IRECT huge = MacEditorRectFromView(IMacRect{1e300, -1e300, 1e300, 0}, kH);
  EXPECT_EQ(huge.left, INT32_MAX);
  // Bottom is the height minus y, so a hugely negative y pushes it past the top of the int32
  // range. Clamping y alone is not enough, because 524 - INT32_MIN does not fit either.
  EXPECT_EQ(huge.bottom, INT32_MAX);
}

// The rule is x = trunc(px) - 2 and y = H - trunc(py) - 3. For (12.9, 100.9) that is 12 - 2 = 10
// and 524 - 100 - 3 = 421. At -0.5 truncation gives 0, hence (-2, 521), where rounding down would
// give (-3, 522).
TEST(MacGeometry, MousePositionsCarryTheEditorsOffsets)
{
  struct Case
  {
    const char* name;
    IMacPoint p;
    int32_t x, y;
  };
  // Positions outside the editor are passed through as negative coordinates and are not clamped,
  // as the top-left corner row shows.
  constexpr Case kCases[] = {
      {"(2, H - 3) is the editor's origin", {2, kH - 3}, 0, 0},
      {"the view's top-left corner", {0, kH}, -2, -3},
      {"fractions truncated before the offsets", {12.9, 100.9}, 10, kH - 100 - 3},
      {"negative fractions truncate toward zero", {-0.5, -0.5}, -2, kH - 3},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    // 99 is expected by no row, so an output that is left unwritten fails the comparison.
    int32_t x = 99, y = 99;
    MacEditorPointFromView(c.p, kH, &x, &y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

TEST(MacGeometry, WheelPopupTimerChildWindowAndCursor)
{
  EXPECT_EQ(MacWheelNotches(0.5), 0);
  // Truncation toward zero, not rounding down, which would give -2. Scrolling less than a whole
  // notch in either direction therefore counts as none.
  EXPECT_EQ(MacWheelNotches(-1.7), -1);
  EXPECT_EQ(MacWheelNotches(3.0), 3);
  // NaN and values beyond int32 need their own handling, since converting them straight to an
  // integer is undefined in C++.
  EXPECT_EQ(MacWheelNotches(std::nan("")), 0);
  EXPECT_EQ(MacWheelNotches(1e12), INT32_MAX);

  // The menu opens at (L, H - B - 5).
  const IMacPoint anchor = MacPopupMenuAnchor(MacViewRectFromEditor(IRECT(296, 409, 344, 457), kH));
  EXPECT_EQ(anchor.x, 296);
  // The anchor is derived from the view rectangle, whose y is 524 - 457 - 1 = 66. The menu opens
  // four points below that, at 62.
  EXPECT_EQ(anchor.y, kH - 457 - 5);

  EXPECT_DOUBLE_EQ(MacTimerInterval(25), 0.04);
  // The interval is the reciprocal of the rate, 1 / 25 = 0.04; a rate of 0 falls back to 1.0
  // instead of dividing by zero.
  EXPECT_DOUBLE_EQ(MacTimerInterval(0), 1.0);

  // Centred over a wider host window, at its left over a narrower one.
  const IMacRect child = MacChildWindowFrame(IMacRect{100, 50, 801, 600}, 640, 524);
  // The spare width is 801 - 640 = 161, and its half, 80.5, is truncated to 80. The odd host width
  // is there to pin that rounding.
  EXPECT_EQ(child.x, 100 + 80);
  EXPECT_EQ(child.y, 50);
  EXPECT_EQ(child.w, 640);
  EXPECT_EQ(child.h, 524);
  // Plain centring would give 100 + (500 - 640) / 2 = 30, left of the host window, so the offset
  // stops at 0.
  EXPECT_EQ(MacChildWindowFrame(IMacRect{100, 50, 500, 400}, 640, 524).x, 100);

  int32_t x = 0, y = 0;
  MacTopLeftScreenPoint(IMacPoint{100.7, 200.2}, 900, &x, &y);
  EXPECT_EQ(x, 100);
  // Here the flip comes before the truncation: 900 - 200.2 = 699.8 becomes 699. Truncating y
  // first, as the editor conversions do, would give 700.
  EXPECT_EQ(y, 699);
}

// --- Pixel doubling ------------------------------------------------------------------------------

TEST(MacRetina, DensityRowsAndBufferSize)
{
  EXPECT_FALSE(MacIsHighDensity(1.0));
  EXPECT_FALSE(MacIsHighDensity(1.9));  // exactly 1.9 is a normal display
  EXPECT_TRUE(MacIsHighDensity(1.9000001));
  EXPECT_TRUE(MacIsHighDensity(2.0));
  // Any comparison with NaN is false, so an undefined scale counts as a normal display.
  EXPECT_FALSE(MacIsHighDensity(std::nan("")));

  EXPECT_EQ(MacDoubledRowPixels(640), 1280);
  // The doubled width is rounded up to a multiple of four pixels: 641 * 2 = 1282 becomes 1284, and
  // 1 * 2 = 2 becomes 4. A width whose double would overflow int32 gives 0.
  EXPECT_EQ(MacDoubledRowPixels(641), 1284);
  EXPECT_EQ(MacDoubledRowPixels(1), 4);
  EXPECT_EQ(MacDoubledRowPixels(0), 0);
  EXPECT_EQ(MacDoubledRowPixels(INT32_MAX), 0);

  // The factor 8 is two output rows for each source row times 4 bytes a pixel. The extra 32 bytes
  // leave room for MacAlignDoubled to move the start up to a 32-byte boundary.
  EXPECT_EQ(MacDoubledBufferBytes(524, 1280), 524 * 1280 * 8 + 32);
  EXPECT_EQ(MacDoubledBufferBytes(0, 1280), 0);
  // 100000 * 100000 * 8 is 8e10, so the size is reported as 0, the same answer as for an empty
  // image, and not as a wrapped number.
  EXPECT_EQ(MacDoubledBufferBytes(100000, 100000), 0);  // beyond an int32 byte count

  // The block's own alignment makes the offsets 0 to 32 cover every remainder modulo 32. Offset 0
  // stays in place, 1 and 31 both move to 32, and 32 stays. The three checks together allow
  // exactly one address for each offset.
  alignas(64) unsigned char block[128];
  for (int offset = 0; offset < 33; ++offset)
  {
    uint32_t* aligned = MacAlignDoubled(block + offset);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 32, 0u);
    EXPECT_GE(reinterpret_cast<unsigned char*>(aligned), block + offset);
    EXPECT_LT(reinterpret_cast<unsigned char*>(aligned), block + offset + 32);
  }
}

TEST(MacRetina, EveryPixelBecomesATwoByTwoBlockAndPadsStayUntouched)
{
  // A 3 x 2 image in rows of 5 pixels; doubled rows of 8 pixels (6 rounded up to 8).
  constexpr int32_t kW = 3, kH2 = 2, kSpan = 5;
  std::vector<uint32_t> src(kSpan * kH2);
  // Each source pixel gets its own value, 0x100 to 0x104 in the first row and 0x200 to 0x204 in
  // the second. The two pixels past the width are filled as well, so reading them or stepping by
  // the wrong row length shows up as a wrong value.
  for (int32_t y = 0; y < kH2; ++y)
    for (int32_t x = 0; x < kSpan; ++x) src[y * kSpan + x] = 0x100u * (y + 1) + x;
  const int32_t m = MacDoubledRowPixels(kW);
  // The destination size and the indexing below depend on this value, so the test stops here if it
  // differs.
  ASSERT_EQ(m, 8);
  constexpr uint32_t kUntouched = 0xdeadbeef;
  std::vector<uint32_t> dst(m * kH2 * 2, kUntouched);
  MacDoublePixels(src.data(), kSpan, kW, kH2, dst.data(), m);
  for (int32_t y = 0; y < 2 * kH2; ++y)
  {
    for (int32_t x = 0; x < m; ++x)
    {
      SCOPED_TRACE("doubled pixel " + std::to_string(x) + ", " + std::to_string(y));
      // Halving both coordinates finds the source pixel: doubled pixel (5, 3) comes from column 2,
      // row 1, which holds 0x202. Columns 6 and 7 are padding and must keep the marker.
      const uint32_t expected = x < 2 * kW ? src[(y / 2) * kSpan + x / 2] : kUntouched;
      EXPECT_EQ(dst[y * m + x], expected);
    }
  }
}

// --- Keys and modifiers --------------------------------------------------------------------------

TEST(MacInput, MouseModifiersFromEventFlags)
{
  struct Case
  {
    const char* name;
    uint64_t flags;
    bool rightEvent;
    IMouseModifiers mod;
  };
  // A right-button event replaces the left flag, while Command on an ordinary click adds the right
  // flag and keeps the left. The option key is reported as alt.
  constexpr Case kCases[] = {
      {"plain click", 0, false, {true, false, false, false, false}},
      {"Command-click is left and right",
       kMacCommandKeyMask,
       false,
       {true, true, false, false, false}},
      {"right button", 0, true, {false, true, false, false, false}},
      {"right with shift", kMacShiftKeyMask, true, {false, true, true, false, false}},
      {"control and option",
       kMacControlKeyMask | kMacAlternateKeyMask,
       false,
       {true, false, false, true, true}},
      {"unrelated bits ignored",
       (1ull << 16) | (1ull << 21),
       false,
       {true, false, false, false, false}},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    const IMouseModifiers m = MacMouseModifiers(c.flags, c.rightEvent);
    EXPECT_EQ(m.left, c.mod.left);
    EXPECT_EQ(m.right, c.mod.right);
    EXPECT_EQ(m.shift, c.mod.shift);
    EXPECT_EQ(m.control, c.mod.control);
    EXPECT_EQ(m.alt, c.mod.alt);
  }
}

TEST(MacInput, KeyCodesFirstThenTheCharacter)
{
  struct Case
  {
    const char* name;
    uint16_t keyCode;
    const char* chars;
    MacKeyAction action;
    IKeyCode key;
  };
  // The key code settles the space bar and the arrows; letters in either case and digits are
  // settled by the character. A single character that matches no editor key is passed on, while a
  // text of zero or two characters is dropped.
  constexpr Case kCases[] = {
      {"space bar", 49, " ", kMacKeyOffer, KEY_SPACE},
      {"up arrow", 126, "\x1e", kMacKeyOffer, KEY_UPARROW},
      {"down arrow", 125, "\x1f", kMacKeyOffer, KEY_DOWNARROW},
      {"left arrow", 123, "\x1c", kMacKeyOffer, KEY_LEFTARROW},
      {"right arrow", 124, "\x1d", kMacKeyOffer, KEY_RIGHTARROW},
      {"key code wins over the character", 49, "a", kMacKeyOffer, KEY_SPACE},
      {"digit 0", 29, "0", kMacKeyOffer, KEY_DIGIT_0},
      {"digit 9", 25, "9", kMacKeyOffer, KEY_DIGIT_9},
      {"letter a", 0, "a", kMacKeyOffer, KEY_ALPHA_A},
      {"letter Z", 6, "Z", kMacKeyOffer, KEY_ALPHA_Z},
      {"punctuation goes on", 47, ".", kMacKeyPassOn, KEY_SPACE},
      {"return goes on", 36, "\r", kMacKeyPassOn, KEY_SPACE},
      {"two characters dropped", 0, "ab", kMacKeyDrop, KEY_SPACE},
      {"no character dropped", 0, "", kMacKeyDrop, KEY_SPACE},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    const std::u16string chars = U(c.chars);
    const MacKeyResult r =
        MacMapKeyDown(c.keyCode, Units(chars), static_cast<int32_t>(chars.size()));
    EXPECT_EQ(r.action, c.action);
    // The key has a meaning only for an offered action; the KEY_SPACE in the other rows is a
    // filler that is not compared.
    if (c.action == kMacKeyOffer)
    {
      EXPECT_EQ(r.key, c.key);
    }
  }
  // A non-Latin letter is no editor key.
  const uint16_t alpha = 0x03b1;
  // Key code 0 is the one the "letter a" row uses, so the differing result shows that the
  // character decides here.
  EXPECT_EQ(MacMapKeyDown(0, &alpha, 1).action, kMacKeyPassOn);
}

// --- Text field ----------------------------------------------------------------------------------

TEST(MacTextField, FormatterRefusesWhatTheParameterCannotTake)
{
  struct Case
  {
    const char* name;
    IParamKind kind;
    int32_t maxLength;
    int32_t maxValue;
    const char16_t* text;
    bool valid;
  };
  // A maxLength or maxValue of 0 means no limit. The character check looks at each character alone
  // and not at their order, which is why "+-3" is accepted for an int.
  constexpr Case kCases[] = {
      {"double takes a decimal number", kParamDouble, 7, 0, u"-12.5", true},
      {"double refuses an exponent letter", kParamDouble, 7, 0, u"1e3", false},
      {"double takes seven characters", kParamDouble, 7, 0, u"1234567", true},
      {"double refuses an eighth", kParamDouble, 7, 0, u"12345678", false},
      {"int refuses the decimal point", kParamInt, 7, 0, u"1.5", false},
      {"int takes signs", kParamInt, 7, 0, u"+-3", true},
      {"switch takes digits", kParamBool, 7, 0, u"1", true},
      {"choice refuses letters", kParamEnum, 7, 0, u"Low", false},
      {"undefined kind refuses everything", kParamUndefined, 7, 0, u"1", false},
      {"undefined kind takes the empty text", kParamUndefined, 7, 0, u"", true},
      {"no length limit", kParamDouble, 0, 0, u"123456789012", true},
      {"value limit", kParamInt, 0, 100, u"101", false},
      {"value at the limit", kParamInt, 0, 100, u"100", true},
      {"non-ASCII refused", kParamDouble, 7, 0, u"1\u00e9", false},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    MacFormatterRules rules;
    rules.allowed = MacAcceptableCharacters(c.kind);
    rules.maxLength = c.maxLength;
    rules.maxValue = c.maxValue;
    const std::u16string text = c.text;
    EXPECT_EQ(MacIsPartialStringValid(Units(text), static_cast<int32_t>(text.size()), rules),
              c.valid);
  }
  // No character set: anything goes.
  const std::u16string any = u"any text \u00e9";
  // Default rules have no character set and accept any text. That differs from the set for
  // kParamUndefined, which exists but allows nothing, so only the empty text gets through it.
  EXPECT_TRUE(
      MacIsPartialStringValid(Units(any), static_cast<int32_t>(any.size()), MacFormatterRules()));
}

TEST(MacTextField, IntValueFontSizeAlignmentAndColours)
{
  struct IntCase
  {
    const char* text;
    int32_t value;
  };
  // Leading spaces and one sign are accepted, then digits are read up to the first other
  // character: "  -17x" gives -17. Text without digits gives 0, and values out of range saturate
  // at the int32 limits.
  constexpr IntCase kInts[] = {{"42", 42},
                               {"  -17x", -17},
                               {"+8", 8},
                               {"abc", 0},
                               {"", 0},
                               {"99999999999", INT32_MAX},
                               {"-99999999999", INT32_MIN}};
  for (const IntCase& c : kInts)
  {
    SCOPED_TRACE(c.text);
    const std::u16string text = U(c.text);
    EXPECT_EQ(MacIntValue(Units(text), static_cast<int32_t>(text.size())), c.value);
  }

  EXPECT_EQ(MacTextFieldFontSize(11), 9);
  EXPECT_EQ(MacTextFieldFontSize(12), 10);
  EXPECT_EQ(MacTextFieldFontSize(0), 0);

  EXPECT_EQ(MacTextFieldAlignment(0), kMacAlignLeft);
  EXPECT_EQ(MacTextFieldAlignment(1), kMacAlignCenter);
  EXPECT_EQ(MacTextFieldAlignment(2), kMacAlignRight);
  // Values outside 0 to 2, negative ones included, fall back to the default alignment.
  EXPECT_EQ(MacTextFieldAlignment(3), kMacAlignDefault);
  EXPECT_EQ(MacTextFieldAlignment(-1), kMacAlignDefault);

  EXPECT_DOUBLE_EQ(MacColorComponent(255), 1.0);
  EXPECT_DOUBLE_EQ(MacColorComponent(51), 0.2);
  EXPECT_EQ(MacPickedComponent(1.0), 255);
  // 0.5 * 255 = 127.5 is truncated, not rounded to 128.
  EXPECT_EQ(MacPickedComponent(0.5), 127);
  EXPECT_EQ(MacPickedComponent(std::nan("")), 0);
}

// --- Menus ---------------------------------------------------------------------------------------

TEST(MacMenu, ItemKindsFlagsTitlesAndAnswers)
{
  IPopupMenu sub;
  sub.AddItem("inner");
  IPopupMenu menu;
  menu.SetPrefixStyle(IPopupMenu::kPrefixTwoDigits);
  menu.AddItem("plain");
  menu.AddItem("checked", IPopupMenuEntry::kChecked);
  menu.AddItem("off", IPopupMenuEntry::kDisabled);
  menu.AddItem("title", IPopupMenuEntry::kTitle);
  menu.AddSeparator();
  // Both flags are set on purpose: the expected look of a submenu entry is still enabled and
  // unchecked, so its inner items stay reachable.
  menu.AddItem("more", IPopupMenuEntry::kDisabled | IPopupMenuEntry::kChecked, &sub);

  struct Expect
  {
    MacMenuItemKind kind;
    bool indented, checked, enabled;
  };
  // The rows follow the AddItem calls above, one for each item. The loop takes its bound from the
  // menu, so a new item needs a row here too. A title is expected as an indented, enabled command.
  constexpr Expect kExpected[] = {
      {kMacMenuCommand, false, false, true},   {kMacMenuCommand, false, true, true},
      {kMacMenuCommand, false, false, false},  {kMacMenuCommand, true, false, true},
      {kMacMenuSeparator, false, false, true}, {kMacMenuSubmenu, false, false, true},
  };
  for (int32_t i = 0; i < menu.NItems(); ++i)
  {
    SCOPED_TRACE(i);
    const MacMenuItemLook s = MacMenuItemLookOf(*menu.GetItem(i));
    EXPECT_EQ(s.kind, kExpected[i].kind);
    EXPECT_EQ(s.indented, kExpected[i].indented);
    EXPECT_EQ(s.checked, kExpected[i].checked);
    EXPECT_EQ(s.enabled, kExpected[i].enabled);
  }

  // Twelve entries numbered 01 to 12.
  IPopupMenu numbered;
  numbered.SetPrefixStyle(IPopupMenu::kPrefixTwoDigits);
  for (int i = 0; i < 12; ++i) numbered.AddItem("x");
  IGrowString title;
  numbered.DisplayText(0, title);
  EXPECT_STREQ(title.Get(), "01: x");
  // The number is the index plus one, padded to two digits. The same string is reused, so
  // DisplayText has to replace the earlier title and not append to it.
  numbered.DisplayText(11, title);
  EXPECT_STREQ(title.Get(), "12: x");

  // A choice in the submenu answers the submenu with its own index; the top menu is unchanged.
  EXPECT_EQ(MacMenuAnswer(&sub, 0), &sub);
  // The returned menu tells where the choice was made, and its chosen index tells which entry it
  // was. An answer of -1 means nothing was chosen and returns null.
  EXPECT_EQ(sub.GetChosenItemIdx(), 0);
  EXPECT_EQ(menu.GetChosenItemIdx(), -1);
  EXPECT_EQ(MacMenuAnswer(&menu, -1), nullptr);
  EXPECT_EQ(MacMenuAnswer(nullptr, 2), nullptr);
  EXPECT_EQ(menu.GetChosenItemIdx(), -1);
}

// --- Alerts --------------------------------------------------------------------------------------

TEST(MacAlert, ButtonsAndTheCodeOfThePressedButton)
{
  struct Case
  {
    int32_t type;
    const char* defaultTitle;  // null: the system's OK
    const char* alternate;
    const char* other;
    // 0 stands for a button that the alert type does not have.
    int32_t onDefault, onAlternate, onOther;
  };
  // The titles and the answer codes come from two separate functions, so each row checks both
  // against one type to keep them in step. Unknown types such as 0 and 17 get a single OK button.
  constexpr Case kCases[] = {
      {1, nullptr, "Cancel", nullptr, 1, 2, 0},  // "Cancel" is Cancel (2), not No (7)
      {2, nullptr, nullptr, nullptr, 1, 0, 0},
      {3, "Yes", "No", "Cancel", 6, 7, 2},  // "Yes" is Yes (6), not OK (1)
      {4, "Yes", "No", nullptr, 6, 7, 0},
      {0, nullptr, nullptr, nullptr, 1, 0, 0},
      {17, nullptr, nullptr, nullptr, 1, 0, 0},
  };
  // Null matches only null, and strcmp is reached only when both pointers are set.
  const auto same = [](const char* a, const char* b) {
    return (!a && !b) || (a && b && std::strcmp(a, b) == 0);
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE("type " + std::to_string(c.type));
    const MacAlertButtons b = MacAlertButtonsFor(c.type);
    EXPECT_TRUE(same(b.defaultTitle, c.defaultTitle));
    EXPECT_TRUE(same(b.alternateTitle, c.alternate));
    EXPECT_TRUE(same(b.otherTitle, c.other));
    EXPECT_EQ(MacAlertAnswer(c.type, kMacAlertDefaultButton), c.onDefault);
    EXPECT_EQ(MacAlertAnswer(c.type, kMacAlertAlternateButton), c.onAlternate);
    EXPECT_EQ(MacAlertAnswer(c.type, kMacAlertOtherButton), c.onOther);
    EXPECT_EQ(MacAlertAnswer(c.type, kMacAlertNoButton), 0);
  }
}

// --- Bundle and system texts ---------------------------------------------------------------------

TEST(MacBundle, ImageNamesResourcesAndFolders)
{
  struct NameCase
  {
    const char* name;
    bool png;
    const char* resource;
  };
  // The extension is what follows the last dot and is compared without regard to case, so
  // "archive.png.gz" is not a PNG. The resource name drops the folders and that last extension
  // only, leaving "archive.png".
  constexpr NameCase kNames[] = {
      {"resources/img/bkg.png", true, "bkg"},
      {"bkg.png", true, "bkg"},
      {"resources/img/big-knob.PNG", true, "big-knob"},
      {"png", true, "png"},  // no ".": the whole name is compared
      {"Png", true, "Png"},
      {"img/photo.jpg", false, "photo"},
      {"archive.png.gz", false, "archive.png"},
      {"pngs", false, "pngs"},
      {"", false, ""},
  };
  // Shared by all rows, so each call must overwrite it; the final empty name has to leave it
  // empty.
  IGrowString out;
  for (const NameCase& c : kNames)
  {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MacIsPngName(c.name), c.png);
    MacBundleResourceName(c.name, out);
    EXPECT_STREQ(out.Get(), c.resource);
  }
  EXPECT_FALSE(MacIsPngName(nullptr));

  MacParentFolder("/Library/Audio/Plug-Ins/VST3/ZorvikTarnavelle.vst3", out);
  // The trailing slash is kept, so a file name can be appended directly.
  EXPECT_STREQ(out.Get(), "/Library/Audio/Plug-Ins/VST3/");
  MacParentFolder("/Users/me/Desktop/preset.fxp", out);
  EXPECT_STREQ(out.Get(), "/Users/me/Desktop/");

  // The double space must not produce an empty entry between "fxb" and "txt".
  EXPECT_EQ(MacSplitFileTypes("fxp fxb  txt"), (std::vector<std::string>{"fxp", "fxb", "txt"}));
  EXPECT_TRUE(MacSplitFileTypes("").empty());
  EXPECT_TRUE(MacSplitFileTypes(nullptr).empty());
}

TEST(MacBundle, SystemVersionNumbers)
{
  struct Case
  {
    const char* text;
    uint32_t version;
  };
  // The decimal digits of each part are written as hex digits: 10, 10 and 5 give 0x10105, and 10.7
  // gives 0x1070 with a 0 for its absent third part. Text that is not a version gives 0.
  constexpr Case kCases[] = {
      {"10.9.5", 0x1095},
      {"10.7", 0x1070},
      {"10.6.8", 0x1068},
      {"10.10.5", 0x10105},
      {"10.10", 0x10100},
      {"11", 0x110},
      {"", 0},
      {"garbage", 0},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MacParseOSVersion(c.text), c.version);
  }
  EXPECT_EQ(MacParseOSVersion(nullptr), 0u);
}

TEST(MacBundle, OnlyWebAddressesMayBeOpened)
{
  struct Case
  {
    const char* target;
    bool allowed;
  };
  // The scheme must stand at the very start, in either case, with something after it. Spaces and
  // line breaks are refused wherever they occur, and a leading space is not trimmed away.
  constexpr Case kCases[] = {
      {"http://www.example.com", true},
      {"https://www.example.com/manual?page=2", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"http://", false},
      {"https://", false},
      {"/Applications/Calculator.app", false},
      {"/Users/me/http-notes.txt", false},  // contains "http" but is a file
      {"file:///Applications/Calculator.app", false},
      {"ftp://example.com", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.com", false},
      {" http://example.com", false},
      {"http://example.com/a b", false},
      {"http://example.com/\n", false},
      {"", false},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(MacIsWebAddress(c.target), c.allowed);
  }
  EXPECT_FALSE(MacIsWebAddress(nullptr));
}

}  // namespace

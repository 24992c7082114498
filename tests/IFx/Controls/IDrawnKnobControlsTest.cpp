// Knobs drawn by the macOS primitives: a line at the value's angle, a turned image and a
// turned mask over a base image.

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "IFx/Controls/IKnobLineControl.h"
#include "IFx/Controls/IKnobRotaterControl.h"
#include "IFx/Controls/IKnobRotatingMaskControl.h"
#include "IFx/Graphics/IKitBlend.h"
#include "TestEditorFixture.h"
#include "platform/lice/LICE_Blit.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels Drawn(EditorFixture& f, const IRECT& area)
{
  Pixels out;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (f.Pixel(x, y)) out.insert({x, y});
  return out;
}

Pixels Column(int x, int y0, int y1)
{
  Pixels out;
  for (int y = y0; y <= y1; ++y) out.insert({x, y});
  return out;
}

// Angle 0 points up and angles grow clockwise: halfway between -2.5 and 2.5 the line points
// straight up from the centre; an outer radius of 0 reaches the rectangle's half width.
TEST(KnobLineControl, LineAtTheValuesAngle)
{
  const IColor white(255, 255, 255, 255);
  EditorFixture f;
  auto* knob = f.Add(new IKnobLineControl(&f.plug, IRECT(0, 0, 40, 40), kTestResonance, white, 0,
                                          10, -2.5f, 2.5f));
  auto* full = f.Add(
      new IKnobLineControl(&f.plug, IRECT(100, 0, 140, 40), kTestCutoff, white, 5, 0, -2.5f, 2.5f));
  EXPECT_EQ(knob->GetBlend().kind, kBlendReplace);
  EXPECT_EQ(full->OuterRadius(), 20.0f);
  f.Attach();
  f.gui->PushParamToControls(kTestResonance, 0.5, true);
  f.gui->PushParamToControls(kTestCutoff, 0.5, true);
  f.PaintAll();
  EXPECT_EQ(Drawn(f, IRECT(0, 0, 40, 40)), Column(20, 10, 20));
  EXPECT_EQ(Drawn(f, IRECT(100, 0, 140, 40)), Column(120, 0, 15));
  EXPECT_EQ(f.Pixel(20, 10), KitPixelOf(white));

  // A quarter turn further (value 0.5 + (pi/2) / 5) points right.
  LICE_Clear(f.gui->BackBuffer(), 0);
  f.gui->PushParamToControls(kTestResonance, 0.5 + 1.5707963 / 5.0, true);
  f.PaintAll();
  Pixels right;
  for (int x = 20; x <= 30; ++x) right.insert({x, 20});
  EXPECT_EQ(Drawn(f, IRECT(0, 0, 40, 40)), right);
}

// The image turns about the rectangle's middle: at the start angle it sits as loaded, at a
// half turn it is mirrored both ways (about a pixel corner, as even sizes turn).
TEST(KnobRotaterControl, TurnsTheImageByTheValue)
{
  EditorFixture f;
  const IBitmapStripRef image = f.Strip(1, 4, 4);
  // Mark one pixel so a turn shows.
  LICE_IBitmap* bitmap = StripOf(image)->bitmap;
  bitmap->getBits()[1 * bitmap->getRowSpan() + 1] = LICE_RGBA(9, 9, 9, 255);
  auto* knob = f.Add(
      new IKnobRotaterControl(&f.plug, 10, 10, kTestResonance, image, 0.0, 3.141592653589793));
  EXPECT_EQ(knob->GetRECT(), IRECT(10, 10, 14, 14));
  f.Attach();
  f.gui->PushParamToControls(kTestResonance, 0.0, true);
  f.PaintAll();
  EXPECT_EQ(f.Pixel(11, 11), LICE_RGBA(9, 9, 9, 255));
  EXPECT_EQ(f.FrameAt(13, 13), 1);

  LICE_Clear(f.gui->BackBuffer(), 0);
  f.gui->PushParamToControls(kTestResonance, 1.0, true);
  f.PaintAll();
  EXPECT_EQ(f.Pixel(13, 13), LICE_RGBA(9, 9, 9, 255));
  EXPECT_EQ(f.FrameAt(11, 11), 1);
}

// The control composes its three images at its left-top with the angle its value selects, in
// degrees, exactly as the editor's masked rotation does.
TEST(KnobRotatingMaskControl, ComposesAtTheValuesAngle)
{
  for (const double value : {0.0, 0.25, 1.0})
  {
    SCOPED_TRACE(value);
    EditorFixture f;
    const IBitmapStripRef base = f.Strip(1, 9, 9);
    const IBitmapStripRef mask = f.Strip(1, 9, 9, true);
    const IBitmapStripRef top = f.Strip(1, 3, 9, true);
    f.Add(new IKnobRotatingMaskControl(&f.plug, 20, 30, kTestResonance, base, mask, top, -90.0,
                                       270.0));
    f.Attach();
    f.gui->PushParamToControls(kTestResonance, value, true);
    f.PaintAll();

    EditorFixture direct;
    direct.Attach();
    const IBlend normal(kBlendNormal, 1.0f);
    direct.gui->mDrawRect = IRECT(0, 0, 640, 524);  // the area PaintAll paints
    direct.gui->BlitRotatedMasked(StripOf(base), StripOf(mask), StripOf(top), 20, 30,
                                  -90.0 + 360.0 * value, &normal);
    for (int y = 30; y < 39; ++y)
      for (int x = 20; x < 29; ++x) ASSERT_EQ(f.Pixel(x, y), direct.Pixel(x, y)) << x << "," << y;
  }
}

}  // namespace

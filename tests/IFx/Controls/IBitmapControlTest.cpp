#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "IFx/Controls/IBitmapControl.h"
#include "IFx/Controls/IFaderControl.h"
#include "IFx/Controls/IKnobControl.h"
#include "IFx/Controls/ISwitchControl.h"
#include "TestEditorFixture.h"
#include "fixtures/controls_layout_golden.inc"
#include "platform/lice/LICE_Blit.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct FrameCase
{
  const char* name;
  int32_t frames;
  bool horizontal;
  double value;
  int32_t frame;  // expected, 1-based
};

// Strips of 48 x 48 frames; the frame rule rounds (N - 1) x value to the nearest frame.
// A value this far above a half step already rounds up.
constexpr double kAboveHalfStep = 1e-12;
constexpr FrameCase kFrameCases[] = {
    {"100 frames at 0", 100, false, 0.0, 1},
    {"100 frames at 0.5 shows frame 51", 100, false, 0.5, 51},
    {"100 frames at 1", 100, false, 1.0, 100},
    {"100 frames just below a half step", 100, false, 0.0050, 1},
    {"100 frames at a half step", 100, false, 1.0 / 198.0 + kAboveHalfStep, 2},
    {"two frames at 0.49", 2, false, 0.49, 1},
    {"two frames at 0.5", 2, false, 0.5, 2},
    {"horizontal four frames at 2/3", 4, true, 2.0 / 3.0, 3},
    {"one frame at 1", 1, false, 1.0, 1},
    {"a value that is not a number shows the first frame", 100, false, kNaN, 1},
};

// A bitmap control and a frame-strip knob draw the frame their value selects, from the right
// place in the strip, and only inside their one-frame rectangle.
TEST(BitmapControlFrames, EachValueDrawsItsFrame)
{
  for (const FrameCase& c : kFrameCases)
  {
    SCOPED_TRACE(c.name);
    EditorFixture f;
    IBitmapStripRef strip = f.Strip(c.frames, 48, 48, c.horizontal);
    auto* bitmap = f.Add(new IBitmapControl(&f.plug, 10, 20, kTestResonance, strip));
    auto* knob = f.Add(new IKnobMultiControl(&f.plug, 100, 20, kTestResonance, strip));
    EXPECT_EQ(bitmap->GetRECT(), IRECT(10, 20, 58, 68));
    EXPECT_EQ(knob->GetRECT(), IRECT(100, 20, 148, 68));
    f.Attach();
    f.gui->PushParamToControls(kTestResonance, c.value, true);
    f.PaintAll();
    for (int32_t x0 : {10, 100})
    {
      EXPECT_EQ(f.FrameAt(x0, 20), c.frame);
      EXPECT_EQ(f.FrameAt(x0 + 47, 67), c.frame);
      EXPECT_EQ(f.FrameAt(x0 - 1, 20), 0);  // nothing outside the control
      EXPECT_EQ(f.FrameAt(x0, 68), 0);
    }
  }
}

// A missing image (a strip without bitmap, and in the Windows builds no strip at all) gives a
// control of no size that draws nothing and does not crash.
TEST(BitmapControlFrames, AMissingImageDrawsNothing)
{
  EditorFixture f;
  auto* control = f.Add(new IBitmapControl(&f.plug, 5, 6, kTestResonance, f.MissingStrip(100)));
  EXPECT_EQ(control->GetRECT(), IRECT(5, 6, 5, 6));
#if IFX_GFX_STRIP_CACHE
  auto* none = f.Add(new IBitmapControl(&f.plug, 7, 8, -1, nullptr));
  EXPECT_EQ(none->GetRECT(), IRECT(7, 8, 7, 8));
  EXPECT_TRUE(none->Paint(f.gui));
#endif
  f.Attach();
  f.PaintAll();
  EXPECT_TRUE(control->Paint(f.gui));
  EXPECT_EQ(f.Pixel(5, 6), 0u);
}

// How a control's blend, greyed and hidden states reach the pixels: one opaque frame colour
// drawn over an opaque background colour.
struct BlendCase
{
  const char* name;
  IBlendKind kind;
  bool grayed;
  bool hidden;
  LICE_pixel source;  // the frame's pixel
  LICE_pixel expected;
};

constexpr LICE_pixel kBackground = LICE_RGBA(200, 100, 40, 255);
constexpr LICE_pixel kHalfAlphaRed = LICE_RGBA(255, 0, 0, 128);

// Expected values from the kit's blend arithmetic (LICE_Blit.h): weight k = round(alpha x 256),
// scaled by the source alpha for the weighted modes; channel = (d (256 - k) + s k + 128) >> 8.
constexpr BlendCase kBlendCases[] = {
    {"normal, opaque", kBlendNormal, false, false, LICE_RGBA(10, 20, 30, 255),
     LICE_RGBA(10, 20, 30, 255)},
    // k = (256 x (128 + 1) + 128) >> 8 = 129: red (200 x 127 + 255 x 129 + 128) >> 8 = 228.
    {"normal, half transparent source", kBlendNormal, false, false, kHalfAlphaRed,
     LICE_RGBA(228, 50, 20, 191)},
    {"replace copies the source word", kBlendReplace, false, false, kHalfAlphaRed, kHalfAlphaRed},
    // greyed: alpha 0.25, k = 64: red (200 x 192 + 10 x 64 + 128) >> 8 = 153.
    {"greyed draws at a quarter", kBlendNormal, true, false, LICE_RGBA(10, 20, 30, 255),
     LICE_RGBA(153, 80, 38, 255)},
    {"additive saturates", kBlendAdditive, false, false, LICE_RGBA(100, 100, 100, 255),
     LICE_RGBA(255, 200, 140, 255)},
    {"hidden draws nothing", kBlendNormal, false, true, LICE_RGBA(10, 20, 30, 255), kBackground},
};

TEST(BitmapControlBlend, BlendGreyAndHiddenReachThePixels)
{
  for (const BlendCase& c : kBlendCases)
  {
    SCOPED_TRACE(c.name);
    EditorFixture f;
    const LICE_pixel bg = kBackground;
    const LICE_pixel src = c.source;
    f.gui->images[kBlendBackgroundId] =
        TestGraphics::MakeImage(16, 16, [bg](int, int) { return bg; });
    f.gui->AddBackground(kBlendBackgroundId, "bg.png");
    auto* bitmap = new LICE_MemBitmap(8, 8, 4);
    f.bitmaps.emplace_back(bitmap);
    LICE_Clear(bitmap, src);
    f.strips.push_back(IBitmapStrip{bitmap, 8, 8, 1, false});
#if IFX_GFX_STRIP_CACHE
    IBitmapStripRef ref = &f.strips.back();
#else
    IBitmapStripRef ref = f.strips.back();
#endif
    auto* control = f.Add(new IBitmapControl(&f.plug, 4, 4, -1, ref, c.kind));
    // Each setter also resets the blend alpha when clearing its state, so only set ones apply.
    if (c.grayed) control->SetGrayed(true);
    if (c.hidden) control->SetHidden(true);
    f.Attach();
    f.PaintAll();
    EXPECT_EQ(f.Pixel(5, 5), c.expected) << std::hex << f.Pixel(5, 5);
    EXPECT_EQ(f.Pixel(2, 2), bg);
  }
}

// The input images of the golden layout; tools/reference/controls_layout_golden.py computes
// the expected result from the same formulas.
namespace LayoutImages {
LICE_pixel Background(int x, int y) { return LICE_RGBA(x * 5, y * 7, x + y, 255); }
LICE_pixel Knob(int frame, int x, int y) { return LICE_RGBA(frame * 2, x * 16, y * 16, x * y * 4); }
LICE_pixel Switch(int frame, int x, int y)
{
  return LICE_RGBA(60 * frame, 200 - x * 10, y * 20, (x + y) % 3 ? 255 : 0);
}
LICE_pixel Handle(int x, int y) { return LICE_RGBA(250, x * 30, y * 40, 128 + x * 10); }
LICE_pixel Lcd(int x, int) { return LICE_RGBA(200, 30, x * 20, 255); }
LICE_pixel Glow(int x, int) { return LICE_RGBA(100, x * 10, 50, 200); }
}  // namespace LayoutImages

// A small layout of every bitmap-drawing control: a knob, a selector switch, a fader, a greyed
// and a hidden display and an additive glow over a background, painted in list order, compared
// pixel by pixel with the independently computed golden image.
TEST(LayoutRender, MatchesTheGoldenImage)
{
  using namespace LayoutImages;
  namespace golden = controls_layout_golden;
  EditorFixture f;
  delete f.gui;
  f.gui = new TestGraphics(&f.plug, golden::kWidth, golden::kHeight);
  auto strip = [&f](int32_t w, int32_t h, int32_t frames, bool horizontal,
                    std::function<LICE_pixel(int, int)> fill) {
    f.bitmaps.emplace_back(TestGraphics::MakeImage(w, h, fill)());
    f.strips.push_back(IBitmapStrip{f.bitmaps.back().get(), w, h, frames, horizontal});
#if IFX_GFX_STRIP_CACHE
    return &f.strips.back();
#else
    return f.strips.back();
#endif
  };
  f.gui->images[kLayoutBackgroundId] =
      TestGraphics::MakeImage(golden::kWidth, golden::kHeight, Background);
  f.gui->AddBackground(kLayoutBackgroundId, "bkg.png");
  f.Add(new IKnobMultiControl(
      &f.plug, 4, 4, kTestResonance,
      strip(16, 1600, 100, false, [](int x, int y) { return Knob(y / 16 + 1, x, y % 16); })));
  f.Add(new ISwitchControl(
      &f.plug, 30, 4, kTestFilterType,
      strip(48, 10, 4, true, [](int x, int y) { return Switch(x / 12 + 1, x % 12, y); })));
  f.Add(new IFaderControl(&f.plug, 50, 4, 40, 6, strip(8, 6, 1, false, Handle), 0, true));
  auto* grey = f.Add(new IBitmapControl(&f.plug, 70, 4, -1, strip(10, 10, 1, false, Lcd)));
  auto* hidden = f.Add(new IBitmapControl(&f.plug, 70, 20, -1, strip(10, 10, 1, false, Lcd)));
  f.Add(new IBitmapControl(&f.plug, 4, 40, -1, strip(20, 10, 1, false, Glow), kBlendAdditive));
  grey->SetGrayed(true);
  hidden->SetHidden(true);
  f.Attach();
  f.gui->PushParamToControls(kTestResonance, 0.5, true);
  f.gui->PushParamToControls(kTestFilterType, 2.0 / 3.0, true);
  f.gui->PushParamToControls(6, 0.25, true);
  f.PaintAll();

  int32_t mismatches = 0;
  for (int32_t y = 0; y < golden::kHeight; ++y)
    for (int32_t x = 0; x < golden::kWidth; ++x)
    {
      const LICE_pixel p = f.Pixel(x, y);
      const uint32_t argb =
          static_cast<uint32_t>(LICE_GETA(p)) << 24 | static_cast<uint32_t>(LICE_GETR(p)) << 16 |
          static_cast<uint32_t>(LICE_GETG(p)) << 8 | static_cast<uint32_t>(LICE_GETB(p));
      const uint32_t expected = golden::kPixels[y * golden::kWidth + x];
      if (argb != expected && mismatches++ < 5)
        ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << argb << ", expected "
                      << expected;
    }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace

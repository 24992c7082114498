#pragma once

// A fixture for the control and input suites: the gesture-checking test plug-in with an editor
// (TestGraphics) and bitmap strips made in memory whose frames can be told apart by colour.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "IFx/Graphics/IBitmapStrip.h"
#include "IFx/Controls/IControl.h"
#include "IFx/Graphics/IGraphics.h"
#include "TestGesturePlugin.h"
#include "TestImageIds.h"
#include "TestGraphics.h"
#include "platform/lice/LICE_MemBitmap.h"
#include "platform/lice/LICE_SysBitmap.h"

// Frame f (1-based) of a test strip is filled with red = f, green = kFrameGreen, blue =
// kFrameBlue, opaque; the frame a control drew is read back from the red channel.
constexpr int kFrameGreen = 0x40;
constexpr int kFrameBlue = 0x80;

// The mouse buttons and modifier keys the suites press with.
// A control value computed by a few double operations (a division, a sum of steps) lies this
// close to the exact value.
constexpr double kValueTolerance = 1e-12;

constexpr IMouseModifiers kLeft(true, false, false, false, false);
constexpr IMouseModifiers kRight(false, true, false, false, false);
constexpr IMouseModifiers kShift(true, false, true, false, false);
constexpr IMouseModifiers kControl(true, false, false, true, false);

// One row of a value control's wheel table: from `start`, `notches` with `mod` give `value`.
struct WheelCase
{
  const char* name;
  IMouseModifiers mod;
  double start;
  int32_t notches;
  double value;
};

class EditorFixture
{
public:
  explicit EditorFixture(IFxApiKind api = kApiVST3) : plug(api) {}
  // A strict host's last checks: no protocol error and no edit gesture left open.
  ~EditorFixture()
  {
    EXPECT_TRUE(plug.errors.empty()) << "host saw: " << plug.errors.front();
    EXPECT_EQ(plug.OpenGestures(), 0);
    if (!plug.GetGUI()) delete gui;
  }

  // A strip of `frames` frames of fw x fh pixels, stacked (or side by side), each frame filled
  // with its own colour (FrameColor).
  IBitmapStripRef Strip(int32_t frames, int32_t fw, int32_t fh, bool horizontal = false)
  {
    const int32_t w = horizontal ? fw * frames : fw;
    const int32_t h = horizontal ? fh : fh * frames;
    auto* bitmap = new LICE_MemBitmap(w, h, 4);
    bitmaps.emplace_back(bitmap);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        bitmap->getBits()[y * bitmap->getRowSpan() + x] =
            FrameColor(1 + (horizontal ? x / fw : y / fh));
    return Keep(IBitmapStrip{bitmap, w, h, frames, horizontal});
  }
  // A strip whose image could not be loaded: no bitmap, 0 x 0.
  IBitmapStripRef MissingStrip(int32_t frames)
  {
    return Keep(IBitmapStrip{nullptr, 0, 0, frames, false});
  }

  static LICE_pixel FrameColor(int32_t frame)
  {
    return LICE_RGBA(frame, kFrameGreen, kFrameBlue, 255);
  }

  // Adds a control to the editor and returns it.
  template <class C>
  C* Add(C* control)
  {
    gui->AddControl(control);
    return control;
  }
  // The editor becomes the plug-in's: back buffer made, parameter values pushed to the controls.
  void Attach()
  {
    plug.AttachGUI(gui);
    plug.ClearCalls();
  }
  // Paints the whole editor (every control marked dirty first).
  void PaintAll()
  {
    gui->MarkAllControlsDirty();
    gui->PaintRect(IRECT(0, 0, gui->Width(), gui->Height()));
  }
  LICE_pixel Pixel(int32_t x, int32_t y) const
  {
    LICE_IBitmap* bb = gui->BackBuffer();
    return bb->getBits()[y * bb->getRowSpan() + x];
  }
  // The frame of a test strip drawn at (x, y); 0 where no frame was drawn.
  int32_t FrameAt(int32_t x, int32_t y) const
  {
    const LICE_pixel p = Pixel(x, y);
    return LICE_GETG(p) == kFrameGreen && LICE_GETB(p) == kFrameBlue ? LICE_GETR(p) : 0;
  }

  // The values the plug-in reported to the host for a parameter.
  std::vector<double> Informed(int32_t paramIdx) const
  {
    std::vector<double> values;
    for (const BindingCall& c : plug.calls)
      if (c.what == "inform" && c.index == paramIdx) values.push_back(c.value);
    return values;
  }

  // Members in this order: strips outlive the plug-in, which deletes the editor and controls.
  std::vector<std::unique_ptr<LICE_IBitmap>> bitmaps;
  std::deque<IBitmapStrip> strips;
  TestGesturePlugin plug;
  TestGraphics* gui = new TestGraphics(&plug);

private:
  IBitmapStripRef Keep(const IBitmapStrip& strip)
  {
    strips.push_back(strip);
#if IFX_GFX_STRIP_CACHE
    return &strips.back();
#else
    return strips.back();
#endif
  }
};

// The fixture as a GoogleTest base.
class EditorTest : public ::testing::Test, public EditorFixture
{
};

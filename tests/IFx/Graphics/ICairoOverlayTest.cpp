// The cairo overlay over the editor's back buffer (Windows builds): what it wraps and fills, and
// that its surface never outlives the pixels it draws into: a back buffer rebuilt by a resize
// takes the overlay along, and the editor or the plug-in may go first. Run under the sanitizers,
// a drawing into freed pixels fails the run.

#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>

#include "IFx/Graphics/ICairoOverlay.h"
#include "TestBinding.h"
#include "TestGraphics.h"
#include "platform/lice/LICE_SysBitmap.h"

namespace {

constexpr uint32_t kRgbMask = 0x00ffffffu;

// True when every pixel of the back buffer has the colour rgb (the top byte is cairo's to ignore).
bool AllPixels(IGraphics& editor, uint32_t rgb)
{
  LICE_SysBitmap* b = editor.BackBuffer();
  for (int y = 0; y < b->getHeight(); ++y)
    for (int x = 0; x < b->getWidth(); ++x)
      if ((b->getBits()[y * b->getRowSpan() + x] & kRgbMask) != rgb) return false;
  return true;
}

void Fill(IGraphics& editor, uint32_t word)
{
  LICE_SysBitmap* b = editor.BackBuffer();
  std::fill(b->getBits(), b->getBits() + b->getRowSpan() * b->getHeight(), word);
}

// Paints the overlay's whole surface white through cairo.
void PaintWhite(ICairoOverlay& overlay)
{
  cairo_set_source_rgb(overlay.Context(), 1.0, 1.0, 1.0);
  cairo_paint(overlay.Context());
  cairo_surface_flush(overlay.Surface());
}

// A plug-in base that owns an overlay, as the plug-in's constructor makes it.
class OverlayBinding : public TestBinding
{
public:
  ICairoOverlay* MakeOverlay()
  {
    mCairoOverlay = new ICairoOverlay(this);
    return mCairoOverlay;
  }
  // The editor deleted while the overlay stays (the order a plug-in base without the overlay
  // rule would take).
  void DeleteEditor()
  {
    delete mEditor;
    mEditor = nullptr;
  }
};

TEST(ICairoOverlay, WrapsTheBackBufferAtTheDisplayScaleAndFillsItBlack)
{
  TestBinding plug;
  TestGraphics editor(&plug, 640, 524);
  editor.displayScale = 1.25;
  editor.CreateBackBuffer();
  Fill(editor, 0x12345678u);

  ICairoOverlay overlay(&plug);
  EXPECT_EQ(overlay.Surface(), nullptr);
  EXPECT_EQ(overlay.Context(), nullptr);
  overlay.Attach(&editor);
  ASSERT_NE(overlay.Surface(), nullptr);
  ASSERT_NE(overlay.Context(), nullptr);
  EXPECT_EQ(overlay.Width(), 800);
  EXPECT_EQ(overlay.Height(), 655);
  EXPECT_EQ(cairo_image_surface_get_format(overlay.Surface()), CAIRO_FORMAT_RGB24);
  EXPECT_EQ(cairo_image_surface_get_stride(overlay.Surface()), 800 * 4);
  EXPECT_TRUE(overlay.IsAttachedTo(editor.BackBufferBits()));
  EXPECT_TRUE(AllPixels(editor, 0x000000u));

  // cairo's colours land in the back buffer's word layout (R << 16 | G << 8 | B).
  cairo_set_source_rgb(overlay.Context(), 1.0, 0.0, 0.0);
  cairo_paint(overlay.Context());
  cairo_surface_flush(overlay.Surface());
  EXPECT_TRUE(AllPixels(editor, 0xff0000u));
}

TEST(ICairoOverlay, NeverAttachedReleasesNothingAndAMissingBackBufferLeavesItDetached)
{
  TestBinding plug;
  TestGraphics editor(&plug);
  ICairoOverlay overlay(&plug);
  overlay.Attach(&editor);  // no back buffer yet
  EXPECT_EQ(overlay.Surface(), nullptr);
  overlay.Attach(nullptr);
  overlay.Detach();
  EXPECT_EQ(overlay.Context(), nullptr);
}

TEST(ICairoOverlay, FollowsTheBackBufferWhenTheEditorRebuildsIt)
{
  OverlayBinding plug;
  ICairoOverlay* overlay = plug.MakeOverlay();
  auto* editor = new TestGraphics(&plug, 640, 524);
  plug.AttachGUI(editor);
  ASSERT_TRUE(overlay->IsAttachedTo(editor->BackBufferBits())) << "AttachGUI attaches it";

  // A resize makes a new back buffer and frees the old one: the overlay draws into the new one.
  editor->ResizeEditor(700, 600);
  ASSERT_TRUE(overlay->IsAttachedTo(editor->BackBufferBits()));
  EXPECT_EQ(overlay->Width(), 700);
  EXPECT_EQ(overlay->Height(), 600);
  PaintWhite(*overlay);
  EXPECT_TRUE(AllPixels(*editor, 0xffffffu));

  // Making the back buffer again directly (as AttachGUI does) moves it too.
  editor->CreateBackBuffer();
  ASSERT_TRUE(overlay->IsAttachedTo(editor->BackBufferBits()));
  PaintWhite(*overlay);
}

TEST(ICairoOverlay, TheEditorOrThePlugInMayGoFirst)
{
  {
    // The editor alone goes first: the overlay lets go of its pixels.
    TestBinding plug;
    ICairoOverlay overlay(&plug);
    auto editor = std::make_unique<TestGraphics>(&plug);
    editor->CreateBackBuffer();
    overlay.Attach(editor.get());
    // Not the plug-in's overlay: the editor cannot know it, so it is detached by hand here.
    overlay.Detach();
    editor.reset();
  }
  {
    OverlayBinding plug;
    ICairoOverlay* overlay = plug.MakeOverlay();
    plug.AttachGUI(new TestGraphics(&plug));
    ASSERT_NE(overlay->Surface(), nullptr);
    // The plug-in's own overlay is detached by the editor that frees its back buffer.
    plug.DeleteEditor();
    EXPECT_EQ(overlay->Surface(), nullptr);
    EXPECT_EQ(overlay->Context(), nullptr);
  }
  {
    // The plug-in's destructor: the overlay's cairo objects go before the editor.
    auto plug = std::make_unique<OverlayBinding>();
    plug->MakeOverlay();
    plug->AttachGUI(new TestGraphics(plug.get()));
    plug.reset();
  }
}

}  // namespace

#pragma once

// The resize manager's test bench: a plug-in that records the manager's relayout hook, an editor
// that records what the manager asks of the window (sizes, cursors, image loads), and a control
// that records its rescales. Every suite of this folder builds the same editor (ResizeBench), so
// the process-wide first layout that the manager shares between editors is the same whichever
// test runs first.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "IFx/Win/HorisontalResizing.h"
#include "IFx/Win/IResizeManager.h"
#include "IFx/Win/VerticalResizing.h"
#include "TestGesturePlugin.h"
#include "TestGraphics.h"

// Calls in the order they happened, shared by the editor and the controls.
using CallLog = std::vector<std::string>;

class ResizePlugin : public TestGesturePlugin
{
public:
  using IFxBase::mResizeManager;

  struct Hook
  {
    int32_t layout;
    double width;
    double height;
  };
  void SpareHookC(int32_t layout, double width, double height) override
  {
    hooks.push_back({layout, width, height});
    if (log) log->push_back("hook");
  }
  std::vector<Hook> hooks;
  CallLog* log = nullptr;
};

class RecordingEditor : public TestGraphics
{
public:
  using IGraphics::mHandleMouseOver;
  using TestGraphics::TestGraphics;

  void ResizeEditor(int32_t width, int32_t height) override
  {
    resizes.emplace_back(width, height);
    if (log) log->push_back("resize");
    IGraphics::ResizeEditor(width, height);
  }
  void SetCursorKind(ICursorKind kind) override { cursors.push_back(kind); }
  LICE_IBitmap* LoadBitmapResource(int32_t id, const char* name) override
  {
    if (log) log->push_back("load");
    return TestGraphics::LoadBitmapResource(id, name);
  }

  std::vector<std::pair<int32_t, int32_t>> resizes;  // editor pixels, as received
  std::vector<ICursorKind> cursors;
  CallLog* log = nullptr;
};

class LayoutControl : public TestControl
{
public:
  LayoutControl(IFxBase* plug, const IRECT& rect, const IBitmapStrip* strip = nullptr,
                CallLog* log = nullptr)
    : TestControl(plug, rect, -1, strip), mLog(log)
  {
  }
  void Rescale(double scale) override
  {
    rescales.push_back(scale);
    if (mLog) mLog->push_back("rescale");
  }
  std::vector<double> rescales;

private:
  CallLog* mLog;
};

// The editor of every test: 400 x 300 editor pixels, a background and three controls, and a
// manager whose grip starts in the bottom-right corner. Configure the manager, then Attach().
struct ResizeBench
{
  static constexpr int32_t kWidth = 400;
  static constexpr int32_t kHeight = 300;
  static constexpr int32_t kHandleSize = 8;
  static constexpr int32_t kMinHandleSize = 6;
  static constexpr IRECT kGripRect = IRECT(392, 292, 400, 300);
  static constexpr IRECT kRectA = IRECT(10, 10, 50, 30);
  static constexpr IRECT kRectB = IRECT(60, 10, 100, 30);
  static constexpr IRECT kRectC = IRECT(10, 40, 50, 60);

  explicit ResizeBench(double scale = 1.0, double displayScale = 1.0)
  {
    gui->displayScale = displayScale;
    gui->log = &log;
    plug.log = &log;
    background = Add(IRECT(0, 0, kWidth, kHeight), &log);
    a = Add(kRectA);
    b = Add(kRectB);
    c = Add(kRectC);
    manager = new IResizeManager(&plug, gui, kWidth, kHeight, scale, kGripRect);
    manager->SetLimits(0, 200, 150, 800, 600);
    manager->SetHandles(true, -1, kHandleSize, kMinHandleSize);
  }
  ~ResizeBench()
  {
    EXPECT_TRUE(plug.errors.empty()) << "host saw: " << plug.errors.front();
    EXPECT_EQ(plug.OpenGestures(), 0);
    if (!plug.GetGUI())
    {
      delete manager;
      delete gui;
    }
  }

  LayoutControl* Add(const IRECT& rect, CallLog* rescaleLog = nullptr,
                     const IBitmapStrip* strip = nullptr)
  {
    auto* control = new LayoutControl(&plug, rect, strip, rescaleLog);
    gui->AddControl(control);
    return control;
  }

  // The manager is installed and the editor attached; the records start empty.
  void Attach()
  {
    plug.mResizeManager = manager;
    plug.AttachGUI(gui);
    plug.ClearCalls();
    plug.hooks.clear();
    gui->resizes.clear();
    gui->cursors.clear();
    log.clear();
  }

  int32_t N() const { return gui->NControls(); }
  VerticalResizing* Vertical() const { return manager->GetVerticalHandle(); }
  HorisontalResizing* Horisontal() const { return manager->GetHorisontalHandle(); }

  // A left press, drag and release at window pixels, as the window delivers them.
  void Press(int32_t x, int32_t y) { gui->HandleMouseDown(x, y, kLeftButton); }
  void Drag(int32_t x, int32_t y) { gui->HandleMouseDrag(x, y, kLeftButton); }
  void Release(int32_t x, int32_t y) { gui->HandleMouseUp(x, y, kLeftButton); }

  static constexpr IMouseModifiers kLeftButton = IMouseModifiers(true, false, false, false, false);

  CallLog log;
  ResizePlugin plug;
  RecordingEditor* gui = new RecordingEditor(&plug, kWidth, kHeight);
  LayoutControl* background = nullptr;
  LayoutControl* a = nullptr;
  LayoutControl* b = nullptr;
  LayoutControl* c = nullptr;
  IResizeManager* manager = nullptr;
};

#pragma once

#include <cstdint>
#include <vector>

#include "IFx/Controls/IControl.h"
#include "IFx/Win/IResizeLayout.h"

class HorisontalResizing;
class IFxParameter;
class IGraphics;
class VerticalResizing;

// Makes an editor resizable (Windows builds). The manager adds two resize handles to the editor
// (HorisontalResizing along the right edge, VerticalResizing along the bottom edge) and itself
// as a square grip in the bottom-right corner; it keeps the rectangles of every control for one
// or more layouts and, when a handle is dragged, computes the new editor size within the
// current layout's limits, moves and rescales every control, resizes the editor and tells the
// plug-in (its SpareHookC). Its three size entries (layout index, width, height) travel in the
// plug-in's saved state.
//
// Units. Layout units are the coordinates of the controls as the plug-in made them (the
// editor's pixels before any relayout). mScale is editor pixels per layout unit. Everything the
// manager hands to the editor is in editor pixels: the controls' rectangles and the size passed
// to IGraphics::ResizeEditor; only the window multiplies by the display scale. So at any display
// scale the handles lie where the editor's mouse positions (window pixels / display scale) meet
// them.
//
// Life: a plug-in that wants one makes it in its constructor for its editor, configures it
// (limits, further layouts, sizes, flags) and stores it in IFxBase::mResizeManager before
// IFxBase::AttachGUI, which attaches the handles and adds the manager to the editor; from then
// on the editor owns the manager and deletes it with its controls. The layouts' rectangles can
// be edited after attaching (SetLayoutIndex, then MoveControl, SetControlRight, SetControlBottom,
// HideInLayout, or GetLayout). Attaching rescales the images and the controls' sizes but does
// not move the controls: call Relayout once after AttachGUI to show a scale other than 1 or a
// restored size.
class IResizeManager : public IControl
{
public:
  // [set-up, not processing] A manager for `graphics`, the editor of `plug`: the editor starts
  // at `layoutWidth` x `layoutHeight` layout units at `scale` editor pixels per layout unit (a
  // scale that is not a positive finite number is taken as 1). `initialRect` is the manager's
  // own rectangle in layout units, as its first layout records it. Layout 0 exists, with both
  // limits at the start size until SetLimits changes them.
  IResizeManager(IFxBase* plug, IGraphics* graphics, double layoutWidth, double layoutHeight,
                 double scale, const IRECT& initialRect);
  // [UI thread] Frees the size entries.
  ~IResizeManager() override;

  // --- Configuration [set-up, not processing] -------------------------------------------------

  // A further layout; its record becomes a copy of layout 0 when the handles are attached. Its
  // limits as given (see SetLimits). Returns its index, or -1 once the handles are attached.
  int32_t AddLayout(double minWidth, double minHeight, double maxWidth, double maxHeight);
  // The limits of the editor size in one layout, in layout units; a maximum below its minimum
  // is taken as the minimum. Ignored for a layout that does not exist or values that are not
  // finite.
  void SetLimits(int32_t layout, double minWidth, double minHeight, double maxWidth,
                 double maxHeight);
  // Handles: enabled (else both hidden), which one to hide when enabled (0 the vertical, 1 the
  // horizontal, any other value neither), their thickness in layout units and the smallest
  // thickness in editor pixels they keep after a relayout. Before attaching.
  void SetHandles(bool enabled, int32_t hiddenHandle, int32_t handleSize, int32_t minHandleSize);
  // The corner grip: the side it is placed with (layout units) and its smallest side (editor
  // pixels).
  void SetCorner(int32_t cornerSize, int32_t cornerMinSize);
  // What a relayout does with images and control sizes: without `rescaleBitmaps` it only
  // rescales the controls; with it and without `keepBitmaps` it also resamples the editor's
  // images; with both it keeps the images and rescales the controls unless the manager draws
  // the editor.
  void SetBitmapRescaling(bool rescaleBitmaps, bool keepBitmaps);
  // The manager draws the whole editor on every paint (Paint). Before attaching.
  void SetDrawsEditor(bool drawsEditor) { mDrawsEditor = drawsEditor; }
  // The layout whose control list tells which controls the reordering may move.
  void SetBaseLayoutIndex(int32_t layout);

  // --- Layouts [UI thread] ---------------------------------------------------------------------

  // The layout the next relayout shows and the layout operations edit; ignored for a layout
  // that does not exist.
  void SetLayoutIndex(int32_t layout);
  // The editor size in layout units the next relayout shows (not limited; the handles limit
  // what they set).
  void SetLayoutSize(double width, double height);
  // The record of a layout, null for one that does not exist. Records of further layouts exist
  // once the handles are attached.
  IResizeLayout* GetLayout(int32_t layout);
  int32_t NLayouts() const { return static_cast<int32_t>(mMinWidths.size()); }

  // --- Operations -----------------------------------------------------------------------------

  // [set-up, not processing] Under the plug-in lock, from IFxBase::AttachGUI after the back
  // buffer exists, once per editor: adds both handles to the editor, records the first layout
  // (and copies it for every further layout), resamples the editor's images to the scale and
  // rescales the controls. Returns the manager, for AttachGUI to add to the editor; null when
  // the handles are already attached or there is no editor.
  IControl* AttachHandles();
  // [UI thread] Shows the current layout at the current size: editor size, order, handles,
  // background, every control's rectangles and hidden state; tells the plug-in; resizes the
  // editor and rescales as the flags say. Nothing before the handles are attached.
  void Relayout();
  // [UI thread] The handles' drags: the editor's width (height) becomes the mouse's x (y) in
  // editor pixels, in layout units and limited to the current layout's limits; then Relayout.
  void DragWidth(int32_t x);
  void DragHeight(int32_t y);

  // [UI thread] The steps of Relayout (they assume the handles are attached).
  // The editor's controls in the current layout's order: the controls between the background
  // and the last three (handles and manager) are permuted; each control stays held once.
  void ReorderControls();
  // Handles along the right and bottom edges, the corner grip in the corner.
  void PlaceHandles();
  // The background covers the whole editor.
  void FitBackground();
  // Every control from index 1 gets its rectangles and hidden state from the current layout;
  // the handles keep their smallest thickness, the grip becomes a square.
  void ApplyLayout();
  // Every control's Rescale(mScale), then MarkDirty(false).
  void RescaleControls();

  // [UI thread] Editing the current layout; x and y in layout units. The control's own
  // rectangles follow at once.
  void HideInLayout(IControl* control);
  void MoveControl(IControl* control, double x, double y);
  void SetControlRight(IControl* control, double x);
  void SetControlBottom(IControl* control, double y);

  // --- IControl ---------------------------------------------------------------------------------

  // [UI thread] The corner grip draws nothing; when the manager draws the editor (the editor
  // then hands it every paint) it paints every visible control over the whole editor and marks
  // every control clean.
  bool Paint(IGraphics* graphics) override;
  // [UI thread] The corner grip: a drag sets both width and height, with the diagonal cursor.
  void HandleMouseDown(int32_t x, int32_t y, const IMouseModifiers& mod) override;
  void HandleMouseDrag(int32_t x, int32_t y, int32_t dx, int32_t dy,
                       const IMouseModifiers& mod) override;
  void HandleMouseOver(int32_t x, int32_t y, const IMouseModifiers& mod) override;
  void HandleMouseOut() override;

  // --- Plain reads ----------------------------------------------------------------------------

  IGraphics* GetGraphics() const { return mGraphics; }
  bool HandlesAttached() const { return mAttached; }
  int32_t LayoutIndex() const { return mLayoutIndex; }
  int32_t BaseLayoutIndex() const { return mBaseLayoutIndex; }
  double Scale() const { return mScale; }
  double LayoutWidth() const { return mLayoutWidth; }
  double LayoutHeight() const { return mLayoutHeight; }
  int32_t ScaledWidth() const { return mScaledWidth; }
  int32_t ScaledHeight() const { return mScaledHeight; }
  bool HandlesEnabled() const { return mHandlesEnabled; }
  bool DrawsEditor() const { return mDrawsEditor; }
  HorisontalResizing* GetHorisontalHandle() const { return mHorisontalHandle; }
  VerticalResizing* GetVerticalHandle() const { return mVerticalHandle; }
  // The size entries: 0 the layout index, 1 the width, 2 the height (layout units).
  int32_t NSizeEntries() const { return static_cast<int32_t>(mSizeEntries.size()); }
  IFxParameter* GetSizeEntry(int32_t index) const;

private:
  // The record of the current layout (null when it does not exist).
  IResizeLayout* CurrentLayout() { return GetLayout(mLayoutIndex); }
  // The size entries' ranges follow the layouts and their limits.
  void DefineSizeEntries();
  // Width or height limited to the current layout's limits: below the minimum gives the
  // minimum, else the smaller of the value and the maximum.
  double LimitWidth(double width) const;
  double LimitHeight(double height) const;
  // The editor's size in editor pixels at the current scale.
  void UpdateScaledSize();

  int32_t mLayoutIndex = 0;
  std::vector<int32_t> mLayoutList;  // the index of every further layout
  std::vector<double> mMinWidths;    // per layout, layout units
  std::vector<double> mMinHeights;
  std::vector<double> mMaxWidths;
  std::vector<double> mMaxHeights;
  std::vector<IResizeLayout> mLayouts;  // [0] exists from construction, filled when attached
  int32_t mBaseLayoutIndex = 0;
  IGraphics* mGraphics = nullptr;
  double mScale = 1.0;  // editor pixels per layout unit
  double mLayoutWidth = 0.0;
  double mLayoutHeight = 0.0;
  int32_t mHandleSize = kDefaultHandleSize;     // layout units
  int32_t mMinHandleSize = kDefaultHandleSize;  // editor pixels
  bool mHandlesEnabled = true;
  int32_t mScaledWidth = 0;  // editor pixels
  int32_t mScaledHeight = 0;
  int32_t mCornerMinSize = kDefaultHandleSize;  // editor pixels
  int32_t mCornerSize = kDefaultHandleSize;     // layout units
  bool mDrawsEditor = false;
  bool mRescaleBitmaps = false;
  bool mKeepBitmaps = false;
  IRECT mInitialRect;  // layout units
  int32_t mHiddenHandle = -1;
  std::vector<IFxParameter*> mSizeEntries;  // owned

  // The handles this manager made (owned by the editor once added).
  HorisontalResizing* mHorisontalHandle = nullptr;
  VerticalResizing* mVerticalHandle = nullptr;
  bool mAttached = false;

  static constexpr int32_t kDefaultHandleSize = 8;
};

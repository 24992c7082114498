#pragma once

#include <cstdint>

#include "IFx/Graphics/IBitmapStrip.h"
#include "IFx/Graphics/IBlend.h"
#include "IFx/Graphics/IColor.h"
#include "IFx/Graphics/ICursorKind.h"
#include "IFx/Core/IFxMutex.h"
#include "IFx/Graphics/IGraphicsConfig.h"
#include "IFx/Core/IGrowBuffer.h"
#include "IFx/Core/IGrowString.h"
#include "IFx/Graphics/IKeyCode.h"
#include "IFx/Graphics/IMouseModifiers.h"
#include "IFx/Core/IPointerList.h"
#include "IFx/Graphics/IRECT.h"
#include "IFx/Graphics/IText.h"

class ICairoOverlay;
class IControl;
class IFxBase;
class IFxParameter;
class IPopupMenu;
class LICE_CachedFont;
class LICE_IBitmap;
class LICE_MemBitmap;
class LICE_SysBitmap;
#if IFX_FORMAT_AAX
class AAX_IViewContainer;
#endif

// Native window or view handles are opaque to the editor object.
using INativeView = void*;

#if IFX_GFX_WIN_EDITOR
constexpr int32_t kDefaultFrameRate = 30;
#else
constexpr int32_t kDefaultFrameRate = 25;
#endif

// A record of the second owned list of the Windows editor object: a heap buffer and two lists of
// owned heap blocks. Nothing in the system adds one; the editor frees what the list holds.
struct IGraphicsExtraEntry
{
  IGrowBuffer buffer;
  IPointerList<IGrowBuffer> first;
  IPointerList<IGrowBuffer> second;
  ~IGraphicsExtraEntry();
};

#if IFX_GFX_STRIP_CACHE
// A strip record that one editor loaded, with what that editor needs to rescale it on its own:
// the image's id and name to load it again, the shared image and size the record had when it was
// loaded, and the editor's own resampled image (null until the editor rescales). Rescaling never
// touches the shared image, which every other editor of the process still draws.
struct IGraphicsLoadedStrip
{
  IBitmapStrip* strip = nullptr;  // owned by the strip cache
  int32_t id = 0;
  IGrowString name;
  LICE_IBitmap* sharedBitmap = nullptr;  // owned by the image cache
  int32_t sharedWidth = 0;
  int32_t sharedHeight = 0;
  LICE_IBitmap* ownBitmap = nullptr;  // owned by this record
};
#endif

// The platform-independent editor object; one per plug-in instance, alive whether or not a window
// is open. It owns the controls in drawing order (index 0 is the background) and the back buffer
// they draw into; it collects the dirty area for the window's timer, paints the controls a
// damaged area touches, pushes parameter values to the controls, dispatches mouse and key events
// and opens value prompts. Platform subclasses (Windows window, macOS view) fill the pure slots.
//
// Threads: everything runs on the UI thread, except PushParamToControls and
// MarkAllControlsDirty, which the audio thread also calls under the plug-in lock; the values and
// flags they write are atomics in the controls (IControl).
class IGraphics
{
public:
  // [set-up, not processing] No bitmap and no window yet; a frame rate of 0 or less takes the
  // build's default.
  IGraphics(IFxBase* plug, int32_t width, int32_t height, int32_t frameRate = 0);

  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  // --- Virtual operations, in the slot order of the build [UI thread] ------------------------

  // Slot 0. Copies that area (editor pixels) of the back buffer to the window.
  virtual bool BlitBackBuffer(const IRECT& rect) = 0;
  // Slot 1. RenderText in measuring mode.
  virtual bool MeasureText(IText& text, const char* str, IRECT& rect);
  // Slot 2. Ends an open text entry without applying it.
  virtual void EndTextEntry() = 0;
  // Slot 3. New editor size in editor pixels: new back buffer, and the plug-in asks the host
  // for the window's size (the editor size times DisplayScale()).
  virtual void ResizeEditor(int32_t width, int32_t height);
  // Slot 4. NativeView() is not null.
  virtual bool IsWindowOpen() { return NativeView() != nullptr; }
  // Slot 5.
  virtual const char* GuiApiName() { return ""; }
  // Slot 6.
  virtual int32_t ShowAlert(const char* text, const char* caption, int32_t type) = 0;
  // Slot 7. Shows the menu at the rectangle; returns the menu that holds the chosen entry (its
  // chosenIndex set), or null when dismissed.
  virtual IPopupMenu* CreatePopupMenu(IPopupMenu& menu, const IRECT& rect) = 0;
  // Slot 8. Opens a one-line text entry over the rectangle; the platform applies the typed text
  // later (to the parameter, or with ApplyTextFromUserInput when param is null).
  virtual void CreateTextEntry(IControl* control, const IText& text, const IRECT& rect,
                               const char* initial, IFxParameter* param) = 0;
  // Slots 9-14. Folder paths.
  virtual void ExecutablePath(IGrowString& path) = 0;
  virtual void PluginFolderPath(IGrowString& path) = 0;
  virtual void DesktopFolderPath(IGrowString& path) = 0;
#if IFX_GFX_WIN_EDITOR
  virtual void DocumentsFolderPath(IGrowString& path) = 0;
  virtual void AppSupportFolderPath(IGrowString& path, bool system) = 0;
  virtual void AppSupportFolderPath(IGrowString& path) = 0;
#else
  virtual void AppSupportFolderPath(IGrowString& path, bool system) = 0;
  virtual void MusicFolderPath(IGrowString& path) = 0;
#endif
  // Slot 15. action 1 saves, any other opens; extensions space-separated or null.
  virtual void AskForFile(IGrowString& file, int32_t action, IGrowString& folder,
                          const char* extensions) = 0;
  // Slot 16. Leaves the chosen colour in `color`; false when cancelled.
  virtual bool PromptForColor(IColor& color, const char* prompt) = 0;
  // Slot 17.
  virtual bool OpenLocation(const char* target, const char* caption, const char* confirm,
                            const char* offline) = 0;
#if IFX_GFX_WIN_EDITOR
  // Slot 18.
  virtual INativeView OpenEditorInControl(INativeView /*parent*/, INativeView /*control*/)
  {
    return nullptr;
  }
  // Slot 19.
  virtual INativeView OpenEditor(INativeView parent) = 0;
#else
  virtual INativeView OpenEditor(INativeView parent) = 0;
  virtual INativeView OpenEditorInControl(INativeView /*parent*/, INativeView /*control*/)
  {
    return nullptr;
  }
#endif
  // Slots 20, 21.
  virtual void OpenInCarbonWindow(INativeView /*window*/) {}
  virtual void CloseCarbonWindow() {}
  // Slot 22.
  virtual void CloseEditor() = 0;
  // Slot 23. The open window or view, null when none.
  virtual INativeView NativeView() = 0;
  // Slot 24.
  virtual bool ClipboardText(IGrowString& text) = 0;
#if IFX_GFX_WIN_EDITOR
  // Slot 25. alpha 0..255.
  virtual void SetWindowAlpha(int32_t alpha) = 0;
#endif
  // Slot 26. Deletes the controls, the extra records and the bitmaps; images and fonts stay in
  // their caches.
  virtual ~IGraphics();
  // Slot 27. Window pixels per editor pixel.
  virtual double DisplayScale() = 0;
#if IFX_GFX_WIN_EDITOR
  // Slot 28.
  virtual void SetCursorKind(ICursorKind /*kind*/) {}
#endif
  // Slots 29, 30.
  virtual void HideCursor() {}
  virtual void ShowCursor() {}
  // Slot 31.
  virtual void RefreshTooltips() = 0;
#if !IFX_GFX_WIN_EDITOR
  // The idle hooks: the plug-in's GUIIdle, then HandleIdle on every control.
  virtual void RunIdleHooks();
#endif
  // Slot 32. Decodes the image with that resource id (Windows) or name (macOS); a new bitmap
  // owned by the caller, or null.
  virtual LICE_IBitmap* LoadBitmapResource(int32_t id, const char* name) = 0;

  // --- Building the control list [set-up, not processing] ---------------------------------------

  // Loads the image as a one-frame strip and inserts a bitmap control over it (no parameter,
  // blend Replace) at the front of the list; every control is renumbered.
  void AddBackground(int32_t id, const char* name);
  // Appends the control (owned from now on), renumbers the list and returns its index; -1 (and
  // the control deleted) when the list cannot grow.
  int32_t AddControl(IControl* control);

  // --- Values from the plug-in [any thread]: the UI thread, or the audio thread under the lock

  // Shows a parameter value on every control bound to it (and on auxiliary bindings). A plain
  // value is first normalised through the parameter's range and shape.
  void PushParamToControls(int32_t paramIdx, double value, bool normalized);
  // MarkDirty(false) on every control.
  void MarkAllControlsDirty();

  // --- Window refresh [UI thread] ------------------------------------------------------------

  // True when at least one control needs drawing; `rect` (passed empty) becomes the union of
  // their rectangles. Runs the idle hooks after enough consecutive clean ticks.
  bool CollectDirtyRect(IRECT& rect);
  // Draws the controls that `rect` (editor pixels) touches into the back buffer, marks them
  // clean and copies the rectangle to the window; BlitBackBuffer's result (true for an empty
  // control list, where nothing is drawn or copied).
  bool PaintRect(const IRECT& rect);
#if !IFX_GFX_WIN_EDITOR
  // Painting mode, then every control marked dirty.
  void SetStrictDrawing(bool strict);
#endif

  // --- Mouse, wheel and keys [UI thread]; window pixels except HandleKey ---------------------
  // (defined with the editor's input handling, IGraphicsInput.cpp)

  void HandleMouseDown(int32_t x, int32_t y, const IMouseModifiers& mod);
  void HandleMouseUp(int32_t x, int32_t y, const IMouseModifiers& mod);
  void HandleMouseDrag(int32_t x, int32_t y, const IMouseModifiers& mod);
  // True asks the window to capture the mouse.
  bool HandleDoubleClick(int32_t x, int32_t y, const IMouseModifiers& mod);
  void HandleWheel(int32_t x, int32_t y, const IMouseModifiers& mod, int32_t notches);
  // mHandleMouseOver: true asks the window to report hovering and leaving.
  bool HandleMouseOver(int32_t x, int32_t y, const IMouseModifiers& mod);
  void HandleMouseOut();
  // x, y in editor pixels; false when nobody took the key.
  bool HandleKey(int32_t x, int32_t y, IKeyCode key);
  // The press in progress ends without its release, because the window lost the mouse or is
  // closing: the capture is released and the press's host edit ended. Nothing while no control
  // holds the mouse.
  void EndMouseGesture();
  // Lets the user choose (menu) or type (text entry) a new value for the control's parameter.
  // Nothing when any argument is missing.
  void ShowValuePrompt(IControl* control, IFxParameter* param, const IRECT* rect);
#if !IFX_GFX_WIN_EDITOR
  int32_t GetMouseControlIdx(int32_t x, int32_t y, bool mouseOver);
  int32_t TrackParamUnderMouse(int32_t x, int32_t y);
  int32_t TakeTrackedParam();
#endif

  // --- Drawing, images and fonts [UI thread] Also image loading in plug-in constructors.
  // ---------- (defined with the caches, IGraphicsDrawing.cpp)

  // The image with that resource id as a strip of frames. The image is decoded once per
  // process (image cache, by id); a missing or undecodable image gives a strip without bitmap,
  // 0 x 0 pixels, that draws nothing.
  IBitmapStripRef LoadBitmapStrip(int32_t id, const char* name, int32_t frames,
                                  bool framesAreHorizontal);
  // Makes the back buffer (DisplayScale() x the editor size) and the scratch bitmap, deleting
  // old ones first. The plug-in's cairo overlay, when it drew into the old back buffer, is
  // attached to the new one (Windows builds).
  void CreateBackBuffer();
  // Pixel words of the back buffer, null before CreateBackBuffer.
  uint32_t* BackBufferBits();
  // Copies the part of the strip's bitmap from (sx, sy) into `dest` of the back buffer, clipped
  // to mDrawRect, with the blend's kit mode and alpha (null: weighted by source alpha, 1.0).
  // Always true.
  bool BlitBitmap(const IBitmapStrip* strip, const IRECT& dest, int32_t sx, int32_t sy,
                  const IBlend* blend);
  // BlitBitmap of one frame (1-based) of the strip. Always true.
  bool DrawBitmap(const IBitmapStrip* strip, const IRECT& dest, int32_t frame, const IBlend* blend);
  // Draws `str` in `rect`, or with `measure` draws nothing and moves the rectangle's edges to
  // the text's extent by the style's alignment. False only when no font can be made.
  bool RenderText(IText& text, const char* str, IRECT& rect, bool measure = false);
  // [any thread] The drawing kit's text flags RenderText draws (or, with `measure`, measures)
  // `text` with: one line, unclipped, centred vertically, the style's alignment, the colour's
  // alpha when not opaque.
  static int RenderTextFlags(const IText& text, bool measure);
  // The cached font for the style, made on first use and stored in text.cachedFont; null when
  // no font can be made.
  LICE_CachedFont* FindOrCreateFont(IText& text);
#if IFX_GFX_STRIP_CACHE
  // Reloads and resamples every strip this editor loaded to the layout scale, into images the
  // editor owns (resize manager only). The shared images of the caches stay as they are, so
  // other editors are not affected; the editor's destructor gives its strips the shared images
  // back.
  void RescaleCachedBitmaps(double scale);
#endif

#if IFX_MAC_EXTRAS
  // --- Further accessors of the macOS editor (IGraphicsParamAccessors.cpp) ----------------------
  // Nothing in this plug-in calls them.

  // [set-up, not processing] A colour panel (IPanelControl) over the whole editor, inserted as
  // the first control (drawn behind all others); every control is renumbered.
  void AddColorBackground(const IColor& color);
  // [UI thread] SetHidden / SetGrayed with the flag on every control bound to the parameter.
  void SetParamControlsHidden(int32_t paramIdx, bool hide);
  void SetParamControlsGrayed(int32_t paramIdx, bool gray);
  // [UI thread] The clamp limits of every control bound to the parameter; plain values are
  // normalised first by the parameter (nothing when the index names no parameter).
  void SetParamControlsClamp(int32_t paramIdx, double low, double high, bool normalized);
  // [UI thread] ApplyValueFromPlug on the control at `controlIdx`; nothing outside the list.
  void PushValueToControl(int32_t controlIdx, double normalizedValue);
  // [UI thread] Every control bound to a parameter takes its name as tooltip.
  void UseParamNamesAsTooltips();
  // [UI thread] ApplyValueFromUserInput on every control bound to the parameter: each one that
  // changes reports the value to the plug-in.
  void ApplyUserValueToParamControls(int32_t paramIdx, double normalizedValue);
  // [UI thread] Drops the strip's bitmap from the image cache and deletes it (a bitmap copy made
  // below; no strip may show it afterwards). Nothing for a bitmap the cache does not hold.
  void DropBitmap(const IBitmapStrip* strip);

  // --- Drawing primitives of the macOS editor (IGraphicsPrimitives.cpp) -------------------------
  // [UI thread] Straight into the back buffer through the drawing kit, in editor pixels; only
  // the kit clips (to the back buffer), not mDrawRect, except BlitRotatedMasked's final blit.
  // Blends map to kit modes as KitBlendOf says (null: copy weighted by alpha, 1.0); colours are
  // one kit pixel each (KitPixelOf). Those that answer a flag answer true.

  // The whole strip image turned by `angle` radians about its middle, moved down by `yOffset`,
  // centred on (cx, cy).
  bool BlitRotated(const IBitmapStrip* strip, int32_t cx, int32_t cy, double angle, int32_t yOffset,
                   const IBlend* blend);
  // `base` with `mask` (added) and `top` turned by `angleDegrees` over it, drawn at (x, y)
  // within mDrawRect; composed in the scratch bitmap.
  bool BlitRotatedMasked(const IBitmapStrip* base, const IBitmapStrip* mask,
                         const IBitmapStrip* top, int32_t x, int32_t y, double angleDegrees,
                         const IBlend* blend);
  // One pixel at (int(x + 0.5), int(y + 0.5)).
  bool PlotPoint(const IColor& color, float x, float y, const IBlend* blend);
  // The packed colour written into pixel (x, y) as it is; nothing outside the back buffer.
  bool PutPixelRaw(const IColor& color, int32_t x, int32_t y);
  // From (int(x1), int(y1)) to (int(x2), int(y2)), truncated toward zero.
  bool StrokeLine(const IColor& color, float x1, float y1, float x2, float y2, const IBlend* blend,
                  bool antiAlias);
  // Angles in radians, 0 up, clockwise.
  bool StrokeArc(const IColor& color, float cx, float cy, float r, float minAngle, float maxAngle,
                 const IBlend* blend, bool antiAlias);
  bool StrokeCircle(const IColor& color, float cx, float cy, float r, const IBlend* blend,
                    bool antiAlias);
  bool StrokeRoundedRect(const IColor& color, const IRECT& rect, const IBlend* blend,
                         int32_t cornerRadius, bool antiAlias);
  // Three rectangles and four discs of the corner radius (the discs overlap the rectangles).
  bool FillRoundedRect(const IColor& color, const IRECT& rect, const IBlend* blend,
                       int32_t cornerRadius, bool antiAlias);
  bool FillRectArea(const IColor& color, const IRECT& rect, const IBlend* blend);
  bool FillDisc(const IColor& color, int32_t cx, int32_t cy, float r, const IBlend* blend,
                bool antiAlias);
  bool FillTriangleArea(const IColor& color, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                        int32_t x3, int32_t y3, const IBlend* blend);
  bool FillConvexPolygon(const IColor& color, const int32_t* xs, const int32_t* ys, int32_t count,
                         const IBlend* blend);
  // The back buffer's pixel (x, y) taken apart; all 0 outside it.
  IColor ReadPixel(int32_t x, int32_t y);
  // Plain-copy lines at alpha 1.0 without antialiasing.
  bool StrokeVerticalLine(const IColor& color, int32_t x, int32_t top, int32_t bottom);
  bool StrokeHorizontalLine(const IColor& color, int32_t y, int32_t left, int32_t right);
  // Top, bottom, left and right edges, the right and bottom ones on the rectangle's right and
  // bottom values.
  bool StrokeRectOutline(const IColor& color, const IRECT& rect);
  // At x = left + int(width x fraction) / y = bottom - int(height x fraction) (upward), the
  // fraction limited to [0, 1] (NaN as 0).
  bool StrokeVerticalLineAt(const IColor& color, const IRECT& rect, float fraction);
  bool StrokeHorizontalLineAt(const IColor& color, const IRECT& rect, float fraction);
  // From inner to outer radius along `angle` (radians, 0 up, clockwise) around (cx, cy).
  bool StrokeRadialLine(const IColor& color, float cx, float cy, float angle, float innerRadius,
                        float outerRadius, const IBlend* blend, bool antiAlias);
  // New bitmaps, entered in the image cache under id -1 (which frees them when the module
  // unloads, or DropBitmap earlier), as strips with the source's frame count, frames stacked:
  // the whole source scaled to width x height (bilinear), or the rectangle cut out of it.
  IBitmapStrip ScaledBitmapCopy(const IBitmapStrip* strip, int32_t width, int32_t height);
  IBitmapStrip CroppedBitmapCopy(const IBitmapStrip* strip, const IRECT& rect);

  // [UI thread] (IGraphicsBitmapFont.cpp) `text` drawn from a bitmap font: a strip with one
  // frame per character from 32 (blank) upward, each charWidth x charHeight, advancing
  // charWidth + charOffset; aligned in `rect` by the style's alignment, optionally centred
  // vertically and broken into lines of as many characters as the width holds. Characters the
  // strip has no frame for draw nothing.
  bool DrawTextFromBitmapFont(const IBitmapStrip* font, const IRECT& rect, const IText& style,
                              const IBlend* blend, const char* text, bool vCentre, bool multiLine,
                              int32_t charWidth, int32_t charHeight, int32_t charOffset);
#endif

  // --- Plain accessors -------------------------------------------------------------------------

  IFxBase* GetPlug() const { return mPlug; }
  int32_t Width() const { return mWidth; }
  int32_t Height() const { return mHeight; }
  int32_t FrameRate() const { return mFrameRate; }
  int32_t NControls() const { return mControls.Count(); }
  // The control at `index`, null outside the list.
  IControl* GetControl(int32_t index) const { return mControls.Get(index); }
  const IRECT& GetDrawRect() const { return mDrawRect; }
  LICE_SysBitmap* BackBuffer() const { return mBackBuffer; }
  LICE_MemBitmap* ScratchBitmap() const { return mScratchBitmap; }
  int32_t CaptureIndex() const { return mCaptureIndex; }
  int32_t MouseOverIndex() const { return mMouseOverIndex; }
  bool StrictDrawing() const { return mStrictDrawing; }
  void SetHandleMouseOver(bool on) { mHandleMouseOver = on; }
  bool TooltipsEnabled() const { return mTooltipsEnabled; }
  void EnableTooltips(bool on) { mTooltipsEnabled = on; }
  const IColor& PickedColor() const { return mPickedColor; }
  // The control that gets the keys nobody else takes (owned; replaces and deletes the old one).
  void SetKeyCatcher(IControl* control);
  IControl* KeyCatcher() const { return mKeyCatcher; }
#if IFX_GFX_WIN_EDITOR
  // --- Hooks of the resize manager [UI thread] -------------------------------------------------

  // Editor pixels per layout unit, as the resize manager last laid the editor out.
  void SetLayoutScale(double scale) { mLayoutScale = scale; }
  double LayoutScale() const { return mLayoutScale; }
  // Puts the controls in the order of `order`, which must hold every control of the list exactly
  // once (`count` of them); otherwise nothing changes and the result is false. Every control is
  // renumbered; the mouse capture and hover follow their controls.
  bool SetControlOrder(IControl* const* order, int32_t count);
  // A control that draws the whole editor on every paint (the resize manager, when it draws the
  // editor), or null. Not owned: one of the controls, unset before it is deleted.
  void SetEditorPainter(IControl* painter) { mEditorPainter = painter; }
  IControl* EditorPainter() const { return mEditorPainter; }
#endif
#if IFX_FORMAT_AAX
  // [UI thread] The host's view container, set when the host attaches the editor (not owned).
  void SetViewContainer(AAX_IViewContainer* container) { mViewContainer = container; }
  AAX_IViewContainer* ViewContainer() const { return mViewContainer; }
#endif

protected:
  // mIndex of every control = its position.
  void RenumberControls();
  // Host edit gestures (input handling): begun for one parameter at a time and ended exactly
  // once: a press's by its release, a later press, the value prompt the press opened or the loss
  // of the mouse (EndMouseGesture); a wheel turn's, a double click's and a typed value's around
  // their change.
  void BeginEditGesture(int32_t paramIdx);
  void EndEditGesture();
  // The mouse capture of input handling: the captured control and the last mouse position in
  // editor pixels, set together; released, all three are -1.
  void CaptureMouse(int32_t index, int32_t x, int32_t y);
  void ReleaseMouseCapture();
  // The idle hooks' work: the plug-in's GUIIdle, then HandleIdle on every control.
  void IdleHooks();
  // Deletes the back buffer and the scratch bitmap; the overlay on them is detached first.
  void ReleaseBackBuffer();
#if IFX_CAIRO_OVERLAY
  // The plug-in's overlay when it draws into this back buffer, else null.
  ICairoOverlay* OverlayOnBackBuffer();
#endif

  IFxMutex mLock;  // made and destroyed with the object; no operation takes it
  IColor mPickedColor = IColor(255, 0, 0, 0);
  IPointerList<IControl> mControls;  // owned, in drawing order
#if IFX_GFX_WIN_EDITOR
  IPointerList<IGraphicsExtraEntry> mExtraEntries;  // owned
#endif
  IFxBase* mPlug = nullptr;
  IRECT mDrawRect;
  bool mCursorHidden = false;
  int32_t mHiddenCursorX = -1;
  int32_t mHiddenCursorY = -1;
  LICE_SysBitmap* mBackBuffer = nullptr;  // owned
#if IFX_FORMAT_AAX
  AAX_IViewContainer* mViewContainer = nullptr;
#endif
  LICE_MemBitmap* mScratchBitmap = nullptr;  // owned
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  int32_t mFrameRate = kDefaultFrameRate;
  int32_t mIdleTicks = 0;
  int32_t mCaptureIndex = -1;
  int32_t mMouseOverIndex = -1;
  int32_t mMouseX = 0;
  int32_t mMouseY = 0;
  int32_t mTrackedParamIdx = -1;
  int32_t mEditParamIdx = -1;  // parameter of the open host edit gesture, -1 none
  bool mHandleMouseOver = false;
  bool mStrictDrawing = true;
  bool mTooltipsEnabled = false;
  IControl* mKeyCatcher = nullptr;  // owned, not in mControls
#if IFX_GFX_WIN_EDITOR
  bool mScaleWithDisplay = false;
  int32_t mBitmapScale = 1;  // divisor of loaded image sizes
  double mLayoutScale = 1.0;
  IControl* mEditorPainter = nullptr;  // not owned
#endif
#if IFX_GFX_STRIP_CACHE
  IPointerList<IGraphicsLoadedStrip> mLoadedStrips;  // owned records
#endif
};

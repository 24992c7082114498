#pragma once

#include <cstdint>

#include "IFx/Graphics/IBlend.h"
#include "IFx/Graphics/IGraphicsConfig.h"
#include "IFx/Core/IGrowString.h"
#include "IFx/Graphics/IKeyCode.h"
#include "IFx/Graphics/IMouseModifiers.h"
#include "IFx/Core/IPointerList.h"
#include "IFx/Graphics/IRECT.h"
#include "IFx/Core/ISharedValue.h"
#include "IFx/Graphics/IText.h"

class IFxBase;
class IGraphics;
class ITextControl;

// An auxiliary parameter of a control: a second parameter whose normalised value the control
// shows besides its own.
struct IAuxParam
{
  ISharedValue<double> value{0.0};  // normalised; written by the audio thread too
  int32_t paramIdx = -1;
};

// Base of every element of the editor: a rectangle that draws itself into the back buffer, takes
// mouse and key events from the editor object and optionally stands for one plug-in parameter.
//
// The value is a normalised number in [0, 1]. Values arrive from the plug-in
// (ApplyValueFromPlug, also on the audio thread under the plug-in lock) and from the user
// (gestures, the value prompt); a user change reaches the plug-in only through MarkDirty(true).
// The value, the default, the dirty flags and the hidden and greyed flags with the blend are
// shared with the audio thread (the plug-in greys and hides controls from HandleParamChange) and
// are therefore atomics (ISharedValue); everything else is the UI thread's.
//
// Values that are not finite never reach a control: NaN and -inf are taken as the low clamp limit,
// +inf as the high one (the parameters' rule).
class IControl
{
public:
  // [set-up, not processing] The three rectangles are `rect`; no parameter for paramIdx -1.
  IControl(IFxBase* plug, const IRECT& rect, int32_t paramIdx = -1, IBlend blend = IBlend());

  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  // --- Virtual operations, in slot order [UI thread] unless stated ---------------------------

  // Slot 0.
  virtual ~IControl();
  // Slot 1. Base: with the right button, ShowValuePrompt(); otherwise nothing.
  virtual void HandleMouseDown(int32_t x, int32_t y, const IMouseModifiers& mod);
  // Slot 2.
  virtual void HandleMouseUp(int32_t /*x*/, int32_t /*y*/, const IMouseModifiers& /*mod*/) {}
  // Slot 3. dx, dy: movement since the last delivered position, in editor pixels.
  virtual void HandleMouseDrag(int32_t /*x*/, int32_t /*y*/, int32_t /*dx*/, int32_t /*dy*/,
                               const IMouseModifiers& /*mod*/)
  {
  }
  // Slot 4. Base: restores the default value (when the plug-in ever pushed one) and reports it.
  virtual void HandleDoubleClick(int32_t x, int32_t y, const IMouseModifiers& mod);
  // Slot 5. notches: signed whole wheel notches.
  virtual void HandleWheel(int32_t /*x*/, int32_t /*y*/, const IMouseModifiers& /*mod*/,
                           int32_t /*notches*/)
  {
  }
  // Slot 6. True when the control took the key.
  virtual bool HandleKey(int32_t /*x*/, int32_t /*y*/, IKeyCode /*key*/) { return false; }
  // Slot 7.
  virtual void HandleMouseOver(int32_t /*x*/, int32_t /*y*/, const IMouseModifiers& /*mod*/) {}
  // Slot 8.
  virtual void HandleMouseOut() {}
  // Slot 9. Draws into the editor's back buffer, in editor pixels.
  virtual bool Paint(IGraphics* graphics) = 0;
  // Slot 10. Layout scale changes (resize manager only).
  virtual void Rescale(double /*scale*/) {}
  // Slot 11. [any thread] (the UI thread, or the audio thread under the plug-in lock) A value from
  // the plug-in; the first one also becomes the default that a double click restores.
  virtual void ApplyValueFromPlug(double x);
  // Slot 12. A value the user chose or typed in a value prompt; reported to the plug-in.
  virtual void ApplyValueFromUserInput(double x);
  // Slot 13. The text of a text entry opened without a parameter. Base: nothing.
  virtual void ApplyTextFromUserInput(const char* /*text*/) {}
  // Slots 14, 15. [any thread] (the UI thread, or the audio thread under the plug-in lock)
  // Hidden: not drawn, not hit (blend alpha 0). Greyed: drawn at blend alpha 0.25, not hit.
  virtual void SetHidden(bool hide);
  virtual void SetGrayed(bool gray);
  // Slot 16. Base: mTargetRect contains the point (an empty rectangle never does).
  virtual bool ContainsPoint(int32_t x, int32_t y) { return mTargetRect.Contains(x, y); }
  // Slot 17. [UI thread] A push with false also on the audio thread, under the plug-in lock. Clamps
  // the value, marks the control dirty and, with push, reports the value to the plug-in; then shows
  // it on every control of the same parameter (Windows builds).
  virtual void MarkDirty(bool push);
  // Slot 18. After a paint: dirty again only when a change asked for one more paint.
  virtual void MarkClean();
  // Slot 19.
  virtual bool NeedsRedraw() { return mDirty; }
  // Slot 20. Called on the editor's idle ticks.
  virtual void HandleIdle() {}
  // Slot 21. [any thread] (the UI thread, or the audio thread under the plug-in lock) A value of
  // auxiliary parameter `auxIdx` from the plug-in.
  virtual void ApplyAuxValueFromPlug(int32_t auxIdx, double x);
  // Slot 22. Moves mRect's left-top to (x, y), keeping its size; mTargetRect = mRect.
  virtual void MoveTo(int32_t x, int32_t y);

  // --- Non-virtual ---------------------------------------------------------------------------

  // Opens the editor's value prompt for the bound parameter over the control (nothing without a
  // parameter, with mNoValuePrompt set, or without an editor).
  void ShowValuePrompt();

  // Adds an auxiliary parameter (value 0); false when the list cannot grow.
  bool AddAuxParam(int32_t paramIdx);
  int32_t NAuxParams() const { return mAuxParams.Count(); }
  // The auxiliary parameter at `auxIdx`, null outside the list.
  IAuxParam* GetAuxParam(int32_t auxIdx) const { return mAuxParams.Get(auxIdx); }
  // Position of the first auxiliary parameter bound to `paramIdx`, -1 for none.
  int32_t AuxParamPosition(int32_t paramIdx) const;

  // Plain accessors.
  IFxBase* GetPlug() const { return mPlug; }
  const IRECT& GetRECT() const { return mRect; }
  const IRECT& GetTargetRECT() const { return mTargetRect; }
  const IRECT& GetLayoutRECT() const { return mLayoutRect; }
  void SetTargetRECT(const IRECT& rect) { mTargetRect = rect; }
  // The drawing and layout rectangles as they are (the resize manager places controls with them;
  // mTargetRect is not touched).
  void SetRECT(const IRECT& rect) { mRect = rect; }
  void SetLayoutRECT(const IRECT& rect) { mLayoutRect = rect; }
  int32_t ParamIdx() const { return mParamIdx; }
  int32_t Index() const { return mIndex; }
  double GetValue() const { return mValue; }
  double GetDefaultValue() const { return mDefaultValue; }
  void SetClampLimits(double low, double high);
  double ClampLow() const { return mClampLow; }
  double ClampHigh() const { return mClampHigh; }
  // [any thread] One atomic load each; the blend is read whole (kind and alpha together).
  bool IsHidden() const { return mHidden; }
  bool IsGrayed() const { return mGrayed; }
  bool IsDirty() const { return mDirty; }
  bool WantsRedraw() const { return mRedraw; }
  IBlend GetBlend() const { return mBlend; }
  IText& GetText() { return mText; }
  const IText& GetText() const { return mText; }
  void SetTextEntryLength(int32_t length) { mTextEntryLength = length; }
  int32_t TextEntryLength() const { return mTextEntryLength; }
  bool NoValuePrompt() const { return mNoValuePrompt; }
  bool DblClickAsMouseDown() const { return mDblClickAsMouseDown; }
  void SetDblClickAsMouseDown(bool on) { mDblClickAsMouseDown = on; }
  bool MouseOverWhenGrayed() const { return mMouseOverWhenGrayed; }
  void SetMouseOverWhenGrayed(bool on) { mMouseOverWhenGrayed = on; }
  void SetValueTextControl(ITextControl* control) { mValueTextControl = control; }
  void SetNameTextControl(ITextControl* control) { mNameTextControl = control; }
  const char* GetTooltip() const { return mTooltip.Get(); }
  void SetTooltip(const char* text) { mTooltip.Set(text); }

protected:
  // A value from outside made fit for the control: NaN and -inf give mClampLow, +inf mClampHigh.
  double Sanitize(double x) const;

  int32_t mTextEntryLength = 7;
  IText mText;
  IFxBase* mPlug = nullptr;
  IRECT mRect;
  IRECT mTargetRect;
  IRECT mLayoutRect;  // kept by the resize manager (Windows builds use it)
  int32_t mParamIdx = -1;
  int32_t mIndex = 0;
  IPointerList<IAuxParam> mAuxParams;
  ISharedValue<double> mValue{0.0};
  ISharedValue<double> mDefaultValue{-1.0};
  double mClampLow = 0.0;
  double mClampHigh = 1.0;
  ISharedValue<bool> mDirty{true};
  ISharedValue<bool> mHidden{false};
  ISharedValue<bool> mGrayed{false};
  ISharedValue<bool> mRedraw{false};
  bool mNoValuePrompt = true;
  bool mDblClickAsMouseDown = false;
  bool mMouseOverWhenGrayed = false;
  // Written whole (SetHidden, SetGrayed) and read whole: paint with a copy (`IBlend b = mBlend`).
  ISharedValue<IBlend> mBlend;
  ITextControl* mValueTextControl = nullptr;
  ITextControl* mNameTextControl = nullptr;
  IGrowString mTooltip;

private:
  friend class IGraphics;  // numbers the controls (mIndex)

  // Step 4 of MarkDirty: the value shown on every control of the same parameter.
  void ShareValueWithParamControls();
  // The blend with another alpha, stored whole.
  void SetBlendAlpha(float alpha);
};

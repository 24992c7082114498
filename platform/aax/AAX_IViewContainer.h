#pragma once

#include <cstdint>

#include "platform/aax/AAX.h"

// The host's view container of an AAX editor: the native window the editor opens in, its size,
// and what the editor's input handling asks of it. The host implements it; the editor keeps a
// pointer between attach and detach.
class AAX_IViewContainer
{
public:
  virtual ~AAX_IViewContainer() = default;

  // The host's modifier flags of the moment (the kit's flag values: 1 shift, 4 alt, 8 control,
  // 16 right button, others the host's own) into *modifiers. 0 on success.
  virtual int32_t GetModifiers(uint32_t* modifiers) = 0;
  // Offers a press on the control of parameter `paramId` to the host. 0 (AAX_SUCCESS) when the
  // host took the press; any other result leaves it to the plug-in.
  virtual int32_t HandleParameterMouseDown(const char* paramId, uint32_t modifiers) = 0;
  // [UI thread] The native window to open the editor in (a Windows HWND); null when there is
  // none.
  virtual void* GetNativeWindow() = 0;
  // [UI thread] Asks the host to give the view this size (window pixels). 0 on success.
  virtual int32_t SetViewSize(const AAX_Point& size) = 0;
};

#pragma once
// The test host's view container: the native window it hands to the editor, the modifiers it
// reports, its answer to the editor's offer of a press (records every offer) and the view sizes
// the editor asks for.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/aax/AAX_IViewContainer.h"

namespace aaxhost {

class ViewContainer final : public AAX_IViewContainer
{
public:
  // The host leaves a press to the plug-in with any answer but 0.
  static constexpr int32_t kLeavePress = 1;

  explicit ViewContainer(void* nativeWindow) : nativeWindow(nativeWindow) {}

  int32_t GetModifiers(uint32_t* modifiers) override;
  int32_t HandleParameterMouseDown(const char* paramId, uint32_t modifiers) override;
  void* GetNativeWindow() override { return nativeWindow; }
  int32_t SetViewSize(const AAX_Point& size) override;

  void* nativeWindow;
  uint32_t hostModifiers = 0;
  int32_t pressAnswer = kLeavePress;
  std::vector<std::string> offers;  // "<id> <modifiers>"
  std::vector<AAX_Point> sizes;
};

}  // namespace aaxhost

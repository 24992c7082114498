#pragma once

#include <atomic>

#include "IFx/AAX/IFxAAXRenderContext.h"
#include "platform/aax/AAX_CEffectParameters.h"

// The framework's effect-parameters class: the layer's AAX_CEffectParameters with the render
// context's private data set up (so the render callback finds the instance) and one more
// operation, the render call. IFxAAX derives from it and fills the render call.
class AAX_CIFxParameters : public AAX_CEffectParameters
{
public:
  // The check of the private data block's size as hosts' logs show it.
  static constexpr const char* kSourceFile = "AAX_CIFxParameters.cpp";
  static constexpr int32_t kPrivateDataCheckLine = 10;

  ~AAX_CIFxParameters() override = default;

  // [set-up, not processing] Field kIFxAAXFieldPrivateData: the block (AAX_SIFxPrivateData)
  // receives this object, and the instance may render. A block of another size than 8 bytes
  // does not match the component's description: it is reported to the assertion hook, the bytes
  // the host gives are cleared (so no stale pointer in them leads a render call anywhere; a
  // smaller block is never written past), the instance refuses to render until a block is
  // accepted, and the result is AAX_ERROR_INVALID_ARGUMENT. A null block:
  // AAX_ERROR_NULL_OBJECT, also refused. Other fields: the layer's default.
  AAX_Result InitContextField(AAX_CFieldIndex field, void* iData, int32_t iDataSize) override;

  // [audio thread] Renders one block of the instance. Nothing here.
  virtual void RenderAudioBlock(IFxAAXRenderContext* /*context*/) {}

  // [any thread] The last private data block the host handed over was accepted: a render call
  // may trust its context. False before the first one.
  bool PrivateDataAccepted() const { return mPrivateDataAccepted.load(); }

private:
  // Written at set-up, read by the render call on the audio thread.
  std::atomic<bool> mPrivateDataAccepted{false};
};

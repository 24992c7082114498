#pragma once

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
  // receives this object. A block of another size than 8 bytes is reported to the assertion
  // hook and not written (a smaller one would be overrun). Other fields: the layer's default.
  AAX_Result InitContextField(AAX_CFieldIndex field, void* iData, int32_t iDataSize) override;

  // [audio thread] Renders one block of the instance. Nothing here.
  virtual void RenderAudioBlock(IFxAAXRenderContext* /*context*/) {}
};

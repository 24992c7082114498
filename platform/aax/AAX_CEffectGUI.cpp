#include "platform/aax/AAX_CEffectGUI.h"

AAX_Result AAX_CEffectGUI::Initialize(AAX_IController* controller,
                                      AAX_IEffectParameters* parameters, AAX_ITransport* transport)
{
  if (!parameters) return AAX_ERROR_NULL_OBJECT;
  mController = controller;
  mEffectParameters = parameters;
  mTransport = transport;
  return BindGraphics();
}

AAX_Result AAX_CEffectGUI::Uninitialize()
{
  DiscardViewContainer();
  mController = nullptr;
  mEffectParameters = nullptr;
  mTransport = nullptr;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::SetViewContainer(AAX_IViewContainer* container)
{
  if (container == mViewContainer) return AAX_SUCCESS;
  DiscardViewContainer();
  if (!container) return AAX_SUCCESS;
  mViewContainer = container;
  AttachViewContainer();
  return AAX_SUCCESS;
}

void AAX_CEffectGUI::DiscardViewContainer()
{
  if (!mViewContainer) return;
  DetachViewContainer();
  mViewContainer = nullptr;
}

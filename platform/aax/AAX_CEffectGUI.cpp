#include "platform/aax/AAX_CEffectGUI.h"

#include "platform/HostBoundary.h"
#include "platform/aax/AAX_IEffectParameters.h"

AAX_CEffectGUI::~AAX_CEffectGUI() { ReleaseEffectParameters(); }

AAX_Result AAX_CEffectGUI::Initialize(AAX_IController* controller,
                                      AAX_IEffectParameters* parameters, AAX_ITransport* transport)
{
  if (!parameters) return AAX_ERROR_NULL_OBJECT;
  // The new object is held before the old one goes (they may be the same).
  parameters->AddRef();
  ReleaseEffectParameters();
  mController = controller;
  mEffectParameters = parameters;
  mTransport = transport;
  return CallAtHostBoundary(AAX_ERROR_PLUGIN_FAILURE, [this] { return BindGraphics(); });
}

AAX_Result AAX_CEffectGUI::Uninitialize()
{
  const bool detached = CallAtHostBoundary(false, [this] {
    DiscardViewContainer();
    return true;
  });
  mController = nullptr;
  mTransport = nullptr;
  ReleaseEffectParameters();
  return detached ? AAX_SUCCESS : AAX_ERROR_PLUGIN_FAILURE;
}

void AAX_CEffectGUI::ReleaseEffectParameters()
{
  AAX_IEffectParameters* parameters = mEffectParameters;
  mEffectParameters = nullptr;
  if (parameters) parameters->Release();
}

AAX_Result AAX_CEffectGUI::SetViewContainer(AAX_IViewContainer* container)
{
  if (container == mViewContainer) return AAX_SUCCESS;
  const bool discarded = CallAtHostBoundary(false, [this] {
    DiscardViewContainer();
    return true;
  });
  if (!container) return discarded ? AAX_SUCCESS : AAX_ERROR_PLUGIN_FAILURE;
  mViewContainer = container;
  const bool attached = CallAtHostBoundary(false, [this] {
    AttachViewContainer();
    return true;
  });
  if (attached) return discarded ? AAX_SUCCESS : AAX_ERROR_PLUGIN_FAILURE;
  // An editor that failed to open is closed again and the container is not kept.
  CallAtHostBoundary(false, [this] {
    DiscardViewContainer();
    return true;
  });
  return AAX_ERROR_PLUGIN_FAILURE;
}

void AAX_CEffectGUI::DiscardViewContainer()
{
  if (!mViewContainer) return;
  // The container is forgotten even when the plug-in's detach fails: it is the host's only until
  // now.
  struct Forget
  {
    AAX_IViewContainer*& container;
    ~Forget() { container = nullptr; }
  } forget{mViewContainer};
  DetachViewContainer();
}

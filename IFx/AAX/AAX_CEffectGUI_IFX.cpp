#include "IFx/AAX/AAX_CEffectGUI_IFX.h"

#include <new>

#include "IFx/AAX/IFxAAX.h"
#include "IFx/Graphics/IGraphics.h"
#include "platform/HostBoundary.h"
#include "platform/aax/AAX_IViewContainer.h"

AAX_CEffectGUI_IFX::~AAX_CEffectGUI_IFX() { DiscardViewContainer(); }

AAX_Result AAX_CEffectGUI_IFX::Uninitialize()
{
  const AAX_Result result = AAX_CEffectGUI::Uninitialize();
  mGraphics = nullptr;
  return result;
}

AAX_Result AAX_CEffectGUI_IFX::BindGraphics()
{
  // The effect-parameters object is the instance's AAX_CIFxParameters part; its IFxAAX is the
  // plug-in. An object of another kind has no editor of ours.
  auto* plug = dynamic_cast<IFxAAX*>(EffectParameters());
  mGraphics = plug ? plug->GetGUI() : nullptr;
  return AAX_SUCCESS;
}

void* AAX_CEffectGUI_IFX::AttachViewContainer()
{
  AAX_IViewContainer* container = ViewContainer();
  void* parent = container ? container->GetNativeWindow() : nullptr;
  if (!parent || !mGraphics) return nullptr;
  mGraphics->SetViewContainer(container);
  return mGraphics->OpenEditor(parent);
}

AAX_Result AAX_CEffectGUI_IFX::DetachViewContainer()
{
  if (!mGraphics) return AAX_SUCCESS;
  // The container is the host's only until now: the editor must not offer it presses later,
  // even when closing its window fails.
  mGraphics->SetViewContainer(nullptr);
  mGraphics->CloseEditor();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IFX::ViewSize(AAX_Point* size)
{
  if (!size || !mGraphics) return AAX_SUCCESS;
  return CallAtHostBoundary(AAX_ERROR_PLUGIN_FAILURE, [&] {
    const double scale = mGraphics->DisplayScale();
    size->vert = static_cast<float>(static_cast<int32_t>(scale * mGraphics->Height()));
    size->horz = static_cast<float>(static_cast<int32_t>(scale * mGraphics->Width()));
    return AAX_SUCCESS;
  });
}

AAX_IEffectGUI* NewEffectGUI()
{
  return CallAtHostBoundary(
      nullptr, []() -> AAX_IEffectGUI* { return new (std::nothrow) AAX_CEffectGUI_IFX(); });
}

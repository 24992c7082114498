// IFxAAX: what the plug-in reports to the host: edits, resize requests, latency and state
// changes.

#include "IFx/AAX/IFxAAX.h"
#include "IFx/Graphics/IGraphics.h"
#include "IFx/Graphics/IRECT.h"
#include "platform/aax/AAX_IController.h"
#include "platform/aax/AAX_IViewContainer.h"

// Reports for an index outside the identifier list go nowhere (every caller passes the index of
// an existing parameter); the host refuses an identifier it does not know, and its result codes
// are not used.

void IFxAAX::BeginInformHostOfParamChange(int32_t paramIdx)
{
  if (mParamIdentifiers.Get(paramIdx)) BeginParameterGesture(ParamIdentifier(paramIdx));
}

void IFxAAX::InformHostOfParamChange(int32_t paramIdx, double normalizedValue)
{
  const IFxParameter* param = GetParam(paramIdx);
  if (!param || !mParamIdentifiers.Get(paramIdx)) return;
  // The host hears the value the plug-in took from the editor's (snapped to the parameter's
  // step), as its own updates leave it, so both show the same.
  SetAAXParameterNormalized(ParamIdentifier(paramIdx),
                            param->ToNormalized(param->FromNormalized(normalizedValue)));
}

void IFxAAX::EndInformHostOfParamChange(int32_t paramIdx)
{
  if (mParamIdentifiers.Get(paramIdx)) EndParameterGesture(ParamIdentifier(paramIdx));
}

void IFxAAX::RequestGUIResize(int32_t width, int32_t height)
{
  IGraphics* editor = GetGUI();
  if (!editor) return;
  // The view container is the host's only between attach and detach; without one there is no
  // view to resize.
  if (AAX_IViewContainer* container = editor->ViewContainer())
  {
    AAX_Point size;
    size.vert = static_cast<float>(height);
    size.horz = static_cast<float>(width);
    container->SetViewSize(size);
  }
  GUIResized(IRECT(0, 0, width, height));
}

void IFxAAX::ChangeLatency(int32_t samples)
{
  if (AAX_IController* controller = HostController()) controller->SetSignalLatency(samples);
  IFxBase::ChangeLatency(samples);
}

void IFxAAX::NoteStateChange() { CountStateChange(); }

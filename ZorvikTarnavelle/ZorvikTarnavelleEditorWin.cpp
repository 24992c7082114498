// The Windows deliverable's editor object: the Win32 editor window, whose window class and images
// belong to this module.

#include "IFx/Win/IGraphicsWin.h"
#include "ZorvikTarnavelle/ZorvikTarnavelleEditor.h"
#include "ZorvikTarnavelle/ZorvikTarnavelleFactory.h"

IGraphics* CreateEditorObject(IFxBase* plug, int32_t width, int32_t height, int32_t frameRate)
{
  auto* editor = new IGraphicsWin(plug, width, height, frameRate);
  editor->SetHInstance(static_cast<HINSTANCE>(gModuleInstance));
  return editor;
}

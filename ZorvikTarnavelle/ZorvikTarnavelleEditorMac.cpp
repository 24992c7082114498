// The macOS deliverable's editor object: IGraphicsMac, whose Cocoa view the VST3 view adds to the
// host's NSView and which finds the twelve images in this bundle's resources by the bundle
// identifier.

#include "IFx/Mac/IGraphicsMac.h"
#include "ZorvikTarnavelle/ZorvikTarnavelleEditor.h"

IGraphics* CreateEditorObject(IFxBase* plug, int32_t width, int32_t height, int32_t frameRate)
{
  // With the bundle identifier "com.Zorvik.vst3.ZorvikTarnavelle"; frame rate 0 gives the macOS
  // default of 25 a second.
  return CreateMacGraphics(plug, width, height, frameRate);
}

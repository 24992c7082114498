#pragma once

#include "platform/aax/AAX_CEffectGUI.h"

class IGraphics;

// The AAX editor container: shows the plug-in's editor (IGraphics, owned by the plug-in) in the
// host's view container. Bound to the editor when the host initialises it, it opens the editor
// window in the container's native window on attach and closes it on detach; attach and detach
// may repeat while it lives. The editor pointer is kept only while the layer holds its reference
// to the instance (from Initialize to Uninitialize), so it never outlives the plug-in that owns
// the editor, whichever the host releases first.
class AAX_CEffectGUI_IFX : public AAX_CEffectGUI
{
public:
  AAX_CEffectGUI_IFX() = default;
  // Closes the editor window when the container still holds a view (the editor stays with the
  // plug-in).
  ~AAX_CEffectGUI_IFX() override;

  // [UI thread] With an editor: its size at the display scale (vertical = height); without one
  // the size is left as it is. Always AAX_SUCCESS.
  AAX_Result ViewSize(AAX_Point* size) override;
  // [UI thread] The layer's Uninitialize (the window closed, the instance let go of), then the
  // editor is forgotten.
  AAX_Result Uninitialize() override;

  IGraphics* Graphics() const { return mGraphics; }

protected:
  // [UI thread] The editor of the instance's plug-in; null when the effect-parameters object is
  // not one of this framework's or the plug-in has no editor.
  AAX_Result BindGraphics() override;
  // [UI thread] With an editor and a native window: the editor takes the view container and
  // opens its window in it; the window is returned.
  void* AttachViewContainer() override;
  // [UI thread] With an editor: its window is closed and it lets go of the view container.
  AAX_Result DetachViewContainer() override;

private:
  IGraphics* mGraphics = nullptr;  // the plug-in's, while the instance is held; not owned
};

// The creation procedure of the editor container (procedure id 1): a new container, or null.
AAX_IEffectGUI* NewEffectGUI();

#pragma once

#include "platform/aax/AAX_Errors.h"
#include "platform/aax/AAX_IEffectGUI.h"
#include "platform/aax/CACFUnknown.h"

// The layer's editor-container base class. It keeps the host's objects and the view container
// and calls the plug-in's hooks at the right moments: BindGraphics after Initialize,
// AttachViewContainer when a container is set, DetachViewContainer before it is discarded
// (removed, replaced, at Uninitialize, or when the container object goes). No exception of a hook
// leaves these calls: it answers AAX_ERROR_PLUGIN_FAILURE; a failed attach is detached again and
// keeps no container, and a failed detach forgets the container all the same.
//
// The container holds a reference to the effect-parameters object from Initialize to
// Uninitialize (or its own end): what the plug-in's hooks use of the instance (its editor) lives
// as long as the container may use it, in whichever order the host releases the two.
class AAX_CEffectGUI : public AAX_IEffectGUI, public CACFUnknown
{
public:
  AAX_CEffectGUI() = default;
  // Lets go of the effect-parameters object when Uninitialize has not (the derived destructor
  // has detached a container still set).
  ~AAX_CEffectGUI() override;

  // --- AAX_IACFUnknown ------------------------------------------------------------------------
  uint32_t AddRef() override { return InternalAddRef(); }
  uint32_t Release() override { return InternalRelease(); }

  // --- AAX_IEffectGUI -------------------------------------------------------------------------
  // [UI thread] Takes a reference to `parameters` (and lets go of one it held before).
  AAX_Result Initialize(AAX_IController* controller, AAX_IEffectParameters* parameters,
                        AAX_ITransport* transport) override;
  // [UI thread] Detaches a container still set, then lets go of the effect-parameters object
  // (the instance may end here, when the host has released it already).
  AAX_Result Uninitialize() override;
  AAX_Result SetViewContainer(AAX_IViewContainer* container) override;
  // Default: the size is left as it is.
  AAX_Result ViewSize(AAX_Point* /*size*/) override { return AAX_SUCCESS; }

  // The host's objects and the view container; null while there is none. The effect-parameters
  // object is held (referenced) while it is set.
  AAX_IController* HostController() const { return mController; }
  AAX_IEffectParameters* EffectParameters() const { return mEffectParameters; }
  AAX_ITransport* Transport() const { return mTransport; }
  AAX_IViewContainer* ViewContainer() const { return mViewContainer; }

protected:
  // [UI thread] After Initialize: find the plug-in's editor.
  virtual AAX_Result BindGraphics() { return AAX_SUCCESS; }
  // [UI thread] A view container was set (ViewContainer()): open the editor in it. The result
  // (the editor's window) is not used.
  virtual void* AttachViewContainer() { return nullptr; }
  // [UI thread] The view container is about to be discarded: close the editor.
  virtual AAX_Result DetachViewContainer() { return AAX_SUCCESS; }
  // [UI thread] For the derived class's destructor: detaches a container still set (the base
  // destructor can no longer reach the derived hooks).
  void DiscardViewContainer();

private:
  // Lets go of the effect-parameters object held (nothing when none).
  void ReleaseEffectParameters();

  AAX_IController* mController = nullptr;
  AAX_IEffectParameters* mEffectParameters = nullptr;
  AAX_ITransport* mTransport = nullptr;
  AAX_IViewContainer* mViewContainer = nullptr;
};

#pragma once

#include "platform/aax/AAX.h"
#include "platform/aax/AAX_IACFUnknown.h"

class AAX_IController;
class AAX_IEffectParameters;
class AAX_ITransport;
class AAX_IViewContainer;

// An instance's editor container as the host talks to it. Created by the effect's creation
// procedure AAX_eProcPtrID_Create_EffectGUI.
//
// Order of use: Initialize (with the effect-parameters object of the same instance) ->
// SetViewContainer(container) to show the editor in the host's view, SetViewContainer(null) to
// remove it, as often as the host likes -> Uninitialize -> the last Release.
class AAX_IEffectGUI : public AAX_IACFUnknown
{
public:
  // [UI thread] Keeps the host's objects until Uninitialize: the controller and transport (not
  // owned) and a reference to the effect-parameters object, so the instance outlives the
  // container's use of it whichever the host releases first. AAX_ERROR_NULL_OBJECT (and nothing
  // kept) without an effect-parameters object.
  virtual AAX_Result Initialize(AAX_IController* controller, AAX_IEffectParameters* parameters,
                                AAX_ITransport* transport) = 0;
  // [UI thread] Removes a view container still set, then forgets the host's objects and lets go
  // of the effect-parameters object.
  virtual AAX_Result Uninitialize() = 0;
  // [UI thread] The host's view container (not owned), or null to remove the current one.
  virtual AAX_Result SetViewContainer(AAX_IViewContainer* container) = 0;
  // [UI thread] The size the editor wants, in window pixels.
  virtual AAX_Result ViewSize(AAX_Point* size) = 0;
};

#pragma once

// Where a parameter change came from: the second argument of IFxBase::HandleParamChange.
enum IParamChangeSource : int
{
  kChangeFromHost = 1,   // host automation or a host parameter update
  kChangeFromState = 2,  // a state or preset restore
  kChangeFromGUI = 3     // an edit in the plug-in's editor
};

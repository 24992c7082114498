/*
 * Pairs an alert type with button titles and turns the pressed position back into an answer code,
 * so both functions must agree on what each position means.
 */
#include "IFx/Mac/MacAlert.h"

MacAlertButtons MacAlertButtonsFor(int32_t type)
{
  MacAlertButtons b;
  switch (type)
  {
    case kMacAlertOkCancel: b.alternateTitle = "Cancel"; break;
    case kMacAlertYesNoCancel:
      b.defaultTitle = "Yes";
      b.alternateTitle = "No";
      b.otherTitle = "Cancel";
      break;
    case kMacAlertYesNo:
      b.defaultTitle = "Yes";
      b.alternateTitle = "No";
      break;
    default: break;  // OK only
  }
  return b;
}

int32_t MacAlertAnswer(int32_t type, MacAlertButton pressed)
{
  const bool yesNo = type == kMacAlertYesNoCancel || type == kMacAlertYesNo;
  switch (pressed)
  {
    case kMacAlertDefaultButton: return yesNo ? kMacAnswerYes : kMacAnswerOk;
    // The alternate position depends on the type: 7 (No) for types 3 and 4, 2 (Cancel) for type 1,
    // and 0 for type 2, which has no such button.
    case kMacAlertAlternateButton:
      if (yesNo) return kMacAnswerNo;
      return type == kMacAlertOkCancel ? kMacAnswerCancel : kMacAnswerNone;
    case kMacAlertOtherButton:
      return type == kMacAlertYesNoCancel ? kMacAnswerCancel : kMacAnswerNone;
    default: return kMacAnswerNone;
  }
}

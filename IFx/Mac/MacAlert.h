#pragma once

// The macOS alert box's buttons and answers. The alert takes the type numbers of the Windows
// message box and answers with the Windows code of the button that was pressed, so callers read
// one set of numbers on both platforms.

#include <cstdint>

// Alert types (the Windows message-box styles).
constexpr int32_t kMacAlertOkCancel = 1;
constexpr int32_t kMacAlertOkOnly = 2;
constexpr int32_t kMacAlertYesNoCancel = 3;
constexpr int32_t kMacAlertYesNo = 4;

// Answers: the pressed button's Windows code; 0 when no button was pressed (the alert failed).
constexpr int32_t kMacAnswerNone = 0;
constexpr int32_t kMacAnswerOk = 1;
constexpr int32_t kMacAnswerCancel = 2;
constexpr int32_t kMacAnswerYes = 6;
constexpr int32_t kMacAnswerNo = 7;

// The buttons an alert shows. A null default title is the system's own default button ("OK");
// a null alternate or other title means no such button.
struct MacAlertButtons
{
  const char* defaultTitle = nullptr;
  const char* alternateTitle = nullptr;
  const char* otherTitle = nullptr;
};

// Which button closed the alert.
enum MacAlertButton : int32_t
{
  kMacAlertNoButton = 0,
  kMacAlertDefaultButton = 1,
  kMacAlertAlternateButton = 2,
  kMacAlertOtherButton = 3,
};

// [any thread] Type 1: OK, "Cancel". 3: "Yes", "No", "Cancel". 4: "Yes", "No". 2 and any other
// type: OK only.
MacAlertButtons MacAlertButtonsFor(int32_t type);

// [any thread] The code of the pressed button of an alert of that type: OK 1, Cancel 2, Yes 6,
// No 7; 0 for no button or a button the type does not show.
int32_t MacAlertAnswer(int32_t type, MacAlertButton pressed);

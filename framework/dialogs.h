/// \file
/// Message boxes. MessageDlg shows the text in SDL's message box over the main form and waits
/// until it is closed. Without a window system to show it on (SDL's offscreen or dummy video
/// driver, or no display at all) it writes "<Type>: <text>" to stderr and returns mrOK at once,
/// so a run without a display never blocks.
/// \ingroup framework
#pragma once

/// \addtogroup framework
/// @{

#include <string>

#include "framework/set.h"

/// Kind of a message box: its icon and title.
enum TMsgDlgType {
  mtWarning,       ///< Warning.
  mtError,         ///< Error.
  mtInformation,   ///< Information.
  mtConfirmation,  ///< Question.
  mtCustom         ///< No icon; the application's title.
};
/// A button of a message box; each gives the modal result of the same name.
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
/// The buttons of a message box.
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

/// \name Modal results
/// What MessageDlg returns: the button pressed.
/// @{

inline constexpr int mrNone = 0;    ///< No button.
inline constexpr int mrOk = 1;      ///< OK.
inline constexpr int mrOK = mrOk;   ///< OK.
inline constexpr int mrCancel = 2;  ///< Cancel (also closing the box).
inline constexpr int mrAbort = 3;   ///< Abort.
inline constexpr int mrRetry = 4;   ///< Retry.
inline constexpr int mrIgnore = 5;  ///< Ignore.
inline constexpr int mrYes = 6;     ///< Yes.
inline constexpr int mrNo = 7;      ///< No.
/// @}

/// Returns the modal result of the button pressed (mrOK for the only button of [mbOK]).
int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
/// A message box with Msg and an OK button.
void ShowMessage(const std::string& Msg);

/// True when message boxes can be shown (a real window system is there).
bool CanShowMessageBoxes();

/// @}

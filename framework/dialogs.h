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

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrOK = mrOk;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;

/// Returns the modal result of the button pressed (mrOK for the only button of [mbOK]).
int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
void ShowMessage(const std::string& Msg);

/// True when message boxes can be shown (a real window system is there).
bool CanShowMessageBoxes();

/// @}

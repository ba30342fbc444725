/// \file
/// Window messages: the numeric values of the window system, the message record the
/// framework's window methods receive, and the records some messages point at.
/// \ingroup framework
#pragma once

/// \addtogroup framework
/// @{

#include "platform/wintypes.h"

/// \name Window messages
/// Message numbers (TMessage::Msg) with the window system's values.
/// @{

inline constexpr UINT WM_NULL = 0x0000;  ///< No message.
inline constexpr UINT WM_DESTROY = 0x0002;  ///< The window is being destroyed.
inline constexpr UINT WM_MOVE = 0x0003;             ///< LParam: client origin x (low word), y (high word)
inline constexpr UINT WM_SIZE = 0x0005;             ///< WParam: SIZE_*; LParam: client width, height
inline constexpr UINT WM_ACTIVATE = 0x0006;         ///< WParam low word: WA_*
inline constexpr UINT WM_SETFOCUS = 0x0007;         ///< The window got the keyboard focus.
inline constexpr UINT WM_KILLFOCUS = 0x0008;        ///< The window lost the keyboard focus.
inline constexpr UINT WM_PAINT = 0x000F;            ///< Repaint the window.
inline constexpr UINT WM_CLOSE = 0x0010;            ///< The user asked to close the window.
inline constexpr UINT WM_QUIT = 0x0012;             ///< Ends the message loop.
inline constexpr UINT WM_ERASEBKGND = 0x0014;       ///< Erase the background.
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;      ///< WParam: TRUE when the application is activated
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;    ///< LParam: MINMAXINFO*
inline constexpr UINT WM_KEYDOWN = 0x0100;          ///< WParam: virtual-key code (VK_*); LParam: key data (KF_*)
inline constexpr UINT WM_KEYUP = 0x0101;            ///< WParam: virtual-key code; LParam: key data
inline constexpr UINT WM_CHAR = 0x0102;             ///< WParam: a Unicode code point typed; LParam: 1
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;       ///< WM_KEYDOWN while Alt is held, and for F10
inline constexpr UINT WM_SYSKEYUP = 0x0105;         ///< WM_KEYUP while Alt is held, and for F10
/// Text from an input method or the keyboard: WParam names the text (TForm reads it), LParam is
/// GCS_COMPSTR for a composition still being edited or GCS_RESULTSTR for text typed.
inline constexpr UINT WM_IME_COMPOSITION = 0x010F;
inline constexpr UINT WM_TIMER = 0x0113;            ///< WParam: timer id
inline constexpr UINT WM_ENTERMENULOOP = 0x0211;    ///< A menu loop starts.
inline constexpr UINT WM_EXITMENULOOP = 0x0212;     ///< A menu loop ends.
inline constexpr UINT WM_QUERYNEWPALETTE = 0x030F;  ///< The window may realise its palette (on activation).
inline constexpr UINT WM_USER = 0x0400;             ///< First number free for a program's own messages.
/// @}

/// \name Key data
/// Bits of the LParam of WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN and WM_SYSKEYUP: a repeat count of
/// 1 in the low word, then these flags. No scan code is given (bits 16 to 24 are 0).
/// @{
inline constexpr LPARAM KF_SHIFT = LPARAM{1} << 25;     ///< Shift was held (this library's bit).
inline constexpr LPARAM KF_CONTROL = LPARAM{1} << 26;   ///< Ctrl was held (this library's bit).
inline constexpr LPARAM KF_ALTDOWN = LPARAM{1} << 29;   ///< Alt was held.
inline constexpr LPARAM KF_REPEAT = LPARAM{1} << 30;    ///< The key was down already (auto-repeat).
inline constexpr LPARAM KF_UP = LPARAM{1} << 31;        ///< The key is being released.
/// @}

/// WM_IME_COMPOSITION: the text is a composition still being edited.
inline constexpr LPARAM GCS_COMPSTR = 0x0008;
/// WM_IME_COMPOSITION: the text was typed (committed).
inline constexpr LPARAM GCS_RESULTSTR = 0x0800;

/// \name Virtual-key codes
/// WParam of the key messages and the Key of TForm::OnKeyDown/OnKeyUp. Letters and digits are
/// their upper-case ASCII codes ('A' to 'Z', '0' to '9'), as the keyboard layout prints them;
/// Shift, Ctrl and Alt report as VK_SHIFT, VK_CONTROL and VK_MENU whichever side.
/// @{
inline constexpr WORD VK_BACK = 0x08;       ///< Backspace.
inline constexpr WORD VK_TAB = 0x09;        ///< Tab.
inline constexpr WORD VK_RETURN = 0x0D;     ///< Enter (main block and numeric pad).
inline constexpr WORD VK_SHIFT = 0x10;      ///< Shift.
inline constexpr WORD VK_CONTROL = 0x11;    ///< Ctrl.
inline constexpr WORD VK_MENU = 0x12;       ///< Alt.
inline constexpr WORD VK_PAUSE = 0x13;      ///< Pause.
inline constexpr WORD VK_CAPITAL = 0x14;    ///< Caps Lock.
inline constexpr WORD VK_ESCAPE = 0x1B;     ///< Escape.
inline constexpr WORD VK_SPACE = 0x20;      ///< Space bar.
inline constexpr WORD VK_PRIOR = 0x21;      ///< Page Up.
inline constexpr WORD VK_NEXT = 0x22;       ///< Page Down.
inline constexpr WORD VK_END = 0x23;        ///< End.
inline constexpr WORD VK_HOME = 0x24;       ///< Home.
inline constexpr WORD VK_LEFT = 0x25;       ///< Left arrow.
inline constexpr WORD VK_UP = 0x26;         ///< Up arrow.
inline constexpr WORD VK_RIGHT = 0x27;      ///< Right arrow.
inline constexpr WORD VK_DOWN = 0x28;       ///< Down arrow.
inline constexpr WORD VK_SNAPSHOT = 0x2C;   ///< Print Screen.
inline constexpr WORD VK_INSERT = 0x2D;     ///< Insert.
inline constexpr WORD VK_DELETE = 0x2E;     ///< Delete.
inline constexpr WORD VK_LWIN = 0x5B;       ///< Left Windows key.
inline constexpr WORD VK_RWIN = 0x5C;       ///< Right Windows key.
inline constexpr WORD VK_APPS = 0x5D;       ///< Menu (application) key.
inline constexpr WORD VK_NUMPAD0 = 0x60;    ///< Numeric pad 0; 1 to 9 follow (0x61 to 0x69).
inline constexpr WORD VK_MULTIPLY = 0x6A;   ///< Numeric pad *.
inline constexpr WORD VK_ADD = 0x6B;        ///< Numeric pad +.
inline constexpr WORD VK_SUBTRACT = 0x6D;   ///< Numeric pad -.
inline constexpr WORD VK_DECIMAL = 0x6E;    ///< Numeric pad . (or ,).
inline constexpr WORD VK_DIVIDE = 0x6F;     ///< Numeric pad /.
inline constexpr WORD VK_F1 = 0x70;         ///< F1; F2 to F24 follow (0x71 to 0x87).
inline constexpr WORD VK_NUMLOCK = 0x90;    ///< Num Lock.
inline constexpr WORD VK_SCROLL = 0x91;     ///< Scroll Lock.
inline constexpr WORD VK_OEM_1 = 0xBA;      ///< ; on a US keyboard.
inline constexpr WORD VK_OEM_PLUS = 0xBB;   ///< = (+ shifted) on a US keyboard.
inline constexpr WORD VK_OEM_COMMA = 0xBC;  ///< , on every layout.
inline constexpr WORD VK_OEM_MINUS = 0xBD;  ///< - on a US keyboard.
inline constexpr WORD VK_OEM_PERIOD = 0xBE; ///< . on every layout.
inline constexpr WORD VK_OEM_2 = 0xBF;      ///< / on a US keyboard.
inline constexpr WORD VK_OEM_3 = 0xC0;      ///< ` on a US keyboard.
inline constexpr WORD VK_OEM_4 = 0xDB;      ///< [ on a US keyboard.
inline constexpr WORD VK_OEM_5 = 0xDC;      ///< \ on a US keyboard.
inline constexpr WORD VK_OEM_6 = 0xDD;      ///< ] on a US keyboard.
inline constexpr WORD VK_OEM_7 = 0xDE;      ///< ' on a US keyboard.
inline constexpr WORD VK_OEM_102 = 0xE2;    ///< The extra key beside left Shift.
/// @}

inline constexpr WPARAM WA_INACTIVE = 0;     ///< WM_ACTIVATE: deactivated.
inline constexpr WPARAM WA_ACTIVE = 1;       ///< WM_ACTIVATE: activated.
inline constexpr WPARAM WA_CLICKACTIVE = 2;  ///< WM_ACTIVATE: activated by a click.

inline constexpr WPARAM SIZE_RESTORED = 0;   ///< WM_SIZE: normal size.
inline constexpr WPARAM SIZE_MINIMIZED = 1;  ///< WM_SIZE: minimised.
inline constexpr WPARAM SIZE_MAXIMIZED = 2;  ///< WM_SIZE: maximised.

/// Size limits of a window (WM_GETMINMAXINFO); a handler may change them.
struct MINMAXINFO {
  POINT ptReserved;      ///< Unused.
  POINT ptMaxSize;       ///< Size when maximised.
  POINT ptMaxPosition;   ///< Position when maximised.
  POINT ptMinTrackSize;  ///< Smallest size the user can drag to.
  POINT ptMaxTrackSize;  ///< Largest size the user can drag to.
};

/// Low 16 bits.
constexpr WORD LOWORD(std::uintptr_t v) { return WORD(v & 0xFFFF); }
/// Bits 16 to 31.
constexpr WORD HIWORD(std::uintptr_t v) { return WORD((v >> 16) & 0xFFFF); }
/// Signed x coordinate packed in an LPARAM's low word.
constexpr int GET_X_LPARAM(LPARAM v) { return static_cast<short>(LOWORD(static_cast<std::uintptr_t>(v))); }
/// Signed y coordinate packed in an LPARAM's high word.
constexpr int GET_Y_LPARAM(LPARAM v) { return static_cast<short>(HIWORD(static_cast<std::uintptr_t>(v))); }
/// Packs lo and hi into the low and high words of an LPARAM.
constexpr LPARAM MAKELPARAM(int lo, int hi) {
  return static_cast<LPARAM>((static_cast<std::uint32_t>(lo) & 0xFFFF) | ((static_cast<std::uint32_t>(hi) & 0xFFFF) << 16));
}

/// The message record of window methods (TWndMethod): handlers read the parameters and may set
/// Result, which becomes the window procedure's return value.
struct TMessage {
  UINT Msg = 0;        ///< Message number (WM_...).
  WPARAM WParam = 0;   ///< First parameter.
  LPARAM LParam = 0;   ///< Second parameter.
  LRESULT Result = 0;  ///< The handler's answer.
};

/// A queued message (PostMessageA).
struct MSG {
  HWND hwnd = NullHWND;  ///< Target window.
  UINT message = 0;      ///< Message number.
  WPARAM wParam = 0;     ///< First parameter.
  LPARAM lParam = 0;     ///< Second parameter.
};

/// @}

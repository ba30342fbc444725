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
inline constexpr UINT WM_TIMER = 0x0113;            ///< WParam: timer id
inline constexpr UINT WM_ENTERMENULOOP = 0x0211;    ///< A menu loop starts.
inline constexpr UINT WM_EXITMENULOOP = 0x0212;     ///< A menu loop ends.
inline constexpr UINT WM_QUERYNEWPALETTE = 0x030F;  ///< The window may realise its palette (on activation).
inline constexpr UINT WM_USER = 0x0400;             ///< First number free for a program's own messages.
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

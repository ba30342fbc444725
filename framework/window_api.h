// Window-system services besides window procedures: timers, repainting, geometry and the few
// calls the display component makes on its window. Windows are SDL windows named by their
// SDL window ID (platform/wintypes.h); message-only windows (wndproc.h) have no geometry.
#pragma once

#include "platform/wintypes.h"

// Timers: every Elapse milliseconds a WM_TIMER (WParam = id) becomes due for the window; the
// message loop delivers it only when no other message is waiting, and at most one is pending
// per timer, so a slow handler delays the next tick and never queues several. Setting an
// existing id again restarts it. Returns id, or 0 for an unknown window or an Elapse of 0.
UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs);
BOOL KillTimer(HWND hwnd, UINT id);

// Repainting: an invalidated visible window gets one WM_PAINT when the loop has nothing else
// to do; a hidden one keeps its invalid state until it is shown.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
// Sends WM_PAINT now if the window is visible and invalid.
BOOL UpdateWindow(HWND hwnd);
inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_ERASE = 0x0004;
inline constexpr UINT RDW_FRAME = 0x0400;
inline constexpr UINT RDW_UPDATENOW = 0x0100;
// RDW_INVALIDATE invalidates, RDW_UPDATENOW paints now; RDW_FRAME alone redraws the window
// frame, which the window manager owns under SDL, so it does nothing.
BOOL RedrawWindow(HWND hwnd, const RECT* rect, void* region, UINT flags);
// SDL windows have no menu bar: succeeds for a window, does nothing.
BOOL DrawMenuBar(HWND hwnd);
BOOL BringWindowToTop(HWND hwnd);

// Geometry: client rectangle (0, 0, width, height); window rectangle on the desktop including
// the frame that the window manager reports (none under a bare X server); client origin.
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
// The window that has the keyboard focus, NullHWND when none of ours has it.
HWND GetForegroundWindow();
BOOL IsIconic(HWND hwnd);

namespace vorn::ws {

// Called after the framework draws over a window's client area itself (a form erasing its
// background), so that whatever shows frames in the window shows the next one whole. The
// display layer sets it; nullptr (the default) tells no one.
using WindowDrawnOverHook = void (*)(HWND hwnd);
void SetWindowDrawnOverHook(WindowDrawnOverHook hook);

}  // namespace vorn::ws

// The window system's inner side, for the framework's own files: the table of windows and
// procedures, the posted-message queue, timers, invalidation and one pass of the message loop.
// Nothing here names SDL; sdl_video.cpp and sdl_events.cpp do.
#pragma once

#include <functional>

#include "framework/wndproc.h"
#include "platform/wintypes.h"

namespace vorn::ws {

// Starts SDL's video once (hints: screen saver allowed, no SDL signal handlers).
void EnsureVideo();
// True when SDL's video driver shows real windows (not offscreen or dummy).
bool HasWindowSystem();
void ShutdownVideo();

// Windows: an SDL window's ID, or a message-only window.
void AddWindow(HWND hwnd, WNDPROC proc, bool invalid);
void RemoveWindow(HWND hwnd);
bool HasWindow(HWND hwnd);
// The first window for which match is true, or NullHWND.
HWND FindWindow(const std::function<bool(HWND)>& match);
bool IsMessageOnly(HWND hwnd);
// Only a visible window is painted; an invalid hidden one waits until it is shown.
void SetVisible(HWND hwnd, bool visible);
void Invalidate(HWND hwnd);
bool IsInvalid(HWND hwnd);
void Validate(HWND hwnd);

// On X: an X error about one of our windows means that something else destroyed it; the window
// is then closed (WM_CLOSE) by the next pump, and later errors about it are ignored. A lost
// connection to the X server ends the program with a line on standard error (x11_display.cpp).
void WatchX11Display();
// Handles the X errors still on their way; before the video subsystem shuts down.
void SettleX11Errors();
// A window destroyed from outside since the last call (NullHWND when none).
HWND TakeVanishedWindow();
// Whether SDL's connection to X holds events not yet pumped, read or waiting to be; true when
// the windows are not on X, or none is open yet.
bool X11MayHaveEvents();

// Translates and sends the SDL events waiting now (sdl_events.cpp); returns how many.
int PumpSdlEvents();
// Waits up to ms for an SDL event (sdl_events.cpp).
void WaitSdlEvent(int ms);
// An SDL quit request or SIGINT/SIGTERM arrived since the last call.
bool TakeQuitRequest();
void RequestQuit();  // async-signal-safe

// One pass: SDL events, the messages posted before the pass, paints, due timers. A handler's
// exception goes to the handler installed here (the application's) and the pass goes on.
int PumpOnce();
// Milliseconds until the next timer is due (0 when one is due, -1 when there is none).
int MillisecondsToNextTimer();
void SetDispatchExceptionHandler(std::function<void()> handler);
// Sends one message with the dispatch exception handling of the loop.
void Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace vorn::ws

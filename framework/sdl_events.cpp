// Turns SDL's event stream into window messages. Window events of our windows become the
// messages listed in form.h; a quit request ends the loop. Other events (keys, mouse,
// joysticks) only update SDL's own state, which input devices read; a part that needs the
// events themselves watches them with SDL_AddEventWatch.
#include <SDL.h>

#include "framework/messages.h"
#include "framework/screen.h"
#include "framework/window_system.h"
#include "framework/wndproc.h"

namespace {

void SendMinMaxInfo(HWND h) {
  MINMAXINFO info{};
  info.ptMaxSize = POINT{vorn::Screen.Width(), vorn::Screen.Height()};
  info.ptMaxPosition = POINT{0, 0};
  info.ptMinTrackSize = POINT{1, 1};
  info.ptMaxTrackSize = info.ptMaxSize;
  vorn::ws::Dispatch(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
}

int Translate(const SDL_WindowEvent& e) {
  HWND h{e.windowID};
  if (!vorn::ws::HasWindow(h)) return 0;
  using vorn::ws::Dispatch;
  switch (e.event) {
    case SDL_WINDOWEVENT_MOVED:
      Dispatch(h, WM_MOVE, 0, MAKELPARAM(e.data1, e.data2));
      return 1;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      SendMinMaxInfo(h);
      Dispatch(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(e.data1, e.data2));
      return 2;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: {
      int w = 0, hgt = 0;
      if (SDL_Window* win = SDL_GetWindowFromID(e.windowID)) SDL_GetWindowSize(win, &w, &hgt);
      WPARAM kind = e.event == SDL_WINDOWEVENT_MINIMIZED   ? SIZE_MINIMIZED
                    : e.event == SDL_WINDOWEVENT_MAXIMIZED ? SIZE_MAXIMIZED
                                                           : SIZE_RESTORED;
      Dispatch(h, WM_SIZE, kind, MAKELPARAM(w, hgt));
      if (e.event == SDL_WINDOWEVENT_RESTORED) vorn::ws::Invalidate(h);
      return 1;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Dispatch(h, WM_ACTIVATEAPP, TRUE, 0);
      Dispatch(h, WM_ACTIVATE, WA_ACTIVE, 0);
      Dispatch(h, WM_QUERYNEWPALETTE, 0, 0);
      vorn::ws::Invalidate(h);
      return 3;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Dispatch(h, WM_ACTIVATE, WA_INACTIVE, 0);
      Dispatch(h, WM_ACTIVATEAPP, FALSE, 0);
      return 2;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
      vorn::ws::Invalidate(h);
      return 0;
    case SDL_WINDOWEVENT_CLOSE:
      Dispatch(h, WM_CLOSE, 0, 0);
      return 1;
    default:
      return 0;
  }
}

// SDL's pump costs a dozen system calls on X even when nothing happened, and a game's loop
// runs it every frame. It runs when X has something for it, and otherwise at least every half
// second for what SDL looks after without X (a quit signal, the screen saver, joysticks
// plugged in), which is then that late at most.
constexpr Uint64 kLongestWithoutPumpMs = 500;

void PumpIfNeeded() {
  static Uint64 last = 0;
  const Uint64 now = SDL_GetTicks64();
  if (now - last < kLongestWithoutPumpMs && !vorn::ws::X11MayHaveEvents()) return;
  last = now;
  SDL_PumpEvents();
}

}  // namespace

namespace vorn::ws {

int PumpSdlEvents() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return 0;
  PumpIfNeeded();
  int n = 0;
  SDL_Event e;
  // Events pushed by SDL itself between pumps (a window resized through it) are queued too.
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    if (e.type == SDL_WINDOWEVENT)
      n += Translate(e.window);
    else if (e.type == SDL_QUIT)
      RequestQuit();
  }
  // A window destroyed under the program ends like one the user closed.
  for (HWND h; (h = TakeVanishedWindow()) != NullHWND;)
    if (HasWindow(h)) {
      Dispatch(h, WM_CLOSE, 0, 0);
      ++n;
    }
  return n;
}

void WaitSdlEvent(int ms) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_Delay(static_cast<Uint32>(ms));
    return;
  }
  // Without an event record SDL leaves the event queued for the next pass.
  SDL_WaitEventTimeout(nullptr, ms);
}

}  // namespace vorn::ws

// Turns SDL's event stream into window messages. Window events of our windows become the
// messages listed in form.h; a quit request ends the loop. Other events (keys, mouse,
// joysticks) only update SDL's own state, which input devices read; a part that needs the
// events themselves watches them with SDL_AddEventWatch.
#include <SDL.h>

#include "framework/messages.h"
#include "framework/screen.h"
#include "framework/window_api.h"
#include "framework/window_scale.h"
#include "framework/window_system.h"
#include "framework/wndproc.h"
#include "platform/sdl/window_scale.h"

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
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      const int scale = vorn::ws::WindowScale(h);
      SendMinMaxInfo(h);
      Dispatch(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(e.data1 / scale, e.data2 / scale));
      return 2;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: {
      RECT client{};
      GetClientRect(h, &client);
      const int w = client.Right, hgt = client.Bottom;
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

// Floor division, so that a motion to the left is as long as one to the right.
int FloorDiv(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Mouse events of a scaled window carry program pixels. Run before SDL queues the event and
// before any watch sees it. Motion that a division would lose is kept for the next event, so
// that slow motion still moves; positions are divided as they are.
int ToProgramPixels(void*, SDL_Event* e) {
  static int leftX = 0, leftY = 0;  // one pointer: what earlier motion left over
  auto scaleOf = [](Uint32 id) { return vorn::plat::sdl::ShownScale(SDL_GetWindowFromID(id)); };
  switch (e->type) {
    case SDL_MOUSEMOTION:
      if (const int s = scaleOf(e->motion.windowID); s > 1) {
        e->motion.x = FloorDiv(e->motion.x, s);
        e->motion.y = FloorDiv(e->motion.y, s);
        const int x = e->motion.xrel + leftX, y = e->motion.yrel + leftY;
        e->motion.xrel = FloorDiv(x, s);
        e->motion.yrel = FloorDiv(y, s);
        leftX = x - e->motion.xrel * s;
        leftY = y - e->motion.yrel * s;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (const int s = scaleOf(e->button.windowID); s > 1) {
        e->button.x = FloorDiv(e->button.x, s);
        e->button.y = FloorDiv(e->button.y, s);
      }
      break;
    case SDL_MOUSEWHEEL:
      if (const int s = scaleOf(e->wheel.windowID); s > 1) {
        e->wheel.mouseX = FloorDiv(e->wheel.mouseX, s);
        e->wheel.mouseY = FloorDiv(e->wheel.mouseY, s);
      }
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace

namespace vorn::ws {

void ReportMouseInProgramPixels() { SDL_SetEventFilter(ToProgramPixels, nullptr); }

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

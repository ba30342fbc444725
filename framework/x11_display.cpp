// What the program does when the X server takes things away: a window destroyed by another
// client, or the connection itself. Xlib's default answer to both is to end the process with
// code 1 (for the first, only after a "BadDrawable" report on the next drawing); a window
// destroyed from outside is rather closed as if the user had closed it. The message loop also
// asks here whether SDL's connection has events, to spare SDL's pump when it has none.
#include <errno.h>  // program_invocation_short_name

#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "framework/window_scale.h"
#include "framework/window_system.h"

// Last: Xlib's macros (None, Bool, Status, ...) must not meet our headers.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
ErrorHandler previousHandler = nullptr;

// X windows of ours that have gone. Fixed storage: the handler runs inside Xlib.
struct Vanished {
  XID window = 0;
  HWND hwnd = NullHWND;
  bool closeSent = false;
};
constexpr int kMaxVanished = 16;
Vanished vanished[kMaxVanished];
int vanishedCount = 0;
Display* vanishedOn = nullptr;

// SDL's connection, once a window of ours shows which it is (SDL opens one per video start).
Display* eventDisplay = nullptr;

// SDL's own record of the window; reading it makes no X request.
bool X11InfoOf(HWND hwnd, SDL_SysWMinfo& info) {
  SDL_Window* window = SDL_GetWindowFromID(static_cast<Uint32>(hwnd));
  SDL_VERSION(&info.version);
  return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

XID XWindowOf(HWND hwnd) {
  SDL_SysWMinfo info;
  return X11InfoOf(hwnd, info) ? info.info.x11.window : 0;
}

extern "C" int OnXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    for (int i = 0; i < vanishedCount; ++i)
      if (vanished[i].window == error->resourceid) return 0;
    const XID id = error->resourceid;
    const HWND hwnd = vorn::ws::FindWindow([id](HWND h) { return XWindowOf(h) == id; });
    if (hwnd != NullHWND && vanishedCount < kMaxVanished) {
      vanished[vanishedCount++] = Vanished{id, hwnd, false};
      vanishedOn = display;
      return 0;
    }
  }
  return previousHandler ? previousHandler(display, error) : 0;
}

extern "C" int OnXIOError(Display* display) {
  const char* name = display ? DisplayString(display) : "";
  std::fprintf(stderr, "%s: lost the connection to the X display %s\n", program_invocation_short_name, name);
  std::fflush(nullptr);
  // Nothing can be torn down in order: every window and surface needs the connection.
  std::_Exit(1);
}

}  // namespace

namespace vorn::ws {

void WatchX11Display() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  ErrorHandler previous = XSetErrorHandler(OnXError);
  if (previous != OnXError) previousHandler = previous;
  XSetIOErrorHandler(OnXIOError);
  eventDisplay = nullptr;
}

bool X11MayHaveEvents() {
  if (!eventDisplay) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return true;
    SDL_SysWMinfo info;
    if (FindWindow([&info](HWND h) { return X11InfoOf(h, info); }) == NullHWND) return true;
    eventDisplay = info.info.x11.display;
  }
  // Events Xlib has already read (a round trip queues those that came before its reply) count,
  // as do bytes waiting on the connection: one poll that does not wait. Asking Xlib to read
  // instead costs two reads that find nothing on most frames.
  if (XQLength(eventDisplay) > 0) return true;
  pollfd fd{ConnectionNumber(eventDisplay), POLLIN, 0};
  return poll(&fd, 1, 0) > 0;
}

std::string X11Resources() {
  SDL_SysWMinfo info;
  if (FindWindow([&info](HWND h) { return X11InfoOf(h, info); }) == NullHWND) return {};
  const char* resources = XResourceManagerString(info.info.x11.display);
  return resources ? resources : "";
}

void SettleX11Errors() {
  // SDL puts Xlib's default handler back before it closes the display, and errors still in
  // flight (destroying a window that is already gone) would then end the process.
  if (vanishedOn) XSync(std::exchange(vanishedOn, nullptr), False);  // the display may close next
}

HWND TakeVanishedWindow() {
  for (int i = 0; i < vanishedCount; ++i)
    if (!vanished[i].closeSent) {
      vanished[i].closeSent = true;
      return vanished[i].hwnd;
    }
  return NullHWND;
}

}  // namespace vorn::ws

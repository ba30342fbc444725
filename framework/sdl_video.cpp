// SDL's video subsystem and the window-system services answered from it: the screen size,
// the screen-saver flag, window geometry and message boxes.
#include <SDL.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/dialogs.h"
#include "framework/exceptions.h"
#include "framework/screen.h"
#include "framework/system_params.h"
#include "framework/window_api.h"
#include "framework/window_scale.h"
#include "framework/window_system.h"
#include "platform/detail/info_context.h"
#include "platform/sdl/window_scale.h"

TScreen vorn::Screen;

namespace vorn::ws {

namespace {
bool DriverShowsWindows(const char* driver) {
  return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}
bool OnWayland() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "wayland") == 0;
}
}  // namespace

void EnsureVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return;
  // SDL would switch the screen saver off at start-up; the flag must stay the system's.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // SIGINT/SIGTERM are the application's (application.cpp), not turned into SDL_QUIT.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A closed window ends the program through WM_CLOSE and its form, not through SDL_QUIT.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw Exception(std::string("Cannot start the window system: ") + SDL_GetError());
  // Read when the first window surface is made. On X a window surface is plain memory shared
  // with the server, and no GL context is made behind it. SDL's Wayland driver has no window
  // surface of its own: there it is a renderer's texture, which SDL must be let make.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, OnWayland() ? "1" : "0");
  // With no display answering, SDL falls back to a driver without windows. A program that
  // needs a window would then run unseen for ever: only a driver asked for by name (tests,
  // the headless run) may be one of those.
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // the environment's value too
  if ((!asked || !*asked) && !DriverShowsWindows(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw Exception(
        "Cannot start the window system: no display answers (DISPLAY or WAYLAND_DISPLAY is unset or its server "
        "cannot be reached)");
  }
  WatchX11Display();
  ReportMouseInProgramPixels();
}

bool HasWindowSystem() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    try {
      EnsureVideo();
    } catch (const Exception&) {
      return false;
    }
  }
  return DriverShowsWindows(SDL_GetCurrentVideoDriver());
}

void ShutdownVideo() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SettleX11Errors();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace vorn::ws

namespace {

// The size of the display's current mode: the display adapter's when one is installed (its
// full-screen mode may differ from what SDL shows, which can be the desktop with the picture
// scaled), else SDL's.
SIZE CurrentScreenSize() {
  namespace plat = vorn::plat;
  if (const HDC display = plat::CreateICA("DISPLAY", nullptr, nullptr, nullptr))
    return SIZE{plat::GetDeviceCaps(display, plat::HORZRES), plat::GetDeviceCaps(display, plat::VERTRES)};
  vorn::ws::EnsureVideo();
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(0, &mode) != 0) throw Exception(std::string("No display: ") + SDL_GetError());
  return SIZE{mode.w, mode.h};
}

SDL_Window* WindowOf(HWND hwnd) {
  if (!SDL_WasInit(SDL_INIT_VIDEO) || vorn::ws::IsMessageOnly(hwnd)) return nullptr;
  return SDL_GetWindowFromID(static_cast<Uint32>(hwnd));
}

// The scale a program asked for its window, one more than asked (0: never asked, shown 1:1).
constexpr char kAskedScaleData[] = "vorn.asked-scale";

// The device pixels per window unit: the output's scale where the window system scales windows
// itself (Wayland), which SDL then applies to the window's surface without filtering; 1 on X.
int PixelDensity(SDL_Window* w) {
  int width = 0, height = 0, pixels = 0;
  SDL_GetWindowSize(w, &width, &height);
  SDL_GetWindowSizeInPixels(w, &pixels, &height);
  return width > 0 ? std::max(1, pixels / width) : 1;
}

// The leading whole number of text, 0 when there is none.
int LeadingNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

namespace vorn::ws {

int ScaleFromResources(std::string_view resources) {
  constexpr std::string_view kName = "Xft.dpi:";
  for (std::size_t at = 0; at < resources.size();) {
    const std::size_t end = std::min(resources.find('\n', at), resources.size());
    const std::string_view line = resources.substr(at, end - at);
    if (line.starts_with(kName)) return std::max(0, LeadingNumber(line.substr(kName.size())) / 96);
    at = end + 1;
  }
  return 0;
}

int DesktopScale() {
  // GDK_SCALE is the user's own word for this session's programs; Xft.dpi the desktop's.
  if (const char* gdk = std::getenv("GDK_SCALE"); gdk && LeadingNumber(gdk) > 0) return LeadingNumber(gdk);
  return std::max(1, ScaleFromResources(X11Resources()));
}

int FittingScale(int asked, SIZE program, SIZE desktop) {
  int scale = std::max(1, asked);
  while (scale > 1 && (std::int64_t(program.cx) * scale > desktop.cx || std::int64_t(program.cy) * scale > desktop.cy))
    --scale;
  return scale;
}

void SetWindowScale(HWND hwnd, int scale) {
  SDL_Window* w = WindowOf(hwnd);
  if (!w) return;
  SDL_SetWindowData(w, kAskedScaleData, reinterpret_cast<void*>(std::intptr_t(std::max(0, scale)) + 1));
  RECT client{};
  GetClientRect(hwnd, &client);
  SetClientSize(hwnd, client.Right, client.Bottom);
}

int WindowScale(HWND hwnd) { return vorn::plat::sdl::ShownScale(WindowOf(hwnd)); }

void SetClientSize(HWND hwnd, int width, int height) {
  SDL_Window* w = WindowOf(hwnd);
  if (!w) return;
  const auto asked = reinterpret_cast<std::intptr_t>(SDL_GetWindowData(w, kAskedScaleData)) - 1;
  int scale = 1;
  SDL_Rect desktop{};
  if (asked >= 0 && SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(w)), &desktop) == 0) {
    // Sizes and the desktop are in window units; the output's own scale is applied on top of
    // them, so only what is asked beyond it is drawn here. Automatic is at least the output's.
    const int density = PixelDensity(w);
    const int wanted = asked == 0 ? std::max(DesktopScale(), density) : int(asked);
    scale = FittingScale(wanted / density, SIZE{width, height}, SIZE{desktop.w, desktop.h});
  }
  vorn::plat::sdl::SetShownScale(w, scale);
  SDL_SetWindowSize(w, width * scale, height * scale);
  if (scale == 1) return;
  // Where the program placed its window for its own size, the larger window could reach past
  // the desktop's edge: it is pulled back as far as it must, no further.
  int x = 0, y = 0;
  SDL_GetWindowPosition(w, &x, &y);
  const int left = std::max(desktop.x, std::min(x, desktop.x + desktop.w - width * scale));
  const int top = std::max(desktop.y, std::min(y, desktop.y + desktop.h - height * scale));
  if (left != x || top != y) SDL_SetWindowPosition(w, left, top);
}

bool GetScreenSaverActive() {
  EnsureVideo();
  return SDL_IsScreenSaverEnabled() == SDL_TRUE;
}

void SetScreenSaverActive(bool active) {
  EnsureVideo();
  if (active)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

}  // namespace vorn::ws

int TScreen::Width() const { return CurrentScreenSize().cx; }
int TScreen::Height() const { return CurrentScreenSize().cy; }

BOOL SystemParametersInfoA(UINT uiAction, UINT uiParam, void* pvParam, UINT) {
  switch (uiAction) {
    case SPI_GETSCREENSAVEACTIVE:
      if (!pvParam) return FALSE;
      *static_cast<BOOL*>(pvParam) = vorn::ws::GetScreenSaverActive() ? TRUE : FALSE;
      return TRUE;
    case SPI_SETSCREENSAVEACTIVE:
      vorn::ws::SetScreenSaverActive(uiParam != 0);
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  SDL_Window* w = WindowOf(hwnd);
  if (!w || !rect) return FALSE;
  int cw = 0, ch = 0;
  SDL_GetWindowSize(w, &cw, &ch);
  const int scale = vorn::plat::sdl::ShownScale(w);
  *rect = Rect(0, 0, cw / scale, ch / scale);
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  SDL_Window* w = WindowOf(hwnd);
  if (!w || !rect) return FALSE;
  int x = 0, y = 0, cw = 0, ch = 0, top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowPosition(w, &x, &y);
  SDL_GetWindowSize(w, &cw, &ch);
  const int scale = vorn::plat::sdl::ShownScale(w);
  cw /= scale;
  ch /= scale;
  if (SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  *rect = Rect(x - left, y - top, x + cw + right, y + ch + bottom);
  return TRUE;
}

namespace {
// Moves point by the client area's origin on the desktop, times sign.
BOOL OffsetByClientOrigin(HWND hwnd, POINT* point, int sign) {
  SDL_Window* w = WindowOf(hwnd);
  if (!w || !point) return FALSE;
  int x = 0, y = 0;
  SDL_GetWindowPosition(w, &x, &y);
  point->x += sign * x;
  point->y += sign * y;
  return TRUE;
}
}  // namespace

BOOL ClientToScreen(HWND hwnd, POINT* point) { return OffsetByClientOrigin(hwnd, point, 1); }
BOOL ScreenToClient(HWND hwnd, POINT* point) { return OffsetByClientOrigin(hwnd, point, -1); }

BOOL BringWindowToTop(HWND hwnd) {
  SDL_Window* w = WindowOf(hwnd);
  if (!w) return FALSE;
  SDL_RaiseWindow(w);
  return TRUE;
}

HWND GetForegroundWindow() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return NullHWND;
  SDL_Window* w = SDL_GetKeyboardFocus();
  return w ? HWND{SDL_GetWindowID(w)} : NullHWND;
}

BOOL IsIconic(HWND hwnd) {
  SDL_Window* w = WindowOf(hwnd);
  return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_MINIMIZED) ? TRUE : FALSE;
}

bool CanShowMessageBoxes() { return vorn::ws::HasWindowSystem(); }

namespace {

const char* TypeName(TMsgDlgType type) {
  switch (type) {
    case mtWarning: return "Warning";
    case mtError: return "Error";
    case mtInformation: return "Information";
    case mtConfirmation: return "Confirm";
    case mtCustom: break;
  }
  return "Message";
}

Uint32 TypeFlags(TMsgDlgType type) {
  switch (type) {
    case mtWarning: return SDL_MESSAGEBOX_WARNING;
    case mtError: return SDL_MESSAGEBOX_ERROR;
    default: return SDL_MESSAGEBOX_INFORMATION;
  }
}

struct ButtonInfo {
  TMsgDlgBtn button;
  const char* text;
  int result;
};
constexpr ButtonInfo kButtons[] = {
    {mbYes, "Yes", mrYes},          {mbNo, "No", mrNo},           {mbOK, "OK", mrOK},
    {mbCancel, "Cancel", mrCancel}, {mbAbort, "Abort", mrAbort},  {mbRetry, "Retry", mrRetry},
    {mbIgnore, "Ignore", mrIgnore}, {mbAll, "All", mrYes},        {mbNoToAll, "No to All", mrNo},
    {mbYesToAll, "Yes to All", mrYes}, {mbHelp, "Help", mrNone},
};

}  // namespace

int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int) {
  int first = mrOK;
  for (const ButtonInfo& b : kButtons)
    if (Buttons.Contains(b.button)) {
      first = b.result;
      break;
    }
  if (!CanShowMessageBoxes()) {
    std::fprintf(stderr, "%s: %s\n", TypeName(DlgType), Msg.c_str());
    std::fflush(stderr);
    return first;
  }
  SDL_MessageBoxButtonData data[std::size(kButtons)];
  int count = 0;
  for (const ButtonInfo& b : kButtons)
    if (Buttons.Contains(b.button)) data[count++] = SDL_MessageBoxButtonData{0, b.result, b.text};
  if (count == 0) data[count++] = SDL_MessageBoxButtonData{0, mrOK, "OK"};
  data[0].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
  SDL_MessageBoxData box{TypeFlags(DlgType), SDL_GetKeyboardFocus(), TypeName(DlgType), Msg.c_str(), count, data,
                         nullptr};
  int pressed = first;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    std::fprintf(stderr, "%s: %s\n", TypeName(DlgType), Msg.c_str());
    return first;
  }
  return pressed < 0 ? first : pressed;
}

void ShowMessage(const std::string& Msg) { MessageDlg(Msg, mtCustom, TMsgDlgButtons{mbOK}, 0); }

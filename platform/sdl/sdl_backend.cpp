// See sdl_backend.h for what this backend implements and what it does not.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/blit/blit.h"
#include "platform/dderr.h"

namespace vorn::plat::sdl {

namespace {

SDL_Window* WindowOf(HWND window) { return SDL_GetWindowFromID(static_cast<Uint32>(window)); }

std::optional<PixelLayout> LayoutOf(Uint32 format) {
  switch (format) {
    case SDL_PIXELFORMAT_RGB888: return PixelLayout::XRGB8888;
    case SDL_PIXELFORMAT_ARGB8888: return PixelLayout::ARGB8888;
    case SDL_PIXELFORMAT_RGB565: return PixelLayout::RGB565;
    case SDL_PIXELFORMAT_RGB555: return PixelLayout::RGB555;
    case SDL_PIXELFORMAT_RGB24: return PixelLayout::RGB888;
    default: return std::nullopt;
  }
}

// Copies src (in the picture's coordinates) onto dst of the window surface and shows that part.
void ShowOnWindow(SDL_Window* window, const PixelBuffer& picture, const RECT& src, const RECT& dst) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return;
  const auto layout = LayoutOf(surface->format->format);
  if (!layout) return;
  const RECT clip = dst.Intersected({0, 0, surface->w, surface->h});
  if (clip.IsEmpty() || src.IsEmpty()) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  PixelBuffer target;
  target.bits = static_cast<BYTE*>(surface->pixels);
  target.pitch = surface->pitch;
  target.width = surface->w;
  target.height = surface->h;
  target.layout = *layout;
  BlitParams p;
  p.src = src;
  p.dst = dst;
  p.clip = clip;
  Blit(target, picture, p);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  const SDL_Rect shown{clip.Left, clip.Top, clip.Width(), clip.Height()};
  SDL_UpdateWindowSurfaceRects(window, &shown, 1);
}

int WatchEvents(void* backend, SDL_Event* event) {
  static_cast<SdlBackend*>(backend)->Watch(event);
  return 0;
}

}  // namespace

SdlBackend::SdlBackend() { SDL_AddEventWatch(WatchEvents, this); }
SdlBackend::~SdlBackend() { SDL_DelEventWatch(WatchEvents, this); }

void SdlBackend::Watch(const void* e) {
  const auto& event = *static_cast<const SDL_Event*>(e);
  if (event.type != SDL_WINDOWEVENT || fullScreenWindow_ == NullHWND ||
      event.window.windowID != static_cast<Uint32>(fullScreenWindow_))
    return;
  if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED)
    ReportDisplayLost();
}

bool SdlBackend::Placement(HWND window, WindowPlacement& placement) const {
  SDL_Window* w = WindowOf(window);
  if (!w) return false;
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(w, &x, &y);
  SDL_GetWindowSize(w, &width, &height);
  const Uint32 flags = SDL_GetWindowFlags(w);
  placement.client = {x, y, x + width, y + height};
  placement.visible = (flags & SDL_WINDOW_SHOWN) && !(flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
  return true;
}

void SdlBackend::PresentDesktop(HWND window, const PixelBuffer& picture, POINT origin, const RECT& dirty) {
  WindowPlacement place;
  if (!Placement(window, place) || !place.visible) return;
  const RECT onDesktop = RECT{0, 0, picture.width, picture.height}.Translated(origin.x, origin.y);
  const RECT part = dirty.Intersected(place.client).Intersected(onDesktop);
  if (part.IsEmpty()) return;
  ShowOnWindow(WindowOf(window), picture, part.Translated(-origin.x, -origin.y),
               part.Translated(-place.client.Left, -place.client.Top));
}

HRESULT SdlBackend::EnterFullScreen(HWND window, const DisplayMode& mode) {
  SDL_Window* w = WindowOf(window);
  if (!w) return DDERR_INVALIDPARAMS;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(w));
  std::optional<SDL_DisplayMode> real;
  for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n && !real; ++i) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(display, i, &m) == 0 && DWORD(m.w) == mode.width && DWORD(m.h) == mode.height &&
        (mode.refreshRate == 0 || DWORD(m.refresh_rate) == mode.refreshRate))
      real = m;
  }
  // The window is put over the display first: a window manager does that itself when it takes
  // a window to full screen, but without one (a kiosk, a virtual X server) nobody would, and
  // the picture would be scaled for a size the window does not have.
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(display, &bounds) == 0) {
    SDL_SetWindowPosition(w, bounds.x, bounds.y);
    SDL_SetWindowSize(w, real ? real->w : bounds.w, real ? real->h : bounds.h);
  }
  // Without a real mode of that size the window covers the desktop and the picture is scaled.
  const bool ok = real ? SDL_SetWindowDisplayMode(w, &*real) == 0 && SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN) == 0
                       : SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
  if (!ok) return DDERR_UNSUPPORTEDMODE;
  fullScreenWindow_ = window;
  return DD_OK;
}

void SdlBackend::LeaveFullScreen(HWND window) {
  if (SDL_Window* w = WindowOf(window)) SDL_SetWindowFullscreen(w, 0);
  fullScreenWindow_ = NullHWND;
}

void SdlBackend::PresentFullScreen(HWND window, const PixelBuffer& front) {
  SDL_Window* w = WindowOf(window);
  if (!w) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(w, &width, &height);
  ShowOnWindow(w, front, {0, 0, front.width, front.height}, {0, 0, width, height});
}

AdapterConfig ConfigFromDisplay() {
  AdapterConfig c = StandardAdapterConfig();
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return c;
  const DWORD depth = SDL_BYTESPERPIXEL(desktop.format) == 2 ? 16 : SDL_BYTESPERPIXEL(desktop.format) == 1 ? 8 : 32;
  c.desktop = {DWORD(desktop.w), DWORD(desktop.h), depth, DWORD(desktop.refresh_rate)};
  std::vector<std::pair<DWORD, DWORD>> sizes{{640, 480}, {800, 600}, {1024, 768}};
  for (int i = 0, n = SDL_GetNumDisplayModes(0); i < n; ++i) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, i, &m) == 0) sizes.emplace_back(m.w, m.h);
  }
  std::sort(sizes.begin(), sizes.end());
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  c.modes.clear();
  for (auto [w, h] : sizes) {
    if (w > c.desktop.width || h > c.desktop.height) continue;
    for (DWORD bpp : {8u, 16u, 32u}) c.modes.push_back({w, h, bpp, c.desktop.refreshRate});
  }
  c.drivers[0].videoMemory = 64u << 20;
  return c;
}

std::shared_ptr<VirtualAdapter> InstallDisplayAdapter() {
  auto adapter = std::make_shared<VirtualAdapter>(ConfigFromDisplay(), std::make_shared<SdlBackend>());
  InstallAdapter(adapter);
  return adapter;
}

}  // namespace vorn::plat::sdl

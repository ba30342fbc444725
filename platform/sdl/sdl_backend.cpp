// See sdl_backend.h for what this backend implements and what it does not.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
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

// The window's surface as a picture of the layer's own.
std::optional<PixelBuffer> Target(SDL_Surface* surface) {
  const auto layout = LayoutOf(surface->format->format);
  if (!layout) return std::nullopt;
  PixelBuffer target;
  target.bits = static_cast<BYTE*>(surface->pixels);
  target.pitch = surface->pitch;
  target.width = surface->w;
  target.height = surface->h;
  target.layout = *layout;
  return target;
}

// Holds the window surface's pixels while they are written.
class SurfaceLock {
 public:
  explicit SurfaceLock(SDL_Surface* s) : surface_(s), locked_(!SDL_MUSTLOCK(s) || SDL_LockSurface(s) == 0) {}
  ~SurfaceLock() {
    if (locked_ && SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
  }
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;
  explicit operator bool() const { return locked_; }

 private:
  SDL_Surface* surface_;
  bool locked_;
};

SDL_Rect ToSdl(const RECT& r) { return {r.Left, r.Top, r.Width(), r.Height()}; }

// Copies src (in the picture's coordinates) onto dst of the window surface and shows that
// part; false when nothing could be shown.
bool ShowOnWindow(SDL_Window* window, SDL_Surface* surface, const PixelBuffer& picture, const RECT& src,
                  const RECT& dst) {
  const auto target = Target(surface);
  if (!target) return false;
  const RECT clip = dst.Intersected({0, 0, surface->w, surface->h});
  if (clip.IsEmpty() || src.IsEmpty()) return false;
  {
    const SurfaceLock lock(surface);
    if (!lock) return false;
    BlitParams p;
    p.src = src;
    p.dst = dst;
    p.clip = clip;
    Blit(*target, picture, p);
  }
  const SDL_Rect shown = ToSdl(clip);
  SDL_UpdateWindowSurfaceRects(window, &shown, 1);
  return true;
}

}  // namespace

int CopyChangedRows(const PixelBuffer& target, const PixelBuffer& picture, POINT pictureToTarget,
                    std::span<const RECT> areas, std::span<RECT> changed) {
  const RECT bounds{0, 0, target.width, target.height};
  const RECT pictureBounds = RECT{0, 0, picture.width, picture.height}.Translated(pictureToTarget.x, pictureToTarget.y);
  const bool sameLayout = target.layout == picture.layout;
  const int bytesPerPixel = target.BytesPerPixel();
  int count = 0;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    // The records behind the areas often repeat one another: frame after frame draws the same.
    const RECT& area = areas[i];
    if (std::any_of(areas.begin(), areas.begin() + std::ptrdiff_t(i), [&](const RECT& a) { return a.Contains(area); }))
      continue;
    const RECT d = area.Intersected(bounds).Intersected(pictureBounds);
    if (d.IsEmpty()) continue;
    const RECT s = d.Translated(-pictureToTarget.x, -pictureToTarget.y);
    if (!sameLayout) {
      // Converted pixels cannot be compared before they are made: the whole area is shown.
      BlitParams p;
      p.src = s;
      p.dst = d;
      p.clip = d;
      Blit(target, picture, p);
      changed[std::size_t(count++)] = d;
      continue;
    }
    const std::size_t bytes = std::size_t(d.Width()) * std::size_t(bytesPerPixel);
    LONG first = d.Bottom, last = d.Top - 1;
    for (LONG y = d.Top; y < d.Bottom; ++y) {
      BYTE* to = target.Row(y) + std::ptrdiff_t(d.Left) * bytesPerPixel;
      const BYTE* from = picture.Row(y - pictureToTarget.y) + std::ptrdiff_t(s.Left) * bytesPerPixel;
      if (std::memcmp(to, from, bytes) == 0) continue;
      std::memcpy(to, from, bytes);
      first = std::min(first, y);
      last = y;
    }
    if (last < first) continue;
    changed[std::size_t(count++)] = {d.Left, first, d.Right, last + 1};
  }
  return count;
}

namespace {

int WatchEvents(void* backend, SDL_Event* event) {
  static_cast<SdlBackend*>(backend)->Watch(event);
  return 0;
}

}  // namespace

SdlBackend::SdlBackend() { SDL_AddEventWatch(WatchEvents, this); }
SdlBackend::~SdlBackend() { SDL_DelEventWatch(WatchEvents, this); }

void SdlBackend::Watch(const void* e) {
  const auto& event = *static_cast<const SDL_Event*>(e);
  if (event.type != SDL_WINDOWEVENT) return;
  // The server may have lost what the window showed, or the window's surface may be remade.
  if (event.window.windowID == static_cast<Uint32>(shown_.window) && event.window.event != SDL_WINDOWEVENT_FOCUS_GAINED &&
      event.window.event != SDL_WINDOWEVENT_FOCUS_LOST && event.window.event != SDL_WINDOWEVENT_ENTER &&
      event.window.event != SDL_WINDOWEVENT_LEAVE && event.window.event != SDL_WINDOWEVENT_TAKE_FOCUS)
    shown_ = {};
  if (fullScreenWindow_ == NullHWND || event.window.windowID != static_cast<Uint32>(fullScreenWindow_)) return;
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

void SdlBackend::PresentDesktop(HWND window, const PixelBuffer& picture, POINT origin, const RECT& dirty,
                                const PresentChanges& changes) {
  // Whatever happens below, the window holds an earlier present in full only if it shows this one.
  const WindowImage before = std::exchange(shown_, {});
  WindowPlacement place;
  if (!Placement(window, place) || !place.visible) return;
  const RECT onDesktop = RECT{0, 0, picture.width, picture.height}.Translated(origin.x, origin.y);
  const RECT part = dirty.Intersected(place.client).Intersected(onDesktop);
  if (part.IsEmpty()) return;
  SDL_Window* w = WindowOf(window);
  SDL_Surface* surface = SDL_GetWindowSurface(w);
  if (!surface) return;
  const WindowImage now{window, surface, surface->w, surface->h, place.client, changes.id};
  const POINT toWindow{-place.client.Left, -place.client.Top};
  std::array<RECT, kMostChanges> areas, changed;
  if (changes.since != 0 && changes.since == before.id && now.SameWindowAs(before) && changes.rects.size() <= areas.size()) {
    // The surface still holds present `since`: only the changes are copied, and of them only
    // the rows that differ are sent to the server. A frame that changed nothing sends nothing.
    const auto target = Target(surface);
    const SurfaceLock lock(surface);
    if (!target || !lock) return;
    const auto end = std::transform(changes.rects.begin(), changes.rects.end(), areas.begin(),
                                    [&](const RECT& r) { return r.Intersected(part).Translated(toWindow.x, toWindow.y); });
    const int n = CopyChangedRows(*target, picture, {origin.x + toWindow.x, origin.y + toWindow.y},
                                  {areas.begin(), end}, changed);
    std::array<SDL_Rect, kMostChanges> rects;
    std::transform(changed.begin(), changed.begin() + n, rects.begin(), ToSdl);
    if (n > 0) SDL_UpdateWindowSurfaceRects(w, rects.data(), n);
  } else if (!ShowOnWindow(w, surface, picture, part.Translated(-origin.x, -origin.y),
                           part.Translated(toWindow.x, toWindow.y))) {
    return;
  }
  shown_ = now;
}

void SdlBackend::WindowDrawnOver(HWND window) {
  if (window == shown_.window) shown_ = {};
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
  shown_ = {};
  SDL_Surface* surface = SDL_GetWindowSurface(w);
  if (surface) ShowOnWindow(w, surface, front, {0, 0, front.width, front.height}, {0, 0, width, height});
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

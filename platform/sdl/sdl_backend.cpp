// See sdl_backend.h for what this backend implements and what it does not.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/dderr.h"
#include "platform/sdl/detail/scaled_present.h"
#include "platform/sdl/window_scale.h"
#include "platform/sdl/detail/x11_presenter.h"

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

SDL_Rect ToSdl(const RECT& r) { return {r.Left, r.Top, r.Width(), r.Height()}; }

// The renderer SDL made the window's surface from (its drivers without a surface of their own,
// such as Wayland's); null where the surface is plain memory (X, offscreen) or not made yet.
// Its vsync waits for the compositor's frame.
SDL_Renderer* SurfaceRenderer(SDL_Window* w) {
  SDL_Renderer* renderer = SDL_GetRenderer(w);
  SDL_RendererInfo info{};
  return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) ? renderer
                                                                                                           : nullptr;
}

}  // namespace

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
  // In program pixels: the desktop under the client area is what the window shows, scaled.
  const int scale = ShownScale(w);
  placement.client = {x, y, x + width / scale, y + height / scale};
  placement.visible = (flags & SDL_WINDOW_SHOWN) && !(flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
  return true;
}

X11Presenter* SdlBackend::PresenterFor(HWND window, SDL_Window* w) {
  if (window != x11Window_) {
    x11_ = X11Presenter::ForWindow(w);
    x11Window_ = window;
  }
  return x11_.get();
}

std::optional<PixelBuffer> SdlBackend::WindowPixels(HWND window, SDL_Window* w, int width, int height) {
  if (X11Presenter* x11 = PresenterFor(window, w)) {
    if (auto picture = x11->Picture(width, height)) return picture;
    x11_.reset();  // failed for good: SDL's window surface from now on
  }
  // SDL's window surfaces never need locking: they are never run-length encoded.
  SDL_Surface* surface = SDL_GetWindowSurface(w);
  return surface ? Target(surface) : std::nullopt;
}

void SdlBackend::Show(SDL_Window* w, std::span<const RECT> rects, bool synced) {
  if (x11_) {
    x11_->Show(rects, synced);
    return;
  }
  // Where SDL makes the window's surface from a renderer's texture (Wayland), each update is a
  // present of that renderer, synced by its own vsync. SDL presents nothing for no rectangles:
  // a synced flip that changed nothing sends one unchanged pixel, so that it waits also then.
  SDL_Renderer* renderer = SurfaceRenderer(w);
  if (renderer) SDL_RenderSetVSync(renderer, synced ? 1 : 0);
  std::array<SDL_Rect, PresentChanges::kMostRects> shown;
  auto end = std::transform(rects.begin(), rects.begin() + std::ptrdiff_t(std::min(rects.size(), shown.size())),
                            shown.begin(), ToSdl);
  if (end == shown.begin() && renderer && synced) *end++ = SDL_Rect{0, 0, 1, 1};
  if (end != shown.begin()) SDL_UpdateWindowSurfaceRects(w, shown.data(), int(end - shown.begin()));
}

void SdlBackend::PresentDesktop(HWND window, const PixelBuffer& picture, POINT origin, const RECT& dirty,
                                const PresentChanges& changes) {
  // A synced flip waits for the blank also when it shows nothing (a hidden window, nothing
  // changed): otherwise a program would run its frames as fast as it can.
  if (!ShowOnDesktop(window, picture, origin, dirty, changes) && windowedVsync_ && WaitsForVerticalBlank(window))
    Show(WindowOf(window), {}, true);
}

bool SdlBackend::ShowOnDesktop(HWND window, const PixelBuffer& picture, POINT origin, const RECT& dirty,
                               const PresentChanges& changes) {
  // Whatever happens below, the window holds an earlier present in full only if it shows this one.
  const WindowImage before = std::exchange(shown_, {});
  WindowPlacement place;
  if (!Placement(window, place) || !place.visible) return false;
  const RECT onDesktop = RECT{0, 0, picture.width, picture.height}.Translated(origin.x, origin.y);
  const RECT part = dirty.Intersected(place.client).Intersected(onDesktop);
  if (part.IsEmpty()) return false;
  SDL_Window* w = WindowOf(window);
  const int scale = ShownScale(w);
  const auto target = WindowPixels(window, w, place.client.Width() * scale, place.client.Height() * scale);
  if (!target) return false;
  const WindowImage now{window, target->bits, target->width, target->height, place.client, changes.id};
  const POINT toWindow{-place.client.Left, -place.client.Top};
  std::array<RECT, PresentChanges::kMostRects> areas, changed;
  int n = 0;
  if (changes.since != 0 && changes.since == before.id && now.SameWindowAs(before) && changes.rects.size() <= areas.size()) {
    // The pixels still hold present `since`: only the changes are copied, and of them only the
    // rows that differ are sent to the server. A frame that changed nothing sends nothing.
    const auto end = std::transform(changes.rects.begin(), changes.rects.end(), areas.begin(),
                                    [&](const RECT& r) { return r.Intersected(part).Translated(toWindow.x, toWindow.y); });
    n = CopyChangedRows(*target, picture, {origin.x + toWindow.x, origin.y + toWindow.y}, {areas.begin(), end}, changed,
                        scale);
  } else {
    const RECT inWindow = part.Translated(toWindow.x, toWindow.y);
    changed[0] = CopyScaled(*target, picture, part.Translated(-origin.x, -origin.y),
                            {inWindow.Left * scale, inWindow.Top * scale}, scale);
    if (changed[0].IsEmpty()) return false;
    n = 1;
  }
  Show(w, {changed.begin(), std::size_t(n)}, windowedVsync_);  // waits when synced, also for none
  shown_ = now;
  return true;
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
  const auto target = WindowPixels(window, w, width, height);
  if (!target) return;
  const RECT whole{0, 0, target->width, target->height};
  if (front.width == width && front.height == height)
    CopyScaled(*target, front, {0, 0, front.width, front.height}, {0, 0}, 1);
  else  // the desktop's size, without a mode of the picture's: fitted, with black borders
    DrawFitted(*target, front, FitPicture({front.width, front.height}, {width, height}, fit_), fit_);
  Show(w, {&whole, 1}, true);
}

bool SdlBackend::WaitsForVerticalBlank(HWND window) {
  SDL_Window* w = WindowOf(window);
  if (!w) return false;
  if (const X11Presenter* x11 = PresenterFor(window, w)) return x11->Synced();
  return SurfaceRenderer(w) != nullptr;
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

// See window_backend.h for what this backend implements and what it does not.
#include "bench/window_backend.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/blit/detail/blit.h"
#include "platform/dderr.h"
#include "platform/sdl/detail/scaled_present.h"

namespace bench {

using vorn::plat::PixelBuffer;
using vorn::plat::PresentChanges;

// The picture's bits point into memory_, which is sized here and not resized by the other methods,
// so the pointer stays good. Rows carry no padding: at 640 pixels of 2 bytes the pitch is 1280.
WindowBackend::WindowBackend(vorn::plat::PixelLayout layout, LONG width, LONG height) {
  picture_.layout = layout;
  picture_.width = width;
  picture_.height = height;
  picture_.pitch = width * picture_.BytesPerPixel();
  memory_.assign(std::size_t(picture_.pitch) * std::size_t(height), 0);
  picture_.bits = memory_.data();
}

// Zero makes the next present copy its whole part, since what the picture holds no longer belongs
// to this placement. The picture keeps the size given to the constructor.
void WindowBackend::SetWindow(HWND window, RECT client) {
  window_ = window;
  client_ = client;
  shown_ = 0;
}

bool WindowBackend::Placement(HWND window, vorn::plat::WindowPlacement& placement) const {
  if (window != window_) return false;
  placement = {client_, true};
  return true;
}

// The SDL backend's steps, minus sending the rows to a server.
void WindowBackend::PresentDesktop(HWND window, const PixelBuffer& picture, POINT origin, const RECT& dirty,
                                   const PresentChanges& changes) {
  // Cleared before the early returns, so a present that copies nothing, even one for another
  // window, is followed by a full copy.
  const std::uint64_t before = std::exchange(shown_, 0);
  if (window != window_) return;
  // All rectangles are cut in desktop coordinates, then moved. With the client area at (100, 100)
  // and the origin at (0, 0), a part 110..150 x 120..130 lands at 10..50 x 20..30 of the window's
  // picture.
  const RECT onDesktop = RECT{0, 0, picture.width, picture.height}.Translated(origin.x, origin.y);
  const RECT part = dirty.Intersected(client_).Intersected(onDesktop);
  if (part.IsEmpty()) return;
  const POINT toWindow{-client_.Left, -client_.Top};
  // Copying only changed rows is right only if the picture holds exactly the present that the
  // changes count from. The size test also keeps the transform inside the fixed array.
  if (changes.since != 0 && changes.since == before && changes.rects.size() <= PresentChanges::kMostRects) {
    std::array<RECT, PresentChanges::kMostRects> areas, changed;
    const auto end = std::transform(changes.rects.begin(), changes.rects.end(), areas.begin(), [&](const RECT& r) {
      return r.Intersected(part).Translated(toWindow.x, toWindow.y);
    });
    vorn::plat::sdl::CopyChangedRows(picture_, picture, {origin.x + toWindow.x, origin.y + toWindow.y},
                                     {areas.begin(), end}, changed);
  } else {
    vorn::plat::BlitParams p;
    p.src = part.Translated(-origin.x, -origin.y);
    p.dst = p.clip = part.Translated(toWindow.x, toWindow.y);
    vorn::plat::Blit(picture_, picture, p);
  }
  // Set only after the copy, so a later present may build on this one.
  shown_ = changes.id;
}

void WindowBackend::WindowDrawnOver(HWND window) {
  if (window == window_) shown_ = 0;
}

HRESULT WindowBackend::EnterFullScreen(HWND, const vorn::plat::DisplayMode&) { return DDERR_UNSUPPORTEDMODE; }

void WindowBackend::LeaveFullScreen(HWND) {}

void WindowBackend::PresentFullScreen(HWND, const PixelBuffer&) {}

}  // namespace bench

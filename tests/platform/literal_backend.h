// A backend that trusts the present contract to the letter: when a present names its changes
// since the present it showed last, it copies only those into the window it holds. Beside that
// window it holds the whole picture the presents made, to compare the two.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace vorn::plat::test {

// A picture of 32-bit pixels.
struct Image {
  LONG width = 0, height = 0;
  std::vector<DWORD> pixels;
  Image() = default;
  Image(LONG w, LONG h) : width(w), height(h), pixels(std::size_t(w * h), 0) {}
  DWORD& At(LONG x, LONG y) { return pixels[std::size_t(y * width + x)]; }
  bool operator==(const Image&) const = default;
  // Copies `part` (destination coordinates) of a picture whose top-left lies at `origin`.
  void CopyFrom(const PixelBuffer& picture, POINT origin, const RECT& part) {
    const RECT r = part.Intersected({0, 0, width, height})
                       .Intersected(RECT{0, 0, picture.width, picture.height}.Translated(origin.x, origin.y));
    for (LONG y = r.Top; y < r.Bottom; ++y)
      std::memcpy(&At(r.Left, y), picture.Row(y - origin.y) + (r.Left - origin.x) * 4, std::size_t(r.Width()) * 4);
  }
  // The first pixel that differs, as text ("" when none does).
  std::string FirstDifference(const Image& o) const {
    if (*this == o) return "";
    if (width != o.width || height != o.height) return "another size";
    for (LONG y = 0; y < height; ++y)
      for (LONG x = 0; x < width; ++x)
        if (pixels[std::size_t(y * width + x)] != o.pixels[std::size_t(y * width + x)]) {
          std::ostringstream s;
          s << "(" << x << ", " << y << "): " << std::hex << pixels[std::size_t(y * width + x)] << " vs "
            << o.pixels[std::size_t(y * width + x)];
          return s.str();
        }
    return "";
  }
};

// Shows one window. `window` is what a backend trusting the contract shows; `picture` what the
// presents changed (each present's dirty part copied), the whole picture to compare it with.
class LiteralBackend final : public Backend {
 public:
  LiteralBackend(HWND window, RECT client)
      : handle_(window), client_(client), window_(client.Width(), client.Height()), picture_(window_) {}

  bool Placement(HWND window, WindowPlacement& placement) const override {
    if (window != handle_) return false;
    placement = {client_, true};
    return true;
  }
  void PresentDesktop(HWND, const PixelBuffer& picture, POINT origin, const RECT& dirty,
                      const PresentChanges& changes) override {
    EXPECT_EQ(picture.BytesPerPixel(), 4);
    const POINT at{origin.x - client_.Left, origin.y - client_.Top};
    const RECT part = dirty.Translated(-client_.Left, -client_.Top);
    picture_.CopyFrom(picture, at, part);
    if (changes.since != 0 && changes.since == shown_) {
      for (const RECT& r : changes.rects)
        window_.CopyFrom(picture, at, r.Translated(-client_.Left, -client_.Top).Intersected(part));
    } else {
      window_.CopyFrom(picture, at, part);
    }
    shown_ = changes.id;
    ++presents_;
  }
  void WindowDrawnOver(HWND) override { shown_ = 0; }
  HRESULT EnterFullScreen(HWND, const DisplayMode&) override { return shown_ = 0, DD_OK; }
  void LeaveFullScreen(HWND) override { shown_ = 0; }
  void PresentFullScreen(HWND, const PixelBuffer& front) override {
    EXPECT_EQ(front.BytesPerPixel(), 4);
    if (screen_.width != front.width || screen_.height != front.height) screen_ = Image(front.width, front.height);
    screen_.CopyFrom(front, {0, 0}, {0, 0, front.width, front.height});
    shown_ = 0;
    ++presents_;
  }

  const Image& Window() const { return window_; }
  const Image& Picture() const { return picture_; }
  const Image& Screen() const { return screen_; }
  int Presents() const { return presents_; }

 private:
  HWND handle_;
  RECT client_;
  Image window_, picture_, screen_;
  std::uint64_t shown_ = 0;
  int presents_ = 0;
};

}  // namespace vorn::plat::test

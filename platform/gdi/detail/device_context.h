// The state of one device context. Contexts are owned by a table; a handle is looked up before
// it is followed, so a destroyed context is refused instead of read.
#pragma once

#include "platform/gdi/detail/objects.h"
#include "platform/gdi/detail/pixel_target.h"

struct HDC__ {
  explicit HDC__(const vorn::plat::PixelBuffer& buffer, bool display);
  ~HDC__();
  HDC__(const HDC__&) = delete;
  HDC__& operator=(const HDC__&) = delete;

  // Replaces the selected object of that kind, keeping selection counts; returns the previous.
  template <class T>
  T* Select(T*& slot, T* object) {
    T* previous = slot;
    vorn::plat::gdi::Retain(object);
    vorn::plat::gdi::Unretain(previous);
    slot = object;
    return previous;
  }

  vorn::plat::gdi::PixelTarget target;
  bool display;  // a context of the screen: no pixels of its own; realises into the system palette
  vorn::plat::gdi::Pen* pen;
  vorn::plat::gdi::Brush* brush;
  vorn::plat::gdi::Font* font;
  vorn::plat::gdi::Palette* palette;
  bool paletteBackground = false;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  POINT position{0, 0};
  bool live = true;  // false once given back, until made anew
};

namespace vorn::plat::gdi {

// The live context behind a handle, or null.
HDC__* LiveDC(HDC dc);

}  // namespace vorn::plat::gdi

// Device contexts over pixel buffers: the 2D drawing API that surfaces hand out through GetDC.
#pragma once

#include "platform/detail/rect_set.h"
#include "platform/pixel_buffer.h"

namespace vorn::plat {

// Creates a device context drawing on the buffer, with the drawing API's default objects
// selected. The buffer (and its palette) must stay valid until the context is destroyed.
HDC CreateSurfaceDC(const PixelBuffer& buffer);
// What a context drew: a few rectangles, every pixel it wrote inside one of them.
using DrawnRects = RectSet<6>;

// Destroys the context; returns rectangles around every pixel it drew (none for none).
DrawnRects DestroySurfaceDC(HDC dc);

// A context of the screen (for the window system's screen and window contexts): it has no
// pixels here, and realising a palette on it writes into the system palette. Destroyed with
// DestroySurfaceDC.
HDC CreateDisplayDC();

}  // namespace vorn::plat

// Device contexts over pixel buffers: the 2D drawing API that surfaces hand out through GetDC.
#pragma once

#include "platform/pixel_buffer.h"

namespace plat {

// Creates a device context drawing on the buffer, with the drawing API's default objects
// selected. The buffer (and its palette) must stay valid until the context is destroyed.
HDC CreateSurfaceDC(const PixelBuffer& buffer);
void DestroySurfaceDC(HDC dc);

}  // namespace plat

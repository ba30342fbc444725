// The process-wide system palette: what an 8-bit display shows. Realising a logical palette on
// a display context writes into it; 8-bit presentation and palettized buffers without a palette
// of their own read it.
#pragma once

#include <span>

#include "platform/wintypes.h"

namespace vorn::plat {

std::span<const PALETTEENTRY, 256> SystemPalette();
// Writes entries directly (as a display driver would); returns how many were written.
UINT SetSystemPaletteEntries(UINT start, UINT count, const PALETTEENTRY* entries);
// Back to the start-up state: the twenty static colours at both ends, black between.
void ResetSystemPalette();

}  // namespace vorn::plat

// Information contexts of the display: what the window system reports about the screen.
#pragma once

#include "platform/wintypes.h"

namespace vorn::plat {

inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int RASTERCAPS = 38;
inline constexpr int SIZEPALETTE = 104;
inline constexpr int NUMRESERVED = 106;
inline constexpr int VREFRESH = 116;
inline constexpr int RC_PALETTE = 0x0100;

// An information context for the driver "DISPLAY" (any letter case; the other arguments are
// not used) on the current adapter, or nil. The context is shared and needs no deleting: a
// DeleteDC on it does nothing (see IsInformationContext).
HDC CreateICA(const char* driver, const char* device, const char* port, const void* devmode);
// What an information context reports about the display as it is now (the full-screen mode
// while one is set); 0 for any other context or index.
int GetDeviceCaps(HDC dc, int index);

bool IsInformationContext(HDC dc);

}  // namespace vorn::plat

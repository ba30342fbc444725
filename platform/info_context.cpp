/*
 * Hands out one shared handle for the display and answers capability queries on it from the
 * adapter's current mode, so a handle kept across a mode change reports the new mode.
 */
#include "platform/detail/info_context.h"

#include <strings.h>

#include "platform/adapter.h"

namespace {
// The display's information context carries no state: every query reads the current adapter.
char displayContext;
// Only the address matters, as a unique value to compare; nothing may be read through it as a real
// context.
HDC DisplayContext() { return reinterpret_cast<HDC>(&displayContext); }
}  // namespace

bool vorn::plat::IsInformationContext(HDC dc) { return dc && dc == DisplayContext(); }

HDC vorn::plat::CreateICA(const char* driver, const char*, const char*, const void*) {
  // The null test must come first, since strcasecmp cannot take null; "display" in any case
  // matches.
  if (!driver || strcasecmp(driver, "DISPLAY") != 0 || !vorn::plat::CurrentAdapter()) return nullptr;
  return DisplayContext();
}

int vorn::plat::GetDeviceCaps(HDC dc, int index) {
  const auto adapter = vorn::plat::CurrentAdapter();
  // Checked again here because a handle can outlast the adapter that was current when it was made.
  if (!vorn::plat::IsInformationContext(dc) || !adapter) return 0;
  const vorn::plat::DisplayMode& mode = adapter->CurrentMode();
  // At 8 bits the three palette queries give RC_PALETTE, 256 and 20; at 16 they all give 0.
  const bool palettized = mode.bitsPerPixel == 8;
  switch (index) {
    case HORZRES: return int(mode.width);
    case VERTRES: return int(mode.height);
    case BITSPIXEL: return int(mode.bitsPerPixel);
    case PLANES: return 1;
    case RASTERCAPS: return palettized ? RC_PALETTE : 0;
    case SIZEPALETTE: return palettized ? 256 : 0;
    case NUMRESERVED: return palettized ? 20 : 0;
    case VREFRESH: return int(mode.refreshRate);
    // An unhandled index gives the same 0 as a foreign handle, so callers cannot tell them apart.
    default: return 0;
  }
}

// Logical palettes and the system palette of the 8-bit display paths.
#include <algorithm>
#include <array>

#include "platform/gdi/detail/device_context.h"
#include "platform/gdi/detail/system_palette.h"

using namespace vorn::plat::gdi;

namespace {

// Slots the static colours occupy; a foreground palette gets the ones between.
constexpr UINT kFirstFree = 10;
constexpr UINT kEndFree = 246;

std::array<PALETTEENTRY, 256> StartupPalette() {
  std::array<PALETTEENTRY, 256> p{};
  const auto statics = StaticColors();
  std::copy_n(statics.begin(), 10, p.begin());
  std::copy_n(statics.begin() + 10, 10, p.begin() + kEndFree);
  return p;
}

std::array<PALETTEENTRY, 256>& System() {
  static std::array<PALETTEENTRY, 256> palette = StartupPalette();
  return palette;
}

bool SameColor(const PALETTEENTRY& a, const PALETTEENTRY& b) {
  return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

// Copies the part of [start, start + count) that lies inside [0, size); returns its length.
UINT ClampedRange(UINT size, UINT start, UINT count) {
  return start >= size ? 0 : std::min(count, size - start);
}

// Foreground realisation: the palette takes the free slots in entry order. An entry that may
// collapse and equals a static colour or an entry placed before it shares that slot; explicit
// entries name a slot and write nothing. Returns the number of slots written.
UINT RealizeForeground(const Palette& pal) {
  auto& sys = System();
  UINT next = kFirstFree, written = 0;
  for (const PALETTEENTRY& e : pal.entries) {
    if (e.peFlags & PC_EXPLICIT) continue;
    if (!(e.peFlags & (PC_NOCOLLAPSE | PC_RESERVED))) {
      bool shared = false;
      for (UINT i = 0; i < 256 && !shared; ++i) {
        const bool taken = i < next || i >= kEndFree;  // a static slot or one placed already
        shared = taken && SameColor(sys[i], e);
      }
      if (shared) continue;
    }
    if (next == kEndFree) break;  // the rest maps to the nearest colours already there
    sys[next] = PALETTEENTRY{e.peRed, e.peGreen, e.peBlue, 0};
    ++next;
    ++written;
  }
  return written;
}

}  // namespace

namespace vorn::plat {

std::span<const PALETTEENTRY, 256> SystemPalette() { return System(); }

UINT SetSystemPaletteEntries(UINT start, UINT count, const PALETTEENTRY* entries) {
  if (!entries) return 0;
  const UINT n = ClampedRange(256, start, count);
  std::copy_n(entries, n, System().begin() + start);
  return n;
}

void ResetSystemPalette() { System() = StartupPalette(); }

}  // namespace vorn::plat

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  if (!palette || palette->palNumEntries == 0) return nullptr;
  return AddPalette({palette->palPalEntry, palette->palPalEntry + palette->palNumEntries});
}

UINT RealizePalette(HDC hdc) {
  HDC__* dc = LiveDC(hdc);
  if (!dc) return GDI_ERROR;
  // A buffer's colours come from its own palette; only the screen has a system palette to fill.
  if (!dc->display || dc->paletteBackground) return 0;
  return RealizeForeground(*dc->palette);
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
  const Palette* p = Lookup<Palette>(palette);
  if (!p) return CLR_INVALID;
  UINT best = 0;
  long bestDist = -1;
  for (UINT i = 0; i < p->entries.size(); ++i) {
    const PALETTEENTRY& e = p->entries[i];
    const long dr = long(e.peRed) - GetRValue(color), dg = long(e.peGreen) - GetGValue(color),
               db = long(e.peBlue) - GetBValue(color);
    const long d = dr * dr + dg * dg + db * db;
    if (bestDist < 0 || d < bestDist) {
      best = i;
      bestDist = d;
    }
  }
  return best;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
  const Palette* p = Lookup<Palette>(palette);
  if (!p) return 0;
  if (!entries) return UINT(p->entries.size());
  const UINT n = ClampedRange(UINT(p->entries.size()), start, count);
  std::copy_n(p->entries.begin() + start, n, entries);
  return n;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
  Palette* p = Lookup<Palette>(palette);
  if (!p || !entries) return 0;
  const UINT n = ClampedRange(UINT(p->entries.size()), start, count);
  std::copy_n(entries, n, p->entries.begin() + start);
  return n;
}

UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries) {
  if (!LiveDC(hdc) || !entries) return 0;
  const UINT n = ClampedRange(256, start, count);
  std::copy_n(vorn::plat::SystemPalette().begin() + start, n, entries);
  return n;
}

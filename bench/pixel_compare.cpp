/*
 * Counts the pixels in which two pictures differ: a surface of ours against an SDL2 surface, or an
 * SDL2 surface against an earlier copy of itself. Both pixels are read as plain integers and
 * masked to the bits the SDL format defines before they are compared. Snapshot and CountChanged
 * share one layout, rows packed with no padding whatever the surface's pitch.
 */
#include "bench/pixel_compare.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace bench {

namespace {

// The 32 bits of a pixel that its format defines: SDL may leave other bytes of a 32-bit pixel
// at anything.
DWORD Meaningful(const SDL_PixelFormat* f, DWORD v) { return v & (f->Rmask | f->Gmask | f->Bmask | f->Amask); }

// Fills the low bytes of a zeroed DWORD, so on a little-endian machine the RGB565 bytes 34 12 give
// 0x1234; bpp must not exceed 4.
DWORD PixelAt(const BYTE* row, int x, int bpp) {
  DWORD v = 0;
  std::memcpy(&v, row + std::ptrdiff_t(x) * bpp, std::size_t(bpp));
  return v;
}

const BYTE* RowOf(const SDL_Surface* s, int y) { return static_cast<const BYTE*>(s->pixels) + std::ptrdiff_t(y) * s->pitch; }

}  // namespace

Surface Check(SDL_Surface* s, const char* what) {
  if (!s) {
    std::fprintf(stderr, "%s: %s\n", what, SDL_GetError());
    std::exit(1);
  }
  return Surface(s);
}

Surface MakeSurface(Uint32 format, int w, int h) {
  return Check(SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BITSPERPIXEL(format), format),
               "SDL_CreateRGBSurfaceWithFormat");
}

// `ours` already points at the area's corner, so only `theirs` is offset by Left and Top. Nothing
// is clipped: the area must lie inside both pictures.
long CountDifferences(const BYTE* ours, LONG pitch, const SDL_Surface* theirs, const RECT& area) {
  const int bpp = theirs->format->BytesPerPixel;
  long differing = 0;
  for (int y = 0; y < area.Height(); ++y)
    for (int x = 0; x < area.Width(); ++x)
      differing += Meaningful(theirs->format, PixelAt(ours + std::ptrdiff_t(y) * pitch, x, bpp)) !=
                   Meaningful(theirs->format, PixelAt(RowOf(theirs, area.Top + y), area.Left + x, bpp));
  return differing;
}

long CountDifferences(const vorn::plat::PixelBuffer& ours, const SDL_Surface* theirs, const RECT& area) {
  return CountDifferences(ours.Row(area.Top) + std::ptrdiff_t(area.Left) * ours.BytesPerPixel(), ours.pitch, theirs,
                          area);
}

std::vector<BYTE> Snapshot(const SDL_Surface* s) {
  const std::size_t row = std::size_t(s->w) * s->format->BytesPerPixel;
  std::vector<BYTE> copy(row * std::size_t(s->h));
  for (int y = 0; y < s->h; ++y) std::memcpy(copy.data() + row * std::size_t(y), RowOf(s, y), row);
  return copy;
}

// `before` must come from a surface of the same size and format, as its length is not checked.
long CountChanged(const SDL_Surface* s, const std::vector<BYTE>& before) {
  const int bpp = s->format->BytesPerPixel;
  const std::size_t row = std::size_t(s->w) * std::size_t(bpp);
  long changed = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      changed += Meaningful(s->format, PixelAt(before.data() + row * std::size_t(y), x, bpp)) !=
                 Meaningful(s->format, PixelAt(RowOf(s, y), x, bpp));
  return changed;
}

}  // namespace bench

// SDL2 surfaces owned as values, and the pixel comparison that shows both sides of a benchmark
// drew the same picture.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/pixel_buffer.h"

namespace bench {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The two layouts every benchmark runs in, as each side names them.
struct Format {
  const char* name;
  DWORD depth;
  Uint32 sdlFormat;
  vorn::plat::PixelLayout layout;
};
inline constexpr Format kFormats[] = {
    {"XRGB8888", 32, SDL_PIXELFORMAT_XRGB8888, vorn::plat::PixelLayout::XRGB8888},
    {"RGB565", 16, SDL_PIXELFORMAT_RGB565, vorn::plat::PixelLayout::RGB565}};

// The surface, or the program ends saying what failed to make it.
Surface Check(SDL_Surface* s, const char* what);
// A new w x h surface of an SDL pixel format, or the program ends saying why.
Surface MakeSurface(Uint32 format, int w, int h);

// Pixels of `area` that differ between ours (`ours` is the area's first pixel, rows `pitch`
// bytes apart) and the same area of an SDL surface of the same depth.
long CountDifferences(const BYTE* ours, LONG pitch, const SDL_Surface* theirs, const RECT& area);
// The same, between what our window shows and SDL2's.
long CountDifferences(const vorn::plat::PixelBuffer& ours, const SDL_Surface* theirs, const RECT& area);

// Pixels of the surface that differ from `before` (a copy of its pixels, row after row).
long CountChanged(const SDL_Surface* s, const std::vector<BYTE>& before);
// The surface's pixels, row after row, for CountChanged.
std::vector<BYTE> Snapshot(const SDL_Surface* s);

}  // namespace bench

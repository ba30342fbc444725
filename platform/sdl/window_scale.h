/// \file
/// The scale an SDL window is shown at, kept with the window itself: the window system sets it
/// when it sizes the window, the backend reads it when it presents, and neither includes the
/// other. Include after <SDL.h>, from .cpp files only.
/// \ingroup platform
#pragma once

#include <SDL.h>

#include <cstdint>

namespace vorn::plat::sdl {

/// The SDL window data the scale is kept under (a whole number, stored as a pointer).
inline constexpr char kWindowScaleData[] = "vorn.scale";

/// The scale a window is shown at: each program pixel an N x N block of the window. 1 in full
/// screen (the backend fits the picture to the display itself) and where none was set.
inline int ShownScale(SDL_Window* window) {
  if (!window || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)) return 1;
  const auto scale = reinterpret_cast<std::intptr_t>(SDL_GetWindowData(window, kWindowScaleData));
  return scale > 1 ? int(scale) : 1;
}

/// Records the scale a window is shown at (the window system, as it sizes the window).
inline void SetShownScale(SDL_Window* window, int scale) {
  SDL_SetWindowData(window, kWindowScaleData, reinterpret_cast<void*>(std::intptr_t(scale)));
}

}  // namespace vorn::plat::sdl

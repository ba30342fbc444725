// A sprite scene on both sides of a Scene's display: 1,000 keyed 16x16 sprites a frame, each
// moving and animated, drawn onto the back buffer (those at its edges cut), then Flip and
// Clear. Ours draws them through TVornSurface::BltToBackBuffer; SDL2's through SDL_BlitSurface
// from a sheet with a colour key and run-length encoding, its fastest keyed path.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bench/scene.h"

namespace bench {

struct SpriteScene {
  static constexpr int kSprites = 1000;
  // Where a sprite starts, how it moves a frame, and its first cell on the sheet.
  struct Motion {
    int x, y, dx, dy, cell;
  };

  Scene& scene;
  std::vector<Motion> motion;
  long oursStep = 0, sdlStep = 0;
  std::unique_ptr<TVornSurface> sheet;
  Surface sdlSheet;

  SpriteScene(Scene& s, const std::string& sheetFile);
  ~SpriteScene();
  SpriteScene(const SpriteScene&) = delete;
  SpriteScene& operator=(const SpriteScene&) = delete;

  void OursFrame();  // the next frame on each side
  void SdlFrame();
  // Whether SDL2 draws the sheet run-length encoded (it encodes it at the first blit).
  bool SdlEncoded() const;
  // Both sides show the same frames, which change: prints what was compared.
  void ReportSamePixels();
};

}  // namespace bench

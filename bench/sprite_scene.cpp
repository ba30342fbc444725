#include "bench/sprite_scene.h"

#include <cstdio>
#include <random>

namespace bench {

namespace {

constexpr int kSize = 16;
constexpr int kCells = 3;  // the sheet's cells, side by side

// One coordinate of a sprite at `step`, moving `speed` pixels a frame and turning back at -8
// and span - 8, so that sprites at the edges are cut by the back buffer.
int Bounce(int start, int speed, long step, int span) {
  const long period = 2L * span;
  long p = (start + speed * step) % period;
  if (p < 0) p += period;
  return int(p < span ? p : period - p) - kSize / 2;
}

// Calls draw(cell on the sheet, place on the back buffer) for each sprite at `step`.
template <class Draw>
void ForEachSprite(const std::vector<SpriteScene::Motion>& motion, long step, Draw&& draw) {
  for (const SpriteScene::Motion& m : motion) {
    const int x = Bounce(m.x, m.dx, step, 640), y = Bounce(m.y, m.dy, step, 480);
    const int cell = int((m.cell + step / 8) % kCells);
    draw(RECT{cell * kSize, 0, (cell + 1) * kSize, kSize}, RECT{x, y, x + kSize, y + kSize});
  }
}

}  // namespace

SpriteScene::SpriteScene(Scene& s, const std::string& sheetFile) : scene(s) {
  std::mt19937 rng(11);
  const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  for (int i = 0; i < kSprites; ++i) {
    const int dx = pick(3) + 1, dy = pick(3) + 1;
    motion.push_back({pick(640), pick(480), pick(2) ? dx : -dx, pick(2) ? dy : -dy, pick(kCells)});
  }
  sheet = std::make_unique<TVornSurface>(&scene.Vorn(), kCells * kSize, kSize, 0);
  sheet->LoadFromFile(sheetFile);
  const DWORD key = sheet->ReadPixel(1, 1);  // as the game keys its character sheet
  sheet->SetColorKey(key);
  Surface raw = Check(SDL_LoadBMP(sheetFile.c_str()), "SDL_LoadBMP");
  sdlSheet = Check(SDL_ConvertSurfaceFormat(raw.get(), scene.f.sdlFormat, 0), "SDL_ConvertSurfaceFormat");
  SDL_SetColorKey(sdlSheet.get(), SDL_TRUE, key);
  SDL_SetSurfaceRLE(sdlSheet.get(), 1);
}

SpriteScene::~SpriteScene() { sheet.reset(); }

void SpriteScene::OursFrame() {
  ForEachSprite(motion, oursStep++, [&](const RECT& src, const RECT& dst) {
    sheet->BltToBackBuffer(dst, src, Scene::kKeyed, &scene.fx);
  });
  scene.OursFlip();
  scene.OursClear();
}

void SpriteScene::SdlFrame() {
  ForEachSprite(motion, sdlStep++, [&](const RECT& src, const RECT& dst) {
    const SDL_Rect s{src.Left, src.Top, kSize, kSize};
    SDL_Rect d{dst.Left, dst.Top, kSize, kSize};
    SDL_BlitSurface(sdlSheet.get(), &s, scene.sdlBack.get(), &d);
  });
  scene.SdlFlip();
  scene.SdlClear();
}

bool SpriteScene::SdlEncoded() const { return (sdlSheet->flags & SDL_RLEACCEL) != 0; }

void SpriteScene::ReportSamePixels() {
  long differing = 0, changed = 0;
  constexpr int kFrames = 12;
  for (int i = 0; i < kFrames; ++i) {
    const std::vector<BYTE> before = Snapshot(scene.sdlWindow.get());
    OursFrame();
    SdlFrame();
    differing += scene.WindowDifferences({0, 0, 640, 480});
    changed += CountChanged(scene.sdlWindow.get(), before);
  }
  std::printf("%s, %d sprite frames: same window pixels as SDL2 %s (%ld pixels change a frame on average); SDL2's "
              "sheet run-length encoded: %s\n",
              scene.f.name, kFrames, differing == 0 ? "yes" : "no", changed / kFrames, SdlEncoded() ? "yes" : "no");
}

}  // namespace bench

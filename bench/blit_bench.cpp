// Our blitter against SDL2's software blitter on the same pixels, in one process: the frame's
// fill, 25 keyed chips, a keyed sprite enlarged two times, the keyed work surface copied 1:1
// onto a 640x480 buffer (what the game does) and, for information, enlarged onto it, in RGB565
// and XRGB8888, with memset and memcpy of the same bytes as the floor. Ends with one summary
// line per comparison.
//
// SDL2 has no fast path for a keyed enlargement: SDL_BlitScaled with a colour key takes its
// slow general scaler, so the "keyed stretch 320x240->640x480" row measures our 2x kernels
// against that slow path, not like against like.
//
// SDL runs without a video subsystem; both blitters draw into the same SDL surfaces' memory.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_summary.h"
#include "bench/pixel_compare.h"
#include "platform/blit/detail/blit.h"

namespace {

using bench::Comparison;
using bench::Format;
using bench::kFormats;
using bench::Register;
using bench::Surface;
using vorn::plat::PixelLayout;

Surface MakeSurface(const Format& f, int w, int h) { return bench::MakeSurface(f.sdlFormat, w, h); }

vorn::plat::PixelBuffer View(const Surface& s, PixelLayout layout) {
  return {static_cast<BYTE*>(s->pixels), s->pitch, s->w, s->h, layout, nullptr};
}

void Store(const Surface& s, int x, int y, DWORD v) {
  BYTE* p = static_cast<BYTE*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  std::memcpy(p, &v, s->format->BytesPerPixel);  // little-endian: the low bytes
}

// Picture-like content: opaque blobs of random colours on the key colour, about a third keyed.
void PaintSprites(const Format& f, const Surface& s, int cell, DWORD key, std::uint32_t seed) {
  std::mt19937 rng(seed);
  for (int cy = 0; cy < s->h; cy += cell)
    for (int cx = 0; cx < s->w; cx += cell) {
      const int radius = cell * (35 + int(rng() % 15)) / 100;
      for (int y = cy; y < std::min(cy + cell, s->h); ++y)
        for (int x = cx; x < std::min(cx + cell, s->w); ++x) {
          const int dx = 2 * (x - cx) + 1 - cell, dy = 2 * (y - cy) + 1 - cell;
          DWORD v = key;
          if (dx * dx + dy * dy <= 4 * radius * radius) {
            do v = vorn::plat::PackRGB(f.layout, BYTE(rng()), BYTE(rng()), BYTE(rng()));
            while (v == key);
          }
          Store(s, x, y, v);
        }
    }
}

// The surfaces of one format and the operations on them, ours and SDL's.
struct Scene {
  Format f;
  DWORD key, fillColour;
  Surface work, sheet, sprite, spriteDst, oddDst, big, bigCopy, frame;
  std::vector<SDL_Rect> tileSrc, tileDst;

  explicit Scene(const Format& format)
      : f(format),
        key(vorn::plat::PackRGB(f.layout, 255, 0, 255)),
        fillColour(vorn::plat::PackRGB(f.layout, 40, 60, 90)),  // bytes differ, so no byte fill applies
        work(MakeSurface(f, 320, 240)),
        sheet(MakeSurface(f, 80, 16)),
        sprite(MakeSurface(f, 64, 64)),
        spriteDst(MakeSurface(f, 128, 128)),
        oddDst(MakeSurface(f, 100, 100)),
        big(MakeSurface(f, 640, 480)),
        bigCopy(MakeSurface(f, 640, 480)),
        frame(MakeSurface(f, 320, 240)) {
    PaintSprites(f, sheet, 16, key, 1);
    PaintSprites(f, sprite, 64, key, 2);
    PaintSprites(f, frame, 40, key, 3);
    for (const Surface* s : {&sheet, &sprite, &frame}) SDL_SetColorKey(s->get(), SDL_TRUE, key);
    for (int i = 0; i < 25; ++i) {
      tileSrc.push_back({(i % 5) * 16, 0, 16, 16});
      tileDst.push_back({12 + (i % 5) * 61, 10 + (i / 5) * 45, 16, 16});
    }
  }

  vorn::plat::BlitParams Keyed(const SDL_Rect& s, const SDL_Rect& d) const {
    const RECT dst{d.x, d.y, d.x + d.w, d.y + d.h};
    return {{s.x, s.y, s.x + s.w, s.y + s.h}, dst, dst, true, key, key};
  }

  std::size_t WorkBytes() const { return std::size_t(work->pitch) * work->h; }

  void OursFill() const { vorn::plat::Fill(View(work, f.layout), {0, 0, 320, 240}, fillColour); }
  void SdlFill() const { SDL_FillRect(work.get(), nullptr, fillColour); }
  void Memset() const { std::memset(work->pixels, int(fillColour & 0xFF), WorkBytes()); }

  void OursTiles() const {
    const vorn::plat::PixelBuffer dst = View(work, f.layout), src = View(sheet, f.layout);
    for (int i = 0; i < 25; ++i) vorn::plat::Blit(dst, src, Keyed(tileSrc[i], tileDst[i]));
  }
  void SdlTiles() const {
    for (int i = 0; i < 25; ++i) {
      SDL_Rect d = tileDst[i];
      SDL_BlitSurface(sheet.get(), &tileSrc[i], work.get(), &d);
    }
  }

  void OursStretch(const Surface& src, const Surface& dst) const {
    vorn::plat::Blit(View(dst, f.layout), View(src, f.layout), Keyed({0, 0, src->w, src->h}, {0, 0, dst->w, dst->h}));
  }
  void SdlStretch(const Surface& src, const Surface& dst) const {
    SDL_Rect d{0, 0, dst->w, dst->h};
    SDL_BlitScaled(src.get(), nullptr, dst.get(), &d);
  }
  // The work surface onto the lower-right quarter of the 640x480 buffer, unscaled.
  void OursCopy() const {
    vorn::plat::Blit(View(big, f.layout), View(frame, f.layout), Keyed({0, 0, 320, 240}, {320, 240, 320, 240}));
  }
  void SdlCopy() const {
    SDL_Rect d{320, 240, 320, 240};
    SDL_BlitSurface(frame.get(), nullptr, big.get(), &d);
  }
  // The enlarged destination's bytes, copied from a buffer of the same size.
  void MemcpyBig() const { std::memcpy(big->pixels, bigCopy->pixels, std::size_t(big->pitch) * big->h); }
};

// Whether two ways of drawing into a surface leave the same pixels, from the same start.
bool SamePixels(const Surface& target, const std::function<void()>& a, const std::function<void()>& b) {
  const std::size_t bytes = std::size_t(target->pitch) * target->h;
  std::memset(target->pixels, 0x11, bytes);
  a();
  const std::vector<BYTE> first(static_cast<BYTE*>(target->pixels), static_cast<BYTE*>(target->pixels) + bytes);
  std::memset(target->pixels, 0x11, bytes);
  b();
  return std::memcmp(first.data(), target->pixels, bytes) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (SDL_Init(0) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  std::vector<std::unique_ptr<Scene>> scenes;
  std::vector<Comparison> comparisons;
  for (const Format& f : kFormats) {
    const Scene& s = *scenes.emplace_back(std::make_unique<Scene>(f));
    const std::string fmt = f.name;
    Register("fill/" + fmt + "/ours", [&s] { s.OursFill(); });
    Register("fill/" + fmt + "/SDL2", [&s] { s.SdlFill(); });
    Register("fill/" + fmt + "/memset", [&s] { s.Memset(); });
    Register("tiles/" + fmt + "/ours", [&s] { s.OursTiles(); });
    Register("tiles/" + fmt + "/SDL2", [&s] { s.SdlTiles(); });
    Register("keyed stretch 64x64->128x128/" + fmt + "/ours", [&s] { s.OursStretch(s.sprite, s.spriteDst); });
    Register("keyed stretch 64x64->128x128/" + fmt + "/SDL2", [&s] { s.SdlStretch(s.sprite, s.spriteDst); });
    // Not a whole multiple: the table path without the 2x kernels, for information.
    Register("keyed stretch 64x64->100x100/" + fmt + "/ours", [&s] { s.OursStretch(s.sprite, s.oddDst); });
    Register("keyed stretch 64x64->100x100/" + fmt + "/SDL2", [&s] { s.SdlStretch(s.sprite, s.oddDst); });
    Register("keyed copy 320x240/" + fmt + "/ours", [&s] { s.OursCopy(); });
    Register("keyed copy 320x240/" + fmt + "/SDL2", [&s] { s.SdlCopy(); });
    // SDL2's slow keyed scaler against our 2x kernels (see the top of the file).
    Register("keyed stretch 320x240->640x480/" + fmt + "/ours", [&s] { s.OursStretch(s.frame, s.big); });
    Register("keyed stretch 320x240->640x480/" + fmt + "/SDL2", [&s] { s.SdlStretch(s.frame, s.big); });
    Register("keyed stretch 320x240->640x480/" + fmt + "/memcpy", [&s] { s.MemcpyBig(); });
    const double tilesGoal = f.layout == PixelLayout::RGB565 ? 2.5 : 1.8;
    const double bigGoal = f.layout == PixelLayout::RGB565 ? 4.0 : 3.0;
    comparisons.push_back({"fill", fmt, "memset", 1 / 1.15});
    comparisons.push_back({"fill", fmt, "SDL2", 0});
    comparisons.push_back({"tiles", fmt, "SDL2", tilesGoal});
    comparisons.push_back({"keyed stretch 64x64->128x128", fmt, "SDL2", 8});
    comparisons.push_back({"keyed stretch 64x64->100x100", fmt, "SDL2", 0});
    comparisons.push_back({"keyed copy 320x240", fmt, "SDL2", 0});
    comparisons.push_back({"keyed stretch 320x240->640x480", fmt, "SDL2", bigGoal});
    comparisons.push_back({"keyed stretch 320x240->640x480", fmt, "memcpy", 0});
  }

  // Both sides must do the same work: the same pixels for fills and keyed copies. Stretches
  // may differ where the two pick source pixels by different rounding.
  for (const auto& scene : scenes) {
    const Scene& s = *scene;
    const auto same = [](bool b) { return b ? "yes" : "no"; };
    std::printf(
        "%s, same pixels as SDL2: fill %s, tiles %s, keyed copy %s, keyed 2x stretch %s, keyed 64->100 stretch %s\n",
        s.f.name, same(SamePixels(s.work, [&] { s.OursFill(); }, [&] { s.SdlFill(); })),
                same(SamePixels(s.work, [&] { s.OursTiles(); }, [&] { s.SdlTiles(); })),
                same(SamePixels(s.big, [&] { s.OursCopy(); }, [&] { s.SdlCopy(); })),
                same(SamePixels(s.big, [&] { s.OursStretch(s.frame, s.big); }, [&] { s.SdlStretch(s.frame, s.big); })),
                same(SamePixels(s.oddDst, [&] { s.OursStretch(s.sprite, s.oddDst); },
                                [&] { s.SdlStretch(s.sprite, s.oddDst); })));
  }

  benchmark::Initialize(&argc, argv);
  bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  bench::PrintSummary(reporter, comparisons);
  scenes.clear();
  SDL_Quit();
  return 0;
}

// Alpha-blended sprites: 1,000 moving 32x32 sprites with per-pixel alpha blitted onto a 640x480
// back buffer each frame, through IDirectDrawSurface7::Blt with DDBLT_ALPHASRC on a headless
// adapter, against SDL_BlitSurface with SDL_BLENDMODE_BLEND on the same pixels, in XRGB8888 and
// RGB565. Every frame moves every sprite; both sides draw the same sprites at the same places.
//
// The sprites are eight shaded balls (an opaque core, an antialiased rim and a translucent glow
// fading to nothing in the corners), so alpha takes every value from 0 to 255 and about half of
// each sprite is neither transparent nor opaque. The back buffer starts as a gradient and is
// not cleared between frames: only the blending is timed.
//
// SDL rounds its blends its own way (ours is exact: the tests hold it to the generic routine),
// so the pictures differ by a few steps per channel, and more where sprites pile up; the lines
// before the timings say by how much after one frame from the same start, for one sprite and
// for all of them.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "bench/bench_summary.h"
#include "bench/pixel_compare.h"
#include "platform/adapter.h"
#include "platform/ddraw.h"
#include "platform/headless/headless_backend.h"

namespace {

using bench::Format;
using bench::kFormats;
using bench::MakeSurface;
using bench::Surface;
using vorn::plat::PixelLayout;

constexpr int kSprites = 1000, kSize = 32, kFrames = 8, kWidth = 640, kHeight = 480;

[[noreturn]] void Fail(const char* what, const char* why) {
  std::fprintf(stderr, "%s: %s\n", what, why);
  std::exit(1);
}

// The sprite sheet: kFrames balls side by side, ARGB8888, straight alpha.
std::vector<Uint32> PaintSheet() {
  std::vector<Uint32> sheet(std::size_t(kFrames) * kSize * kSize);
  for (int f = 0; f < kFrames; ++f) {
    const double hue = f * 6.2831853 / kFrames;
    const double base[3] = {0.5 + 0.5 * std::cos(hue), 0.5 + 0.5 * std::cos(hue - 2.094),
                            0.5 + 0.5 * std::cos(hue + 2.094)};
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const double dx = x + 0.5 - kSize / 2.0, dy = y + 0.5 - kSize / 2.0;
        const double r = std::sqrt(dx * dx + dy * dy);
        // Core of radius 11 with a one-pixel antialiased rim, then a glow out to the corners' edge.
        const double cover = std::clamp(11.5 - r, 0.0, 1.0);
        const double glow = 0.45 * std::clamp((16.0 - r) / 5.0, 0.0, 1.0);
        const double alpha = cover + (1 - cover) * glow;
        const double light = cover > 0 ? std::clamp(0.35 + 0.65 * (1 - (dx + dy + 11) / 26), 0.2, 1.0) : 1.0;
        Uint32 rgb = 0;
        for (int c = 0; c < 3; ++c) rgb = rgb << 8 | Uint32(std::lround(255 * std::min(1.0, base[c] * light + 0.15)));
        sheet[std::size_t(y) * kSize * kFrames + f * kSize + x] = Uint32(std::lround(255 * alpha)) << 24 | rgb;
      }
  }
  return sheet;
}

// Where each sprite is, moving a few pixels a frame and bouncing off the buffer's edges.
struct Sprites {
  struct Sprite {
    int x, y, dx, dy, frame;
  };
  std::vector<Sprite> all;

  Sprites() {
    std::mt19937 rng(11);
    for (int i = 0; i < kSprites; ++i)
      all.push_back({int(rng() % (kWidth - kSize)), int(rng() % (kHeight - kSize)), int(rng() % 7) - 3,
                     int(rng() % 5) - 2, i % kFrames});
  }
  void Move() {
    for (Sprite& s : all) {
      if (s.x + s.dx < 0 || s.x + s.dx > kWidth - kSize) s.dx = -s.dx;
      if (s.y + s.dy < 0 || s.y + s.dy > kHeight - kSize) s.dy = -s.dy;
      s.x += s.dx;
      s.y += s.dy;
    }
  }
};

DDSURFACEDESC2 Desc() {
  DDSURFACEDESC2 d{};
  d.dwSize = kSizeDDSURFACEDESC2;
  return d;
}

// Copies rows of pixels of bpp bytes between two pitches.
void CopyRows(BYTE* dst, long dstPitch, const BYTE* src, long srcPitch, int rowBytes, int rows) {
  for (int y = 0; y < rows; ++y) std::copy_n(src + y * srcPitch, rowBytes, dst + y * dstPitch);
}

struct Scene {
  Format f;
  // Ours, on the adapter installed.
  vorn::plat::ComPtr<IDirectDraw7> dd;
  vorn::plat::ComPtr<IDirectDrawSurface7> sheet, back;
  Sprites ours;
  // SDL2's.
  Surface sdlSheet, sdlBack, start;
  Sprites theirs;

  explicit Scene(const Format& format) : f(format) {
    if (FAILED(DirectDrawCreateEx(nullptr, dd.PutVoid(), IID_IDirectDraw7, nullptr))) Fail("DirectDrawCreateEx", "");
    sheet = Make(kSize * kFrames, kSize, PixelLayout::ARGB8888);
    back = Make(kWidth, kHeight, f.layout);

    const std::vector<Uint32> pixels = PaintSheet();
    sdlSheet = MakeSurface(SDL_PIXELFORMAT_ARGB8888, kSize * kFrames, kSize);
    CopyRows(static_cast<BYTE*>(sdlSheet->pixels), sdlSheet->pitch, reinterpret_cast<const BYTE*>(pixels.data()),
             4L * kSize * kFrames, 4 * kSize * kFrames, kSize);
    SDL_SetSurfaceBlendMode(sdlSheet.get(), SDL_BLENDMODE_BLEND);
    Put(sheet.Get(), sdlSheet.get());

    // A gradient to blend onto, the same on both sides.
    start = MakeSurface(f.sdlFormat, kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
      SDL_Rect row{0, y, kWidth, 1};
      SDL_FillRect(start.get(), &row, SDL_MapRGB(start->format, Uint8(y * 255 / kHeight), 90, Uint8(255 - y / 2)));
    }
    sdlBack = MakeSurface(f.sdlFormat, kWidth, kHeight);
    Restart();
  }

  vorn::plat::ComPtr<IDirectDrawSurface7> Make(int w, int h, PixelLayout layout) {
    DDSURFACEDESC2 d = Desc();
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    d.dwWidth = DWORD(w);
    d.dwHeight = DWORD(h);
    d.ddpfPixelFormat = vorn::plat::PixelFormatOf(layout);
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    vorn::plat::ComPtr<IDirectDrawSurface7> s;
    if (FAILED(dd->CreateSurface(&d, s.Put(), nullptr))) Fail("CreateSurface", f.name);
    return s;
  }

  // Copies an SDL surface's pixels into a surface of ours of the same size and layout, or back.
  static void Put(IDirectDrawSurface7* s, SDL_Surface* from) { Transfer(s, from, true); }
  static void Get(IDirectDrawSurface7* s, SDL_Surface* to) { Transfer(s, to, false); }
  static void Transfer(IDirectDrawSurface7* s, SDL_Surface* sdl, bool in) {
    DDSURFACEDESC2 d = Desc();
    if (FAILED(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr))) Fail("Lock", "");
    auto* bits = static_cast<BYTE*>(d.lpSurface);
    auto* other = static_cast<BYTE*>(sdl->pixels);
    const int rowBytes = sdl->w * sdl->format->BytesPerPixel;
    if (in) CopyRows(bits, d.lPitch, other, sdl->pitch, rowBytes, sdl->h);
    else CopyRows(other, sdl->pitch, bits, d.lPitch, rowBytes, sdl->h);
    s->Unlock(nullptr);
  }

  // Both back buffers from the gradient, both sets of sprites at their first places.
  void Restart() {
    SDL_BlitSurface(start.get(), nullptr, sdlBack.get(), nullptr);
    Put(back.Get(), start.get());
    ours = theirs = Sprites();
  }

  // A frame of the first n sprites.
  void OursFrame(int n = kSprites) {
    ours.Move();
    for (const Sprites::Sprite& s : std::span(ours.all).first(std::size_t(n))) {
      RECT from{s.frame * kSize, 0, (s.frame + 1) * kSize, kSize}, to{s.x, s.y, s.x + kSize, s.y + kSize};
      back->Blt(&to, sheet.Get(), &from, DDBLT_WAIT | DDBLT_ALPHASRC, nullptr);
    }
  }
  void SdlFrame(int n = kSprites) {
    theirs.Move();
    for (const Sprites::Sprite& s : std::span(theirs.all).first(std::size_t(n))) {
      SDL_Rect from{s.frame * kSize, 0, kSize, kSize}, to{s.x, s.y, kSize, kSize};
      SDL_BlitSurface(sdlSheet.get(), &from, sdlBack.get(), &to);
    }
  }

  // After one frame of n sprites on each side from the same start: how many pixels differ, and
  // by how much at most in any 8-bit channel.
  void Compare(int n) {
    Restart();
    OursFrame(n);
    SdlFrame(n);
    Surface mine = MakeSurface(f.sdlFormat, kWidth, kHeight);
    Get(back.Get(), mine.get());
    long differing = 0;
    int worst = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const int bpp = mine->format->BytesPerPixel;
        const auto rgb = [&](const SDL_Surface* from, std::array<Uint8, 3>& c) {
          Uint32 v = 0;
          const BYTE* at = static_cast<const BYTE*>(from->pixels) + y * from->pitch + x * bpp;
          std::copy_n(at, bpp, reinterpret_cast<BYTE*>(&v));
          SDL_GetRGB(v, from->format, &c[0], &c[1], &c[2]);
        };
        std::array<Uint8, 3> c1, c2;
        rgb(mine.get(), c1);
        rgb(sdlBack.get(), c2);
        int most = 0;
        for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(c1[c] - c2[c]));
        differing += most > 0;
        worst = std::max(worst, most);
      }
    std::printf("%s, one frame of %d sprites from the same start: %ld pixels differ from SDL2's, by at most %d\n",
                f.name, n, differing, worst);
    Restart();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (SDL_Init(0) != 0) Fail("SDL_Init", SDL_GetError());
  const vorn::plat::ScopedAdapter adapter(std::make_shared<vorn::plat::VirtualAdapter>(
      vorn::plat::StandardAdapterConfig(), std::make_shared<vorn::plat::HeadlessBackend>()));
  std::vector<std::unique_ptr<Scene>> scenes;
  std::vector<bench::Comparison> comparisons;
  for (const Format& f : kFormats) {
    Scene& s = *scenes.emplace_back(std::make_unique<Scene>(f));
    for (int n : {1, kSprites}) s.Compare(n);
    const std::string op = "1000 blended 32x32 sprites/" + std::string(f.name);
    bench::Register(op + "/ours", [&s] { s.OursFrame(); });
    bench::Register(op + "/SDL2", [&s] { s.SdlFrame(); });
    comparisons.push_back({"1000 blended 32x32 sprites", f.name, "SDL2", 2.0});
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

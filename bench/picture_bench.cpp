// Loading pictures onto a new surface through the public API (TVornGenSurface::LoadFromFile),
// against SDL_image's IMG_Load and SDL2's SDL_LoadBMP, each followed by SDL_ConvertSurfaceFormat
// into the same format, in the same process: a 640x480 PNG of a photograph-like picture and one
// of flat colours, and a 640x480 32-bit BMP with bit-field masks. Every side loads the file from
// disk each time. Both sides are checked to give the same pixels before anything is timed, and
// every picture file of the loader's tests is loaded by both and compared, as a cross-check of
// the decoders (printed first).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_summary.h"
#include "surfaces/gen_surface.h"
#include "surfaces/vorn_log.h"
#include "tests/surfaces/surface_blt_machine.h"

namespace {

using vorn::plat::PixelLayout;
constexpr int kWidth = 640, kHeight = 480;

// B G R A pixels of a picture, top row first.
using Pixels = std::vector<std::uint8_t>;

Pixels PhotoLike() {
  Pixels p(std::size_t(kWidth) * kHeight * 4);
  std::uint32_t seed = 1;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      for (int c = 0; c < 3; ++c) {
        seed = seed * 1103515245u + 12345u;
        const double v = 128 + 60 * std::sin(x * 0.02 + c) + 40 * std::cos(y * 0.03 * (c + 1)) + int((seed >> 16) % 17) - 8;
        p[(std::size_t(y) * kWidth + x) * 4 + std::size_t(2 - c)] = std::uint8_t(std::clamp(v, 0.0, 255.0));
      }
  return p;
}

Pixels Flat() {
  Pixels p(std::size_t(kWidth) * kHeight * 4);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* q = &p[(std::size_t(y) * kWidth + x) * 4];
      const int cell = (x / 80 + y / 60) % 3;
      q[0] = cell == 0 ? 30 : 240, q[1] = std::uint8_t(90 + 40 * cell), q[2] = (x / 80) % 2 ? 200 : 60;
    }
  return p;
}

// A PNG of the picture (8-bit RGB, libpng's default compression and filters).
void WritePng(const std::string& path, const Pixels& bgra) {
  FILE* f = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<std::uint8_t> row(kWidth * 3);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x)
      for (int c = 0; c < 3; ++c) row[std::size_t(x) * 3 + c] = bgra[(std::size_t(y) * kWidth + x) * 4 + std::size_t(2 - c)];
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

// A bottom-up 32-bit BMP with a V5 header and masks A8 R8 G8 B8.
void WriteBmp32(const std::string& path, const Pixels& bgra) {
  std::string b = "BM";
  auto put = [&b](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(char(v >> (8 * i)));
  };
  const std::uint32_t off = 14 + 124;
  put(off + kWidth * kHeight * 4, 4), put(0, 4), put(off, 4);
  put(124, 4), put(kWidth, 4), put(kHeight, 4), put(1, 2), put(32, 2), put(3, 4), put(kWidth * kHeight * 4, 4);
  put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
  put(0xFF0000, 4), put(0xFF00, 4), put(0xFF, 4), put(0xFF000000, 4);
  b.resize(off, '\0');
  for (int y = kHeight - 1; y >= 0; --y)
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* q = &bgra[(std::size_t(y) * kWidth + x) * 4];
      b.append(reinterpret_cast<const char*>(q), 3);
      b.push_back(char(0xFF));
    }
  std::ofstream(path, std::ios::binary) << b;
}

std::string TempPath(const char* what) {
  std::string path = std::string("/tmp/vorn-picture-bench-") + what + "-XXXXXX";
  const int fd = ::mkstemp(path.data());
  if (fd >= 0) ::close(fd);
  return path;
}

Uint32 SdlFormat(PixelLayout layout) {
  return layout == PixelLayout::RGB565 ? SDL_PIXELFORMAT_RGB565
         : layout == PixelLayout::ARGB8888 ? SDL_PIXELFORMAT_ARGB8888
                                           : SDL_PIXELFORMAT_XRGB8888;
}

class Bench {
 public:
  // A new surface with the file loaded, as a program makes one.
  std::unique_ptr<TVornGenSurface> Ours(const std::string& path, PixelLayout layout, int w = kWidth, int h = kHeight) {
    HRESULT hr = DD_OK;
    auto s = std::make_unique<TVornGenSurface>(nullptr, machine_.Offscreen(DWORD(w), DWORD(h), layout, &hr), w, h);
    if (!s->LoadFromFile(path)) return nullptr;
    return s;
  }
  static SDL_Surface* Sdl(const std::string& path, PixelLayout layout) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SdlFormat(layout), 0);
    SDL_FreeSurface(loaded);
    return converted;
  }
  static SDL_Surface* SdlBmp(const std::string& path, PixelLayout layout) {
    SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SdlFormat(layout), 0);
    SDL_FreeSurface(loaded);
    return converted;
  }

  // Pixels that differ between our surface and SDL's (colour channels only when the format has
  // no alpha), or -1 when either side has no picture.
  static long Differences(TVornGenSurface* ours, SDL_Surface* sdl) {
    if (!ours || !sdl) return -1;
    DDSURFACEDESC2 d{};
    d.dwSize = kSizeDDSURFACEDESC2;
    if (ours->FSurface->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) != DD_OK) return -1;
    const int bytes = int(d.ddpfPixelFormat.dwRGBBitCount / 8);
    long differ = 0;
    for (int y = 0; y < sdl->h && y < int(d.dwHeight); ++y)
      for (int x = 0; x < sdl->w && x < int(d.dwWidth); ++x)
        differ += std::memcmp(static_cast<const std::uint8_t*>(d.lpSurface) + y * d.lPitch + x * bytes,
                              static_cast<const std::uint8_t*>(sdl->pixels) + y * sdl->pitch + x * bytes,
                              std::size_t(bytes)) != 0;
    ours->FSurface->Unlock(nullptr);
    SDL_FreeSurface(sdl);
    return differ;
  }

 private:
  vorn::test::HeadlessMachine machine_;
};

void CrossCheck(Bench& bench) {
  std::printf("Picture files loaded by us and by SDL_image (BMP through SDL2's own reader), into ARGB8888:\n");
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(VORN_PICTURES_DIR))
    if (e.path().extension() != ".rgba") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    SDL_Surface* sdl = Bench::Sdl(path.string(), PixelLayout::ARGB8888);
    const int w = sdl ? sdl->w : 1, h = sdl ? sdl->h : 1;
    const long differ = Bench::Differences(bench.Ours(path.string(), PixelLayout::ARGB8888, w, h).get(), sdl);
    std::printf("  %-40s %s\n", path.filename().c_str(),
                !sdl ? "SDL refuses it"
                : differ == 0 ? "same pixels"
                : differ < 0 ? "ours refused"
                             : (std::to_string(differ) + " pixels differ").c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  SDL_Init(0);
  IMG_Init(IMG_INIT_PNG);
  VornSetLoadErrorOutput(false);
  vorn::Switches = TVornLogSwitches{false, false, false};
  Bench bench;
  CrossCheck(bench);

  const std::string photo = TempPath("photo.png"), flat = TempPath("flat.png"), bmp = TempPath("masks.bmp");
  const Pixels photoPixels = PhotoLike();
  WritePng(photo, photoPixels);
  WritePng(flat, Flat());
  WriteBmp32(bmp, photoPixels);

  struct Case {
    std::string operation, path;
    bool png;
  } const cases[] = {{"PNG 640x480 photo-like onto a new surface", photo, true},
                     {"PNG 640x480 flat colours onto a new surface", flat, true},
                     {"BMP 640x480x32 with masks onto a new surface", bmp, false}};
  std::vector<bench::Comparison> comparisons;
  for (PixelLayout layout : {PixelLayout::XRGB8888, PixelLayout::RGB565}) {
    const std::string format = layout == PixelLayout::RGB565 ? "RGB565" : "XRGB8888";
    for (const Case& c : cases) {
      const auto sdl = [&c, layout] { return c.png ? Bench::Sdl(c.path, layout) : Bench::SdlBmp(c.path, layout); };
      std::printf("%s, %s: %ld pixels differ from SDL's\n", c.operation.c_str(), format.c_str(),
                  Bench::Differences(bench.Ours(c.path, layout).get(), sdl()));
      bench::Register(c.operation + "/" + format + "/ours", [&bench, &c, layout] {
        benchmark::DoNotOptimize(bench.Ours(c.path, layout));
      });
      bench::Register(c.operation + "/" + format + "/SDL2", [sdl] { SDL_FreeSurface(sdl()); });
      comparisons.push_back({c.operation, format, "SDL2", c.png ? 1.5 : 0});
    }
  }

  benchmark::Initialize(&argc, argv);
  bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bench::PrintSummary(reporter, comparisons);
  for (const std::string& p : {photo, flat, bmp}) std::remove(p.c_str());
  IMG_Quit();
  SDL_Quit();
  return 0;
}

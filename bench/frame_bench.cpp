// What a program pays through the library's public API against SDL2 drawing the same pixels in
// the same process, both sides writing the window picture they show (see scene.h): the game's
// frame standing still, with and without its status text, and each of its steps; the game's
// frame scrolling along a path with its text changing, run back to back and paced at 60 Hz;
// 1,000 moving keyed sprites with flip and clear; loading a 640x480 24-bit BMP; one blit call.
// Both sides are checked to show the same pixels before anything is timed, and again after.
// Ends with one summary line per figure: the speed-up over SDL2 and, for whole frames, our
// time against writing and copying the window's pixels once.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_summary.h"
#include "bench/scene.h"
#include "bench/sprite_scene.h"
#include "framework/application.h"
#include "framework/canvas.h"
#include "framework/streams.h"
#include "platform/gdi/detail/font_system.h"

namespace {

using bench::Comparison;
using bench::Register;
using bench::RegisterPaced;
using bench::Scene;
using bench::SpriteScene;

constexpr int kPacedFrames = 120;  // two seconds a benchmark
const std::string kFloor = "shown pixels";
const std::string kPacedFloor = "shown pixels paced";
const std::string kPaced = "scrolling frame with text paced at 60 Hz";

// The least a frame can cost: writing the window's pixels once (a clear) or copying them once
// (a present), with the plain library calls.
struct Floor {
  std::vector<BYTE> from, to;
  BYTE value = 0;
  explicit Floor(std::size_t bytes) : from(bytes, 1), to(bytes, 0) {}
  void Memset() { std::memset(to.data(), value++, to.size()); }
  void Memcpy() { std::memcpy(to.data(), from.data(), to.size()); }
};

// The font file our canvas's default font resolves to, so SDL_ttf draws with the same face.
std::string CanvasFontFile() {
  const TFont font;
  LOGFONTA lf{};
  lf.lfHeight = font.Height;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", font.Name.c_str());
  vorn::plat::gdi::FontMatch match;
  return vorn::plat::gdi::MatchFont(lf, match) ? match.file : std::string();
}

TMapGrid ReadMap(const std::string& path) {
  TFileStream file(path, fmOpenRead);
  return TMapGrid::Read(file);
}

// After the timed runs each side has drawn its own number of frames: from one step again, the
// windows must still agree, whatever the caches learnt meanwhile.
void ReportSameAfterTiming(Scene& s, SpriteScene& sprites) {
  s.oursStep = s.sdlStep = 1000;
  s.OursScroll();
  s.SdlScroll();
  const long scroll = s.DifferencesOutsideText();
  sprites.oursStep = sprites.sdlStep = 1000;
  sprites.OursFrame();
  sprites.SdlFrame();
  const long sprite = s.WindowDifferences({0, 0, 640, 480});
  std::printf("%s after the timed runs, same window pixels as SDL2: scrolling frame %s outside the text lines, "
              "sprites %s\n",
              s.f.name, scroll == 0 ? "yes" : "no", sprite == 0 ? "yes" : "no");
}

}  // namespace

int main(int argc, char** argv) {
  if (SDL_Init(0) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "SDL_Init/TTF_Init: %s\n", SDL_GetError());
    return 1;
  }
  const std::string fontFile = CanvasFontFile();
  TTF_Font* font = TTF_OpenFont(fontFile.c_str(), -TFont().Height);
  if (!font) {
    std::fprintf(stderr, "TTF_OpenFont(%s): %s\n", fontFile.c_str(), TTF_GetError());
    return 1;
  }
  Application.Initialize();
  const bench::Scratch bitmap;
  const std::string data = VORN_DATA_DIR;
  const TMapGrid map = ReadMap(data + "/map01.mpd");

  std::vector<std::unique_ptr<Scene>> scenes;
  std::vector<std::unique_ptr<SpriteScene>> spriteScenes;
  std::vector<std::unique_ptr<Floor>> floors;
  std::vector<Comparison> comparisons;
  for (const bench::Format& f : bench::kFormats) {
    Scene& s = *scenes.emplace_back(std::make_unique<Scene>(f, data + "/map01.bmp", bitmap, map, font));
    SpriteScene& sprites = *spriteScenes.emplace_back(std::make_unique<SpriteScene>(s, data + "/char01.bmp"));
    Floor& floor = *floors.emplace_back(std::make_unique<Floor>(640u * 480u * f.depth / 8));
    s.ReportSamePixels();
    sprites.ReportSamePixels();
    const std::string fmt = f.name;
    const auto both = [&](const std::string& op, auto ours, auto theirs, double goal, const std::string& withFloor) {
      Register(op + "/" + fmt + "/ours", ours);
      Register(op + "/" + fmt + "/SDL2", theirs);
      comparisons.push_back({op, fmt, "SDL2", goal, withFloor});
    };
    const auto step = [&](const std::string& op, void (Scene::*ours)() const, void (Scene::*theirs)() const) {
      both(op, [&s, ours] { (s.*ours)(); }, [&s, theirs] { (s.*theirs)(); }, 0, "");
    };
    both("whole frame with text", [&s] { s.OursFrame(s.fixed, true); }, [&s] { s.SdlFrame(s.fixed, true); }, 7, kFloor);
    both("whole frame without text", [&s] { s.OursFrame(s.fixed, false); }, [&s] { s.SdlFrame(s.fixed, false); }, 8,
         kFloor);
    both("scrolling frame with text", [&s] { s.OursScroll(); }, [&s] { s.SdlScroll(); }, 12, kFloor);
    both("1000 keyed 16x16 sprites + flip + clear", [&sprites] { sprites.OursFrame(); },
         [&sprites] { sprites.SdlFrame(); }, 3, kFloor);
    Register(kFloor + "/" + fmt + "/memset", [&floor] { floor.Memset(); });
    Register(kFloor + "/" + fmt + "/memcpy", [&floor] { floor.Memcpy(); });
    RegisterPaced(kPaced + "/" + fmt + "/ours", [&s] { s.OursScroll(); }, kPacedFrames);
    RegisterPaced(kPaced + "/" + fmt + "/SDL2", [&s] { s.SdlScroll(); }, kPacedFrames);
    RegisterPaced(kPacedFloor + "/" + fmt + "/memset", [&floor] { floor.Memset(); }, kPacedFrames);
    RegisterPaced(kPacedFloor + "/" + fmt + "/memcpy", [&floor] { floor.Memcpy(); }, kPacedFrames);
    comparisons.push_back({kPaced, fmt, "SDL2", 5, kPacedFloor});
    both("step: fill work surface", [&s] { s.OursFillWork(); }, [&s] { s.SdlFillWork(); }, 0, "");
    both("step: 25 keyed chips", [&s] { s.OursChips(s.fixed); }, [&s] { s.SdlChips(s.fixed); }, 0, "");
    step("step: keyed 2x stretch 64x64", &Scene::OursStretch, &Scene::SdlStretch);
    both("step: 5 status lines", [&s] { s.OursText(s.fixed); }, [&s] { s.SdlText(s.fixed); }, 0, "");
    step("step: keyed copy 320x240 onto back buffer", &Scene::OursCopy, &Scene::SdlCopy);
    step("step: flip", &Scene::OursFlip, &Scene::SdlFlip);
    step("step: clear", &Scene::OursClear, &Scene::SdlClear);
    both("BMP load 640x480x24 onto a new surface", [&s] { s.OursLoadNew(); }, [&s] { s.SdlLoadNew(); }, 4, "");
    step("BMP load 640x480x24 onto an existing surface", &Scene::OursLoadExisting, &Scene::SdlLoadExisting);
    both("BMP load 640x480x24 from memory", [&s] { s.OursLoadMemory(); }, [&s] { s.SdlLoadMemory(); }, 0, "");
    both("one keyed 1x1 blit call", [&s] { s.OursBlitCall(); }, [&s] { s.SdlBlitCall(); }, 1.5, "");
  }

  benchmark::Initialize(&argc, argv);
  bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (std::size_t i = 0; i < scenes.size(); ++i) ReportSameAfterTiming(*scenes[i], *spriteScenes[i]);
  bench::PrintSummary(reporter, comparisons);
  // The running game's share of a core at 60 frames a second, from the frame alone: the
  // window system's own cost of showing the picture is not in it.
  for (const bench::Format& f : bench::kFormats) {
    const double us = reporter.Time(kPaced + "/" + f.name + "/ours");
    if (us > 0)
      std::printf("frame CPU at 60 fps %s: ours %.2f us per paced scrolling frame, %.2f %% of one core (goal < 1 %%, "
                  "window system not included)\n",
                  f.name, us, us * 60 / 1e4);
  }
  spriteScenes.clear();
  scenes.clear();
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_Quit();
  return 0;
}

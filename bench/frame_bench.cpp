// What a program pays through the library's public API (TVorn, TVornSurface, TVornCanvas) on
// the headless backend, against SDL2 drawing the same pixels in the same process: the game's
// whole frame with and without its status text and each of its steps, loading a 640x480
// 24-bit BMP, and the cost of one blit call. Both sides are checked to draw the same pixels
// before anything is timed. Ends with one summary line per figure.
//
// The frame is the game's: fill the 320x240 work surface, 25 keyed 16x16 chips into it (the
// outer ones cut by its edges), its 64x64 view enlarged two times onto the back buffer, five
// status lines on the work surface, the work surface copied 1:1 onto the back buffer's
// lower-right quarter, then Flip and Clear. SDL2's side draws with SDL_FillRect,
// SDL_BlitSurface, SDL_BlitScaled and SDL_ttf, and presents by copying its back buffer into a
// window-sized surface, as SDL programs that draw in software do.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_summary.h"
#include "display/vorn.h"
#include "framework/application.h"
#include "framework/class_registry.h"
#include "framework/form.h"
#include "framework/window_api.h"
#include "platform/adapter.h"
#include "platform/gdi/font_system.h"
#include "platform/headless/headless_backend.h"
#include "surfaces/gen_surface.h"
#include "surfaces/vorn_canvas.h"

namespace {

using bench::Comparison;
using bench::Register;

constexpr DWORD kKeyed = DDBLT_WAIT | DDBLT_KEYSRC;
constexpr int kChips = 25;
constexpr const char* kStatus[5] = {"VpX=83", "VpY=5", "KeyFlag=E", "CpX=5", "TmCnt=7"};
constexpr int kStatusX[5] = {10, 60, 10, 10, 10};
constexpr int kStatusY[5] = {140, 140, 160, 180, 200};

// A form with a display on it, as a program's form description would declare it.
class TBenchForm : public TForm {
 public:
  using TForm::TForm;
  void Loaded() override;
  TVorn* Vorn1 = nullptr;
};

vorn::plat::HeadlessBackend* gBackend = nullptr;  // the backend of the form being made

const bool registered = [] {
  RegisterComponentClass<TBenchForm>("TBenchForm", "TForm")
      .Description(R"(object BenchForm: TBenchForm
  Left = 0
  Top = 0
  ClientWidth = 640
  ClientHeight = 480
  object Vorn1: TVorn
    DebugOption = []
    VsyncAtWindowed = False
  end
end
)",
                   "bench_form.dfm")
      .Field("Vorn1", &TBenchForm::Vorn1);
  return true;
}();

void TBenchForm::Loaded() {
  TForm::Loaded();
  // The headless backend learns the window's place from the program, as in the tests.
  POINT origin{0, 0};
  ClientToScreen(Handle(), &origin);
  gBackend->SetWindow(Handle(), Rect(origin.x, origin.y, origin.x + 640, origin.y + 480));
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface Check(SDL_Surface* s, const char* what) {
  if (!s) {
    std::fprintf(stderr, "%s: %s\n", what, SDL_GetError());
    std::exit(1);
  }
  return Surface(s);
}

// A 640x480 24-bit BMP of noisy content, written to a temporary file that the Scratch removes.
struct Scratch {
  std::string path;
  std::vector<BYTE> bytes;

  Scratch() {
    constexpr int w = 640, h = 480, row = w * 3;
    bytes.assign(54 + std::size_t(row) * h, 0);
    const auto put32 = [&](std::size_t at, DWORD v) { std::memcpy(&bytes[at], &v, 4); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, DWORD(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    bytes[26] = 1;
    bytes[28] = 24;
    std::mt19937 rng(7);
    for (std::size_t i = 54; i < bytes.size(); ++i) bytes[i] = BYTE(rng());
    char name[] = "/tmp/vorn-frame-bench-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) {
      std::perror("temporary bitmap");
      std::exit(1);
    }
    close(fd);
    path = name;
  }
  ~Scratch() { std::remove(path.c_str()); }
};

// The 32 bits of a pixel that its format defines: SDL may leave other bytes of a 32-bit pixel
// at anything.
DWORD Meaningful(const SDL_PixelFormat* f, DWORD v) { return v & (f->Rmask | f->Gmask | f->Bmask | f->Amask); }

// Pixels of a locked region that differ from an SDL surface's: (pitch, pixels) of ours.
long CountDifferences(const BYTE* ours, LONG pitch, const SDL_Surface* theirs, int w, int h) {
  const int bpp = theirs->format->BytesPerPixel;
  long differing = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      DWORD a = 0, b = 0;
      std::memcpy(&a, ours + std::ptrdiff_t(y) * pitch + x * bpp, std::size_t(bpp));
      std::memcpy(&b, static_cast<const BYTE*>(theirs->pixels) + std::ptrdiff_t(y) * theirs->pitch + x * bpp,
                  std::size_t(bpp));
      differing += Meaningful(theirs->format, a) != Meaningful(theirs->format, b);
    }
  return differing;
}

long CountDifferences(TVornGenSurface& ours, const SDL_Surface* theirs, const RECT& area) {
  DDSURFACEDESC2 desc{};
  desc.dwSize = kSizeDDSURFACEDESC2;
  RECT r = area;
  if (ours.FSurface->Lock(&r, &desc, DDLOCK_WAIT, nullptr) != DD_OK) return -1;
  const long n = CountDifferences(static_cast<const BYTE*>(desc.lpSurface), desc.lPitch, theirs, area.Width(),
                                  area.Height());
  ours.FSurface->Unlock(&r);
  return n;
}

struct Format {
  const char* name;
  DWORD depth;
  Uint32 sdlFormat;
};
constexpr Format kFormats[] = {{"XRGB8888", 32, SDL_PIXELFORMAT_XRGB8888}, {"RGB565", 16, SDL_PIXELFORMAT_RGB565}};

// One format's display, surfaces and scene on both sides.
struct Scene {
  Format f;
  std::string chipsFile;
  const Scratch& bitmap;

  // Ours.
  std::shared_ptr<vorn::plat::HeadlessBackend> backend = std::make_shared<vorn::plat::HeadlessBackend>();
  std::shared_ptr<vorn::plat::VirtualAdapter> adapter;
  TBenchForm* form = nullptr;
  std::unique_ptr<TVornSurface> chips, work, loaded;
  TMemoryStream memory;
  DDBLTFX fx{};

  // SDL2's.
  TTF_Font* font;
  Surface sdlChips, sdlWork, sdlBack, sdlWindow, sdlLoaded;
  Uint32 sdlBackColour = 0;
  std::array<SDL_Rect, kChips> chipSrc{}, chipDst{};

  Scene(const Format& format, const std::string& chipsPath, const Scratch& bmp, TTF_Font* ttf)
      : f(format), chipsFile(chipsPath), bitmap(bmp), font(ttf) {
    vorn::plat::AdapterConfig config = vorn::plat::StandardAdapterConfig();
    config.desktop = {1280, 1024, f.depth, 60};
    adapter = std::make_shared<vorn::plat::VirtualAdapter>(std::move(config), backend);
    vorn::plat::InstallAdapter(adapter);
    gBackend = backend.get();
    Application.CreateForm(form);
    TVorn& vorn = *form->Vorn1;
    chips = std::make_unique<TVornSurface>(&vorn, 80, 16, 0);
    chips->LoadFromFile(chipsFile);
    chips->SetColorKey(chips->ReadPixel(0, 0));
    work = std::make_unique<TVornSurface>(&vorn, 320, 240, 0);
    work->SetColorKey(chips->ReadPixel(0, 0));
    loaded = std::make_unique<TVornSurface>(&vorn, 640, 480, 0);
    vorn.BackColor = chips->ReadPixel(0, 0);
    memory.LoadFromFile(bitmap.path);
    fx.dwSize = kSizeDDBLTFX;

    const auto make = [&](int w, int h) {
      return Check(SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BITSPERPIXEL(f.sdlFormat), f.sdlFormat), "surface");
    };
    Surface raw = Check(SDL_LoadBMP(chipsFile.c_str()), "SDL_LoadBMP");
    sdlChips = Check(SDL_ConvertSurfaceFormat(raw.get(), f.sdlFormat, 0), "SDL_ConvertSurfaceFormat");
    const DWORD key = chips->ReadPixel(0, 0);
    SDL_SetColorKey(sdlChips.get(), SDL_TRUE, key);
    sdlWork = make(320, 240);
    SDL_SetColorKey(sdlWork.get(), SDL_TRUE, key);
    sdlBack = make(640, 480);
    sdlWindow = make(640, 480);
    sdlLoaded = make(640, 480);
    sdlBackColour = key;
    for (int i = 0; i < kChips; ++i) {
      const int c = (i * 3 + i / 5) % 5, col = i % 5, row = i / 5;
      chipSrc[i] = {16 * c, 0, 16, 16};
      chipDst[i] = {16 * col - 3, 16 * row - 5, 16, 16};  // the view scrolled by (3, 5)
    }
  }
  ~Scene() {
    chips.reset();
    work.reset();
    loaded.reset();
    if (form) form->Free();
  }
  TVorn& Vorn() const { return *form->Vorn1; }

  // --- Ours, step by step, as the game calls the library.
  void OursFillWork() const { work->FillRect(Rect(0, 0, 320, 240), work->ColorMatch(clBlack)); }
  void OursChips() const {
    for (int i = 0; i < kChips; ++i) {
      const SDL_Rect& s = chipSrc[i];
      const SDL_Rect& d = chipDst[i];
      work->Blt(chips.get(), Rect(d.x, d.y, d.x + d.w, d.y + d.h), Rect(s.x, s.y, s.x + s.w, s.y + s.h), kKeyed,
                const_cast<DDBLTFX*>(&fx));
    }
  }
  void OursStretch() const {
    work->BltToBackBuffer(Rect(0, 0, 128, 128), Rect(0, 0, 64, 64), kKeyed, const_cast<DDBLTFX*>(&fx));
  }
  void OursText() const {
    TVornCanvas canvas(work.get());
    if (!canvas.Usable) return;
    canvas.MoveTo(0, 0);
    for (int i = 0; i < 5; ++i) canvas.TextOut(kStatusX[i], kStatusY[i], kStatus[i]);
  }
  void OursCopy() const {
    work->BltToBackBuffer(Rect(320, 240, 640, 480), Rect(0, 0, 320, 240), kKeyed, const_cast<DDBLTFX*>(&fx));
  }
  void OursFlip() const { Vorn().Flip(); }
  void OursClear() const { Vorn().Clear(); }
  void OursFrame(bool text) const {
    OursFillWork();
    OursChips();
    OursStretch();
    if (text) OursText();
    OursCopy();
    OursFlip();
    OursClear();
  }
  void OursBlitCall() const {
    work->Blt(chips.get(), Rect(5, 5, 6, 6), Rect(20, 4, 21, 5), kKeyed, const_cast<DDBLTFX*>(&fx));
  }
  void OursLoadNew() const {
    TVornSurface s(&Vorn(), 640, 480, 0);
    s.LoadFromFile(bitmap.path);
  }
  void OursLoadExisting() const { loaded->LoadFromFile(bitmap.path); }
  void OursLoadMemory() {
    memory.SetPosition(0);
    loaded->LoadFromStream(memory);
  }

  // --- SDL2's, the same steps.
  void SdlFillWork() const { SDL_FillRect(sdlWork.get(), nullptr, SDL_MapRGB(sdlWork->format, 0, 0, 0)); }
  void SdlChips() const {
    for (int i = 0; i < kChips; ++i) {
      SDL_Rect d = chipDst[i];
      SDL_BlitSurface(sdlChips.get(), &chipSrc[i], sdlWork.get(), &d);
    }
  }
  void SdlStretch() const {
    SDL_Rect s{0, 0, 64, 64}, d{0, 0, 128, 128};
    SDL_BlitScaled(sdlWork.get(), &s, sdlBack.get(), &d);
  }
  // Opaque cells of black text on white, as the canvas's default font and brush draw them.
  void SdlText() const {
    for (int i = 0; i < 5; ++i) {
      Surface line(TTF_RenderUTF8_Solid(font, kStatus[i], SDL_Color{0, 0, 0, 255}));
      if (!line) continue;
      SDL_Rect cell{kStatusX[i], kStatusY[i], line->w, line->h};
      SDL_FillRect(sdlWork.get(), &cell, SDL_MapRGB(sdlWork->format, 255, 255, 255));
      SDL_BlitSurface(line.get(), nullptr, sdlWork.get(), &cell);
    }
  }
  void SdlCopy() const {
    SDL_Rect d{320, 240, 320, 240};
    SDL_BlitSurface(sdlWork.get(), nullptr, sdlBack.get(), &d);
  }
  void SdlFlip() const { SDL_BlitSurface(sdlBack.get(), nullptr, sdlWindow.get(), nullptr); }
  void SdlClear() const { SDL_FillRect(sdlBack.get(), nullptr, sdlBackColour); }
  void SdlFrame(bool text) const {
    SdlFillWork();
    SdlChips();
    SdlStretch();
    if (text) SdlText();
    SdlCopy();
    SdlFlip();
    SdlClear();
  }
  void SdlBlitCall() const {
    SDL_Rect s{20, 4, 1, 1}, d{5, 5, 1, 1};
    SDL_BlitSurface(sdlChips.get(), &s, sdlWork.get(), &d);
  }
  void SdlLoadNew() const {
    Surface raw(SDL_LoadBMP(bitmap.path.c_str()));
    Surface converted(SDL_ConvertSurfaceFormat(raw.get(), f.sdlFormat, 0));
  }
  void SdlLoadExisting() const {
    Surface raw(SDL_LoadBMP(bitmap.path.c_str()));
    SDL_BlitSurface(raw.get(), nullptr, sdlLoaded.get(), nullptr);
  }
  void SdlLoadMemory() const {
    Surface raw(SDL_LoadBMP_RW(SDL_RWFromConstMem(bitmap.bytes.data(), int(bitmap.bytes.size())), 1));
    SDL_BlitSurface(raw.get(), nullptr, sdlLoaded.get(), nullptr);
  }

  // What the window shows on our side: the primary's pixels under the client area.
  long ScreenDifferences(const RECT& area) const {
    POINT origin{0, 0};
    ClientToScreen(form->Handle(), &origin);
    const RECT onDesktop{origin.x + area.Left, origin.y + area.Top, origin.x + area.Right, origin.y + area.Bottom};
    DDSURFACEDESC2 desc{};
    desc.dwSize = kSizeDDSURFACEDESC2;
    RECT r = onDesktop;
    IDirectDrawSurface7* primary = Vorn().Primary->FSurface.Get();
    if (primary->Lock(&r, &desc, DDLOCK_WAIT, nullptr) != DD_OK) return -1;
    const int bpp = sdlWindow->format->BytesPerPixel;
    Surface part = Check(SDL_CreateRGBSurfaceWithFormat(0, area.Width(), area.Height(), SDL_BITSPERPIXEL(f.sdlFormat),
                                                        f.sdlFormat),
                         "surface");
    for (int y = 0; y < area.Height(); ++y)
      std::memcpy(static_cast<BYTE*>(part->pixels) + std::ptrdiff_t(y) * part->pitch,
                  static_cast<const BYTE*>(sdlWindow->pixels) + std::ptrdiff_t(area.Top + y) * sdlWindow->pitch +
                      area.Left * bpp,
                  std::size_t(area.Width()) * bpp);
    const long n = CountDifferences(static_cast<const BYTE*>(desc.lpSurface), desc.lPitch, part.get(), area.Width(),
                                    area.Height());
    primary->Unlock(&r);
    return n;
  }

  // Both sides draw the same frames and load the same pixels. The status text is drawn by two
  // different renderers, so the text frame is compared outside the lines' band exactly and
  // inside it only counted.
  void ReportSamePixels() {
    const auto yes = [](long n) { return n == 0 ? "yes" : n < 0 ? "not checked" : "no"; };
    OursFrame(false);
    SdlFrame(false);
    const long frame = ScreenDifferences({0, 0, 640, 480});
    OursFrame(true);
    SdlFrame(true);
    const RECT band{320, 240 + 140, 640, 240 + 220};
    const long above = ScreenDifferences({0, 0, 640, band.Top});
    const long below = ScreenDifferences({0, band.Bottom, 640, 480});
    const long left = ScreenDifferences({0, band.Top, band.Left, band.Bottom});
    const long textBand = ScreenDifferences(band);
    OursLoadExisting();
    SdlLoadExisting();
    const long file = CountDifferences(*loaded, sdlLoaded.get(), {0, 0, 640, 480});
    // A new surface is loaded on another path: its memory is never zeroed first.
    TVornSurface fresh(&Vorn(), 640, 480, 0);
    fresh.LoadFromFile(bitmap.path);
    const Surface raw(SDL_LoadBMP(bitmap.path.c_str()));
    const Surface converted(SDL_ConvertSurfaceFormat(raw.get(), f.sdlFormat, 0));
    const long onNew = converted ? CountDifferences(fresh, converted.get(), {0, 0, 640, 480}) : -1;
    std::printf(
        "%s, same pixels as SDL2: frame %s; frame with text %s outside the text lines (%ld of %ld pixels differ in "
        "their band); BMP load %s, onto a new surface %s\n",
        f.name, yes(frame), yes(above + below + left), textBand, long(band.Width()) * band.Height(), yes(file),
        yes(onNew));
  }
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
  const Scratch bitmap;
  const std::string chipsFile = std::string(VORN_DATA_DIR) + "/map01.bmp";

  std::vector<std::unique_ptr<Scene>> scenes;
  std::vector<Comparison> comparisons;
  for (const Format& f : kFormats) {
    Scene& s = *scenes.emplace_back(std::make_unique<Scene>(f, chipsFile, bitmap, font));
    s.ReportSamePixels();
    const std::string fmt = f.name;
    const auto both = [&](const std::string& op, auto ours, auto theirs, double goal) {
      Register(op + "/" + fmt + "/ours", [&s, ours] { (s.*ours)(); });
      Register(op + "/" + fmt + "/SDL2", [&s, theirs] { (s.*theirs)(); });
      comparisons.push_back({op, fmt, "SDL2", goal});
    };
    Register("whole frame with text/" + fmt + "/ours", [&s] { s.OursFrame(true); });
    Register("whole frame with text/" + fmt + "/SDL2", [&s] { s.SdlFrame(true); });
    Register("whole frame without text/" + fmt + "/ours", [&s] { s.OursFrame(false); });
    Register("whole frame without text/" + fmt + "/SDL2", [&s] { s.SdlFrame(false); });
    comparisons.push_back({"whole frame with text", fmt, "SDL2", 7});
    comparisons.push_back({"whole frame without text", fmt, "SDL2", 8});
    both("step: fill work surface", &Scene::OursFillWork, &Scene::SdlFillWork, 0);
    both("step: 25 keyed chips", &Scene::OursChips, &Scene::SdlChips, 0);
    both("step: keyed 2x stretch 64x64", &Scene::OursStretch, &Scene::SdlStretch, 0);
    both("step: 5 status lines", &Scene::OursText, &Scene::SdlText, 0);
    both("step: keyed copy 320x240 onto back buffer", &Scene::OursCopy, &Scene::SdlCopy, 0);
    both("step: flip", &Scene::OursFlip, &Scene::SdlFlip, 0);
    both("step: clear", &Scene::OursClear, &Scene::SdlClear, 0);
    both("BMP load 640x480x24 onto a new surface", &Scene::OursLoadNew, &Scene::SdlLoadNew, 4);
    both("BMP load 640x480x24 onto an existing surface", &Scene::OursLoadExisting, &Scene::SdlLoadExisting, 0);
    both("BMP load 640x480x24 from memory", &Scene::OursLoadMemory, &Scene::SdlLoadMemory, 0);
    both("one keyed 1x1 blit call", &Scene::OursBlitCall, &Scene::SdlBlitCall, 1.5);
  }

  benchmark::Initialize(&argc, argv);
  bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  bench::PrintSummary(reporter, comparisons);
  // The running game's share of a core at 60 frames a second, from the frame alone: the
  // window system's own cost of showing the picture is not in it.
  for (const Format& f : kFormats) {
    const double us = reporter.Time(std::string("whole frame with text/") + f.name + "/ours");
    if (us > 0)
      std::printf("frame CPU at 60 fps %s: ours %.2f us per frame, %.2f %% of one core (goal < 1 %%, window system "
                  "not included)\n",
                  f.name, us, us * 60 / 1e4);
  }
  scenes.clear();
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_Quit();
  return 0;
}

/*
 * Draws the same frames through the library and through SDL2 and checks that the two window
 * pictures match. The Scene constructor installs a virtual adapter over a WindowBackend, creates a
 * form whose description holds the TVorn, and makes two parallel sets of surfaces in one pixel
 * format with one colour key. A frame plan then takes either side through matching steps: chips
 * and text go to the work surface, that goes to the back buffer, and the back buffer goes to the
 * window. Comparisons read whatever the windows hold at that moment, so both sides must have drawn
 * the same step first.
 */
#include "bench/scene.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "framework/application.h"
#include "framework/class_registry.h"
#include "framework/form.h"
#include "framework/window_api.h"
#include "surfaces/vorn_canvas.h"

namespace bench {

// A form with a display on it, as a program's form description would declare it.
class TBenchForm : public TForm {
 public:
  using TForm::TForm;
  void Loaded() override;
  TVorn* Vorn1 = nullptr;
};

namespace {

// Loaded takes no arguments, so the Scene constructor hands its backend over here; it must be set
// before CreateForm. The pointer owns nothing.
WindowBackend* gBackend = nullptr;  // the backend of the form being made

// The initializer runs for its side effect: the class and its form description are registered
// during static initialization, before a Scene asks for the form.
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

}  // namespace

void TBenchForm::Loaded() {
  TForm::Loaded();
  // The backend learns the window's place from the program, as the headless one does in tests.
  POINT origin{0, 0};
  ClientToScreen(Handle(), &origin);
  gBackend->SetWindow(Handle(), Rect(origin.x, origin.y, origin.x + 640, origin.y + 480));
}

// Builds the BMP by hand: 14 + 40 header bytes, then 480 rows of 640 * 3 = 1920 bytes. 1920 is a
// multiple of 4, so the rows need no padding, and the file is 921654 bytes long. Header fields not
// set below stay 0 from assign, which also means no compression.
Scratch::Scratch() {
  constexpr int w = 640, h = 480, row = w * 3;
  bytes.assign(54 + std::size_t(row) * h, 0);
  const auto put32 = [&](std::size_t at, DWORD v) { std::memcpy(&bytes[at], &v, 4); };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(2, DWORD(bytes.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  // A positive height means the rows are stored bottom-up.
  put32(22, h);
  bytes[26] = 1;
  bytes[28] = 24;
  // The fixed seed gives the same noise on every run, so timings and comparisons work on the same
  // picture.
  std::mt19937 rng(7);
  for (std::size_t i = 54; i < bytes.size(); ++i) bytes[i] = BYTE(rng());
  // mkstemp writes the final name over the X's, so this must be a writable array.
  char name[] = "/tmp/vorn-frame-bench-XXXXXX";
  const int fd = mkstemp(name);
  // A short write counts as a failure too, since a truncated bitmap would spoil every load.
  if (fd < 0 || write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) {
    std::perror("temporary bitmap");
    std::exit(1);
  }
  close(fd);
  path = name;
}

Scratch::~Scratch() { std::remove(path.c_str()); }

Scene::Scene(const Format& format, const std::string& chipsFile, const Scratch& bmp, const TMapGrid& grid,
             TTF_Font* ttf)
    : f(format),
      bitmap(bmp),
      map(grid),
      backend(std::make_shared<WindowBackend>(format.layout, 640, 480)),
      font(ttf) {
  vorn::plat::AdapterConfig config = vorn::plat::StandardAdapterConfig();
  config.desktop = {1280, 1024, f.depth, 60};
  adapter = std::make_shared<vorn::plat::VirtualAdapter>(std::move(config), backend);
  vorn::plat::InstallAdapter(adapter);
  // Must precede CreateForm, because TBenchForm::Loaded uses it to place the window.
  gBackend = backend.get();
  Application.CreateForm(form);
  TVorn& vorn = Vorn();
  chips = std::make_unique<TVornSurface>(&vorn, 80, 16, 0);
  chips->LoadFromFile(chipsFile);
  // The sheet's top-left pixel, in the surface's own format, is the transparent colour. The same
  // raw value serves SDL below because both sides use the same pixel layout, and it is also the
  // back buffers' clear colour.
  const DWORD key = chips->ReadPixel(0, 0);
  chips->SetColorKey(key);
  work = std::make_unique<TVornSurface>(&vorn, 320, 240, 0);
  work->SetColorKey(key);
  loaded = std::make_unique<TVornSurface>(&vorn, 640, 480, 0);
  vorn.BackColor = key;
  memory.LoadFromFile(bitmap.path);
  fx.dwSize = kSizeDDBLTFX;

  Surface raw = Check(SDL_LoadBMP(chipsFile.c_str()), "SDL_LoadBMP");
  sdlChips = Check(SDL_ConvertSurfaceFormat(raw.get(), f.sdlFormat, 0), "SDL_ConvertSurfaceFormat");
  SDL_SetColorKey(sdlChips.get(), SDL_TRUE, key);
  sdlWork = MakeSdl(320, 240);
  SDL_SetColorKey(sdlWork.get(), SDL_TRUE, key);
  sdlBack = MakeSdl(640, 480);
  sdlWindow = MakeSdl(640, 480);
  sdlLoaded = MakeSdl(640, 480);
  sdlBackColour = key;
}

// The surfaces were made on the form's TVorn, so they go before the form is freed; left to the
// members' own destruction they would outlive it.
Scene::~Scene() {
  chips.reset();
  work.reset();
  loaded.reset();
  if (form) form->Free();
}

TVorn& Scene::Vorn() const { return *form->Vorn1; }

Surface Scene::MakeSdl(int w, int h) const { return MakeSurface(f.sdlFormat, w, h); }

// --- Ours.

void Scene::OursFillWork() const { work->FillRect(Rect(0, 0, 320, 240), work->ColorMatch(clBlack)); }

// Destinations can start off the surface: in the fixed plan the first chip covers x -3 to 13 and
// is cut by the edge. The last column covers 61 to 77, and there the 64-pixel source of
// OursStretch does the cutting.
void Scene::OursChips(const FramePlan& plan) const {
  for (int i = 0; i < FramePlan::kChips; ++i)
    work->Blt(chips.get(), plan.chipDst[std::size_t(i)], plan.chipSrc[std::size_t(i)], kKeyed,
              const_cast<DDBLTFX*>(&fx));
}

void Scene::OursStretch() const {
  work->BltToBackBuffer(Rect(0, 0, 128, 128), Rect(0, 0, 64, 64), kKeyed, const_cast<DDBLTFX*>(&fx));
}

// The canvas lives only inside this method, so it is gone before OursCopy blits from the same
// surface.
void Scene::OursText(const FramePlan& plan) const {
  TVornCanvas canvas(work.get());
  if (!canvas.Usable) return;
  canvas.MoveTo(0, 0);
  for (int i = 0; i < FramePlan::kLines; ++i)
    canvas.TextOut(FramePlan::kLineX[std::size_t(i)], FramePlan::kLineY[std::size_t(i)],
                   plan.status[std::size_t(i)].data());
}

// The offset of 240 puts the first status line, at y 140 on the work surface, at y 380 in the
// window, where kTextBand begins.
void Scene::OursCopy() const {
  work->BltToBackBuffer(Rect(320, 240, 640, 480), Rect(0, 0, 320, 240), kKeyed, const_cast<DDBLTFX*>(&fx));
}

void Scene::OursFlip() const { Vorn().Flip(); }
void Scene::OursClear() const { Vorn().Clear(); }

// The text waits until after the stretch but must precede the copy, which carries it to the back
// buffer. Clear follows Flip, so it prepares the next frame and leaves the shown one alone.
void Scene::OursFrame(const FramePlan& plan, bool text) const {
  OursFillWork();
  OursChips(plan);
  OursStretch();
  if (text) OursText(plan);
  OursCopy();
  OursFlip();
  OursClear();
}

// The plan uses the step before it is advanced, so the first frame drawn is the one oursStep was
// set to.
void Scene::OursScroll() {
  ScrollPlan(map, oursStep++, oursPlan);
  OursFrame(oursPlan, true);
}

void Scene::OursBlitCall() const {
  work->Blt(chips.get(), Rect(5, 5, 6, 6), Rect(20, 4, 21, 5), kKeyed, const_cast<DDBLTFX*>(&fx));
}

void Scene::OursLoadNew() const {
  TVornSurface s(&Vorn(), 640, 480, 0);
  s.LoadFromFile(bitmap.path);
}

void Scene::OursLoadExisting() const { loaded->LoadFromFile(bitmap.path); }

void Scene::OursLoadMemory() {
  // Each load must start at the BMP's first byte, wherever the previous one left the stream.
  memory.SetPosition(0);
  loaded->LoadFromStream(memory);
}

// --- SDL2's.

void Scene::SdlFillWork() const { SDL_FillRect(sdlWork.get(), nullptr, SDL_MapRGB(sdlWork->format, 0, 0, 0)); }

namespace {
// SDL wants a size where RECT has a far corner: {-3, -5, 13, 11} becomes {-3, -5, 16, 16}.
SDL_Rect ToSdl(const RECT& r) { return {r.Left, r.Top, r.Width(), r.Height()}; }
}  // namespace

void Scene::SdlChips(const FramePlan& plan) const {
  for (int i = 0; i < FramePlan::kChips; ++i) {
    const SDL_Rect s = ToSdl(plan.chipSrc[std::size_t(i)]);
    // Not const, and made anew for each chip: SDL_BlitSurface writes the clipped rectangle back
    // into it.
    SDL_Rect d = ToSdl(plan.chipDst[std::size_t(i)]);
    SDL_BlitSurface(sdlChips.get(), &s, sdlWork.get(), &d);
  }
}

void Scene::SdlStretch() const {
  SDL_Rect s{0, 0, 64, 64}, d{0, 0, 128, 128};
  SDL_BlitScaled(sdlWork.get(), &s, sdlBack.get(), &d);
}

// Opaque cells of black text on white, as the canvas's default font and brush draw them.
void Scene::SdlText(const FramePlan& plan) const {
  for (int i = 0; i < FramePlan::kLines; ++i) {
    Surface line(TTF_RenderUTF8_Solid(font, plan.status[std::size_t(i)].data(), SDL_Color{0, 0, 0, 255}));
    if (!line) continue;
    SDL_Rect cell{FramePlan::kLineX[std::size_t(i)], FramePlan::kLineY[std::size_t(i)], line->w, line->h};
    // Solid rendering leaves the glyphs' background transparent, so the white cell has to be
    // filled before the blit.
    SDL_FillRect(sdlWork.get(), &cell, SDL_MapRGB(sdlWork->format, 255, 255, 255));
    SDL_BlitSurface(line.get(), nullptr, sdlWork.get(), &cell);
  }
}

void Scene::SdlCopy() const {
  SDL_Rect d{320, 240, 320, 240};
  SDL_BlitSurface(sdlWork.get(), nullptr, sdlBack.get(), &d);
}

// sdlBack has no colour key, so every pixel is copied, including those still in the clear colour.
void Scene::SdlFlip() const { SDL_BlitSurface(sdlBack.get(), nullptr, sdlWindow.get(), nullptr); }
void Scene::SdlClear() const { SDL_FillRect(sdlBack.get(), nullptr, sdlBackColour); }

void Scene::SdlFrame(const FramePlan& plan, bool text) const {
  SdlFillWork();
  SdlChips(plan);
  SdlStretch();
  if (text) SdlText(plan);
  SdlCopy();
  SdlFlip();
  SdlClear();
}

void Scene::SdlScroll() {
  ScrollPlan(map, sdlStep++, sdlPlan);
  SdlFrame(sdlPlan, true);
}

void Scene::SdlBlitCall() const {
  SDL_Rect s{20, 4, 1, 1}, d{5, 5, 1, 1};
  SDL_BlitSurface(sdlChips.get(), &s, sdlWork.get(), &d);
}

// Both surfaces are freed on return, so a call includes their release as well as the load and
// conversion.
void Scene::SdlLoadNew() const {
  Surface raw(SDL_LoadBMP(bitmap.path.c_str()));
  Surface converted(SDL_ConvertSurfaceFormat(raw.get(), f.sdlFormat, 0));
}

void Scene::SdlLoadExisting() const {
  Surface raw(SDL_LoadBMP(bitmap.path.c_str()));
  SDL_BlitSurface(raw.get(), nullptr, sdlLoaded.get(), nullptr);
}

void Scene::SdlLoadMemory() const {
  // The final 1 makes SDL close the memory stream itself; the bytes stay owned by the Scratch.
  Surface raw(SDL_LoadBMP_RW(SDL_RWFromConstMem(bitmap.bytes.data(), int(bitmap.bytes.size())), 1));
  SDL_BlitSurface(raw.get(), nullptr, sdlLoaded.get(), nullptr);
}

// --- Both.

long Scene::WindowDifferences(const RECT& area) const {
  return CountDifferences(backend->Picture(), sdlWindow.get(), area);
}

// Three rectangles are enough, above, below and to the left, because the band reaches the window's
// right edge at 640.
long Scene::DifferencesOutsideText() const {
  const RECT& b = kTextBand;
  return WindowDifferences({0, 0, 640, b.Top}) + WindowDifferences({0, b.Bottom, 640, 480}) +
         WindowDifferences({0, b.Top, b.Left, b.Bottom});
}

void Scene::ReportSamePixels() {
  // A negative count means that a surface could not be locked or converted, so nothing was
  // compared.
  const auto yes = [](long n) { return n == 0 ? "yes" : n < 0 ? "not checked" : "no"; };
  OursFrame(fixed, false);
  SdlFrame(fixed, false);
  const long frame = WindowDifferences({0, 0, 640, 480});
  OursFrame(fixed, true);
  SdlFrame(fixed, true);
  const long text = DifferencesOutsideText();
  const long textBand = WindowDifferences(kTextBand);
  // Scrolling frames from the start and round the path's first corner, each compared as it is
  // shown; the frames must also change, or the benchmark would time one frame repeated.
  long scroll = 0, scrollBand = 0, changed = 0, frames = 0;
  // The second run covers steps 390 to 409; the first leg has 400 frames, so the view turns
  // halfway through.
  for (const long start : {0L, 390L}) {
    oursStep = sdlStep = start;
    for (int i = 0; i < 20; ++i, ++frames) {
      // Taken before either side draws, so that CountChanged compares this frame with the one
      // shown before it.
      const std::vector<BYTE> before = Snapshot(sdlWindow.get());
      OursScroll();
      SdlScroll();
      scroll += DifferencesOutsideText();
      scrollBand = std::max(scrollBand, WindowDifferences(kTextBand));
      changed += CountChanged(sdlWindow.get(), before);
    }
  }
  OursLoadExisting();
  SdlLoadExisting();
  DDSURFACEDESC2 desc{};
  desc.dwSize = kSizeDDSURFACEDESC2;
  RECT whole{0, 0, 640, 480};
  const auto locked = [&](TVornGenSurface& s, const SDL_Surface* theirs) {
    if (s.FSurface->Lock(&whole, &desc, DDLOCK_WAIT, nullptr) != DD_OK) return -1L;
    // Locking the whole surface makes lpSurface the area's first pixel, as CountDifferences
    // expects.
    const long n = CountDifferences(static_cast<const BYTE*>(desc.lpSurface), desc.lPitch, theirs, whole);
    s.FSurface->Unlock(&whole);
    return n;
  };
  const long file = locked(*loaded, sdlLoaded.get());
  // A new surface is loaded on another path: its memory is never zeroed first.
  TVornSurface fresh(&Vorn(), 640, 480, 0);
  fresh.LoadFromFile(bitmap.path);
  const Surface raw(SDL_LoadBMP(bitmap.path.c_str()));
  const Surface converted(SDL_ConvertSurfaceFormat(raw.get(), f.sdlFormat, 0));
  const long onNew = converted ? locked(fresh, converted.get()) : -1;
  const long band = long(kTextBand.Width()) * kTextBand.Height();
  std::printf(
      "%s, same window pixels as SDL2: frame %s; frame with text %s outside the text lines (%ld of %ld pixels differ "
      "in their band); %ld scrolling frames %s outside the text lines (at most %ld differ in the band; %ld pixels "
      "change a frame on average); BMP load %s, onto a new surface %s\n",
      f.name, yes(frame), yes(text), textBand, band, frames, yes(scroll), scrollBand, changed / frames, yes(file),
      yes(onNew));
}

}  // namespace bench

// The SDL backend on SDL's dummy video driver: what the platform objects show ends up in
// the window surface, in a window and in full screen, and focus loss loses video memory.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/detail/info_context.h"
#include "platform/gdi/detail/system_palette.h"
#include "platform/sdl/detail/scaled_present.h"
#include "platform/sdl/window_scale.h"
#include "platform/sdl/sdl_backend.h"
#include "tests/platform/platform_fixture.h"

namespace vorn::plat::test {
namespace {

class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dummy driver has window surfaces and, unlike the offscreen one, loads no graphics
    // libraries (whose leaks the sanitizer build would report).
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("test", 50, 40, 64, 48, SDL_WINDOW_SHOWN);
    ASSERT_NE(window_, nullptr);
    hwnd_ = HWND{SDL_GetWindowID(window_)};
    adapter_ = sdl::InstallDisplayAdapter();
    ASSERT_EQ(DirectDrawCreateEx(nullptr, dd_.PutVoid(), IID_IDirectDraw7, nullptr), DD_OK);
  }
  void TearDown() override {
    dd_.Release();
    InstallAdapter(nullptr);
    adapter_.reset();
    SDL_DestroyWindow(window_);
    SDL_Quit();
    ResetSystemPalette();
  }
  // A pixel of what the window shows, as 0xRRGGBB.
  DWORD Shown(int x, int y) const {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    const auto* row = static_cast<const BYTE*>(s->pixels) + y * s->pitch;
    Uint32 raw = 0;
    std::memcpy(&raw, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(raw, s->format, &r, &g, &b);
    return DWORD(r) << 16 | DWORD(g) << 8 | b;
  }
  // A primary shown in the test window, through a clipper.
  ComPtr<IDirectDrawSurface7> WindowedPrimary() {
    EXPECT_EQ(dd_->SetCooperativeLevel(hwnd_, DDSCL_NORMAL), DD_OK);
    DDSURFACEDESC2 d{};
    d.dwSize = kSizeDDSURFACEDESC2;
    d.dwFlags = DDSD_CAPS;
    d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    ComPtr<IDirectDrawSurface7> primary;
    EXPECT_EQ(dd_->CreateSurface(&d, primary.Put(), nullptr), DD_OK);
    ComPtr<IDirectDrawClipper> clipper;
    EXPECT_EQ(dd_->CreateClipper(0, clipper.Put(), nullptr), DD_OK);
    EXPECT_EQ(clipper->SetHWnd(0, hwnd_), DD_OK);
    if (!primary) return primary;
    EXPECT_EQ(primary->SetClipper(clipper.Get()), DD_OK);
    return primary;
  }
  static HRESULT Fill(IDirectDrawSurface7* s, RECT r, DWORD color) {
    DDBLTFX fx{};
    fx.dwSize = kSizeDDBLTFX;
    fx.dwFillColor = color;
    return s->Blt(&r, nullptr, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &fx);
  }

  SDL_Window* window_ = nullptr;
  HWND hwnd_{};
  std::shared_ptr<VirtualAdapter> adapter_;
  ComPtr<IDirectDraw7> dd_;
};

TEST_F(SdlBackendTest, TheAdapterDescribesTheRealDisplay) {
  SDL_DisplayMode desktop;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
  const AdapterConfig& c = adapter_->Config();
  EXPECT_EQ(c.desktop.width, DWORD(desktop.w));
  EXPECT_EQ(c.desktop.height, DWORD(desktop.h));
  HDC ic = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_EQ(GetDeviceCaps(ic, HORZRES), desktop.w);
  // Every listed size comes at 8, 16 and 32 bits, and none is larger than the desktop.
  ASSERT_FALSE(c.modes.empty());
  EXPECT_EQ(c.modes.size() % 3, 0u);
  for (const DisplayMode& m : c.modes) EXPECT_LE(m.width, c.desktop.width);
  EXPECT_NE(std::find(c.modes.begin(), c.modes.end(), DisplayMode{640, 480, 8, c.desktop.refreshRate}),
            c.modes.end());
}

TEST_F(SdlBackendTest, TheWindowShowsTheDesktopUnderItsClientArea) {
  auto primary = WindowedPrimary();
  ASSERT_TRUE(primary);

  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  ASSERT_EQ(Fill(primary.Get(), {x, y, x + 64, y + 48}, 0x0000FF), DD_OK);
  ASSERT_EQ(Fill(primary.Get(), {x + 10, y + 20, x + 11, y + 21}, 0xFF0000), DD_OK);
  EXPECT_EQ(Shown(0, 0), 0x0000FFu);
  EXPECT_EQ(Shown(63, 47), 0x0000FFu);
  EXPECT_EQ(Shown(10, 20), 0xFF0000u);

  // A hidden window is not drawn into.
  SDL_HideWindow(window_);
  ASSERT_EQ(Fill(primary.Get(), {x, y, x + 64, y + 48}, 0x00FF00), DD_OK);
  EXPECT_EQ(Shown(0, 0), 0x0000FFu);
}

// Frames presented one after another update only what changed between them, until the window
// system may have lost what the window showed: then the next frame is shown whole.
TEST_F(SdlBackendTest, AFrameUpdatesWhatChangedUntilTheWindowIsExposed) {
  auto primary = WindowedPrimary();
  ASSERT_TRUE(primary);
  DDSURFACEDESC2 d{};
  d.dwSize = kSizeDDSURFACEDESC2;
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  d.dwWidth = 64;
  d.dwHeight = 48;
  d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  ComPtr<IDirectDrawSurface7> back;
  ASSERT_EQ(dd_->CreateSurface(&d, back.Put(), nullptr), DD_OK);
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  const auto frame = [&](LONG left) {
    ASSERT_EQ(Fill(back.Get(), {0, 0, 64, 48}, 0x0000FF), DD_OK);
    ASSERT_EQ(Fill(back.Get(), {left, 10, left + 8, 18}, 0xFF0000), DD_OK);
    RECT client{x, y, x + 64, y + 48};
    ASSERT_EQ(primary->Blt(&client, back.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
  };
  const auto scribble = [&](int px, int py) {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    std::memset(static_cast<BYTE*>(s->pixels) + py * s->pitch + px * s->format->BytesPerPixel, 0x55,
                s->format->BytesPerPixel);
  };
  frame(0);
  frame(20);
  EXPECT_EQ(Shown(2, 12), 0x0000FFu);  // where the first frame drew
  EXPECT_EQ(Shown(22, 12), 0xFF0000u);
  EXPECT_EQ(Shown(40, 40), 0x0000FFu);

  // What the window shows outside the frames' changes is left as it is...
  scribble(40, 40);
  frame(30);
  EXPECT_EQ(Shown(22, 12), 0x0000FFu);
  EXPECT_EQ(Shown(32, 12), 0xFF0000u);
  EXPECT_NE(Shown(40, 40), 0x0000FFu);
  // ...until the window system may have lost it.
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  exposed.window.windowID = SDL_GetWindowID(window_);
  SDL_PushEvent(&exposed);
  frame(30);
  EXPECT_EQ(Shown(40, 40), 0x0000FFu);
  EXPECT_EQ(Shown(32, 12), 0xFF0000u);
}

// Of each area only the rows that differ are copied and reported, and only inside the area.
TEST(CopyChangedRowsTest, CopiesAndReportsTheRowsThatDiffer) {
  constexpr LONG kW = 8, kH = 6;
  std::array<DWORD, kW * kH> targetPixels{}, picturePixels{};
  std::array<WORD, kW * kH> picture16{};
  const auto buffer = [](auto& pixels, PixelLayout layout) {
    PixelBuffer b;
    b.bits = reinterpret_cast<BYTE*>(pixels.data());
    b.pitch = LONG(sizeof pixels[0]) * kW;
    b.width = kW;
    b.height = kH;
    b.layout = layout;
    return b;
  };
  const PixelBuffer target = buffer(targetPixels, PixelLayout::XRGB8888);
  const PixelBuffer picture = buffer(picturePixels, PixelLayout::XRGB8888);
  struct Case {
    const char* name;
    std::vector<RECT> areas;
    std::vector<POINT> changedPixels;  // of the picture
    POINT offset;
    bool sixteenBits;
    std::vector<RECT> expected;
  };
  const Case cases[] = {
      {"nothing differs", {{0, 0, 8, 6}}, {}, {0, 0}, false, {}},
      {"two rows differ", {{1, 1, 6, 5}}, {{2, 2}, {5, 3}}, {0, 0}, false, {{1, 2, 6, 4}}},
      {"a change outside the areas", {{0, 0, 4, 2}}, {{6, 4}}, {0, 0}, false, {}},
      {"an area inside another", {{0, 0, 8, 6}, {1, 1, 3, 3}}, {{1, 1}}, {0, 0}, false, {{0, 1, 8, 2}}},
      {"areas past the pictures", {{-2, 4, 20, 9}}, {{0, 1}, {7, 5}}, {0, 0}, false, {{0, 5, 8, 6}}},
      {"the picture moved", {{2, 2, 8, 6}}, {{0, 0}}, {2, 3}, false, {{2, 3, 8, 4}}},
      {"another layout", {{1, 1, 3, 2}, {5, 4, 8, 6}}, {}, {0, 0}, true, {{1, 1, 3, 2}, {5, 4, 8, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    targetPixels.fill(0x123456);
    picturePixels.fill(0x123456);
    picture16.fill(0);  // black, whatever the conversion's rounding
    for (const POINT& p : c.changedPixels) picturePixels[std::size_t(p.y * kW + p.x)] = 0xABCDEF;
    const PixelBuffer from = c.sixteenBits ? buffer(picture16, PixelLayout::RGB565) : picture;
    std::vector<RECT> changed(c.areas.size());
    const int n = sdl::CopyChangedRows(target, from, c.offset, c.areas, changed);
    ASSERT_GE(n, 0);
    changed.resize(std::size_t(n));
    EXPECT_EQ(changed, c.expected);
    // Inside the areas the target now shows the picture; elsewhere it is as it was.
    for (LONG ty = 0; ty < kH; ++ty)
      for (LONG tx = 0; tx < kW; ++tx) {
        const LONG px = tx - c.offset.x, py = ty - c.offset.y;
        const bool inArea = std::any_of(c.areas.begin(), c.areas.end(), [&](const RECT& a) {
          return a.Contains(RECT{tx, ty, tx + 1, ty + 1});
        });
        const bool onPicture = px >= 0 && px < kW && py >= 0 && py < kH;
        DWORD want = 0x123456;
        if (inArea && onPicture) want = c.sixteenBits ? 0 : picturePixels[std::size_t(py * kW + px)];
        EXPECT_EQ(targetPixels[std::size_t(ty * kW + tx)], want) << tx << "," << ty;
      }
  }
}

// At scale 2 each picture pixel is an exact 2 x 2 block of the target, only the rows that differ
// are written, and the changes come back in the target's own pixels.
TEST(CopyChangedRowsTest, AtAWholeScaleWritesBlocksOfTheRowsThatDiffer) {
  constexpr LONG kW = 6, kH = 4, kScale = 2;
  std::array<DWORD, kW * kH> picturePixels{};
  std::array<DWORD, kW * kH * kScale * kScale> targetPixels{};
  std::array<WORD, kW * kH> picture16{};
  const PixelBuffer picture{reinterpret_cast<BYTE*>(picturePixels.data()), kW * 4, kW, kH, PixelLayout::XRGB8888};
  const PixelBuffer target{reinterpret_cast<BYTE*>(targetPixels.data()), kW * kScale * 4, kW * kScale, kH * kScale,
                           PixelLayout::XRGB8888};
  const PixelBuffer picture565{reinterpret_cast<BYTE*>(picture16.data()), kW * 2, kW, kH, PixelLayout::RGB565};
  const auto blockOf = [&](LONG tx, LONG ty) { return picturePixels[std::size_t(ty / kScale * kW + tx / kScale)]; };
  picturePixels.fill(0x123456);
  targetPixels.fill(0x123456);
  std::array<RECT, 1> changed{};
  const RECT whole[] = {{0, 0, kW, kH}};
  EXPECT_EQ(sdl::CopyChangedRows(target, picture, {0, 0}, whole, changed, kScale), 0);

  picturePixels[1 * kW + 2] = 0xABCDEF;
  picturePixels[2 * kW + 5] = 0x00FF00;
  const RECT part[] = {{1, 0, kW, kH}};
  ASSERT_EQ(sdl::CopyChangedRows(target, picture, {0, 0}, part, changed, kScale), 1);
  EXPECT_EQ(changed[0], (RECT{2, 2, kW * kScale, 6}));
  for (LONG ty = 0; ty < kH * kScale; ++ty)
    for (LONG tx = 0; tx < kW * kScale; ++tx)
      EXPECT_EQ(targetPixels[std::size_t(ty * kW * kScale + tx)], blockOf(tx, ty)) << tx << "," << ty;

  // Of another layout the area is converted whole, in blocks too.
  ASSERT_EQ(sdl::CopyChangedRows(target, picture565, {0, 0}, part, changed, kScale), 1);
  EXPECT_EQ(changed[0], (RECT{2, 0, kW * kScale, kH * kScale}));
  EXPECT_EQ(targetPixels[0], 0x123456u);
  EXPECT_EQ(targetPixels[std::size_t(7 * kW * kScale + 2)], 0u);
}

TEST(FitPictureTest, PlacesThePictureCentredAtTheLargestFit) {
  using sdl::FullScreenFit;
  struct Case {
    SIZE picture, screen;
    FullScreenFit fit;
    RECT expected;
  };
  const Case cases[] = {
      {{640, 480}, {1280, 1024}, FullScreenFit::WholeScale, {0, 32, 1280, 992}},
      {{640, 480}, {1920, 1080}, FullScreenFit::WholeScale, {320, 60, 1600, 1020}},
      {{640, 480}, {1024, 768}, FullScreenFit::WholeScale, {192, 144, 832, 624}},
      {{640, 480}, {600, 400}, FullScreenFit::WholeScale, {33, 0, 566, 400}},  // not even 1x: the aspect kept
      {{640, 480}, {1920, 1080}, FullScreenFit::Filtered, {240, 0, 1680, 1080}},
      {{640, 480}, {1280, 1024}, FullScreenFit::Filtered, {0, 32, 1280, 992}},
      {{640, 480}, {1280, 1024}, FullScreenFit::Stretch, {0, 0, 1280, 1024}},
      {{0, 480}, {1280, 1024}, FullScreenFit::WholeScale, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sdl::FitPicture(c.picture, c.screen, c.fit), c.expected)
        << c.picture.cx << "x" << c.picture.cy << " on " << c.screen.cx << "x" << c.screen.cy << " fit " << int(c.fit);
}

// Filtered, a step between two colours becomes a ramp through the colours between; a plain
// colour stays exactly itself, and the borders are black.
TEST(DrawFittedTest, FilteredBlendsNeighboursAndBlackensTheBorders) {
  std::array<DWORD, 2> picturePixels{0x000000, 0xFFFFFF};
  std::array<DWORD, 8 * 3> targetPixels;
  targetPixels.fill(0x777777);
  const PixelBuffer picture{reinterpret_cast<BYTE*>(picturePixels.data()), 8, 2, 1, PixelLayout::XRGB8888};
  const PixelBuffer target{reinterpret_cast<BYTE*>(targetPixels.data()), 32, 8, 3, PixelLayout::XRGB8888};
  const RECT place{0, 1, 8, 2};
  sdl::DrawFitted(target, picture, place, sdl::FullScreenFit::Filtered);
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(targetPixels[std::size_t(x)], 0u);
    EXPECT_EQ(targetPixels[std::size_t(16 + x)], 0u);
  }
  const auto* row = &targetPixels[8];
  EXPECT_EQ(row[0], 0x000000u);
  EXPECT_EQ(row[7], 0xFFFFFFu);
  for (int x = 1; x < 8; ++x) {
    EXPECT_GE(row[x] & 0xFF, row[x - 1] & 0xFF) << x;
    EXPECT_EQ(row[x] & 0xFF, (row[x] >> 8) & 0xFF) << x;  // grey: every channel alike
  }
  EXPECT_GT(row[4] & 0xFF, 0u);
  EXPECT_LT(row[3] & 0xFF, 0xFFu);
}

// A window shown at scale 2: its client area is half its size in program pixels, and each
// pixel of the desktop under it is a 2 x 2 block of what it shows.
TEST_F(SdlBackendTest, AScaledWindowShowsEachPixelAsABlock) {
  sdl::SetShownScale(window_, 2);
  SDL_SetWindowSize(window_, 128, 96);
  WindowPlacement place;
  ASSERT_TRUE(adapter_->GetBackend().Placement(hwnd_, place));
  EXPECT_EQ(place.client.Width(), 64);
  EXPECT_EQ(place.client.Height(), 48);
  auto primary = WindowedPrimary();
  ASSERT_TRUE(primary);
  const LONG x = place.client.Left, y = place.client.Top;
  ASSERT_EQ(Fill(primary.Get(), {x, y, x + 64, y + 48}, 0x0000FF), DD_OK);
  ASSERT_EQ(Fill(primary.Get(), {x + 10, y + 20, x + 11, y + 21}, 0xFF0000), DD_OK);
  EXPECT_EQ(Shown(127, 95), 0x0000FFu);
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx) EXPECT_EQ(Shown(20 + dx, 40 + dy), 0xFF0000u);
  EXPECT_EQ(Shown(19, 40), 0x0000FFu);
  EXPECT_EQ(Shown(22, 41), 0x0000FFu);
  EXPECT_EQ(Shown(20, 42), 0x0000FFu);
}

TEST_F(SdlBackendTest, FullScreenShowsTheFlippedBufferThroughItsPaletteFitted) {
  ASSERT_EQ(dd_->SetCooperativeLevel(hwnd_, 0x53), DD_OK);
  ASSERT_EQ(dd_->SetDisplayMode(640, 480, 8, 0, 0), DD_OK);
  auto [front, back] = MakeFlipChain(dd_.Get(), 0x218);
  ASSERT_TRUE(back);
  std::array<PALETTEENTRY, 256> entries{};
  entries[5] = {10, 20, 30, 0};
  entries[6] = {200, 100, 50, 0};
  ComPtr<IDirectDrawPalette> palette;
  ASSERT_EQ(dd_->CreatePalette(DDPCAPS_8BIT, entries.data(), palette.Put(), nullptr), DD_OK);
  ASSERT_EQ(front->SetPalette(palette.Get()), DD_OK);
  ASSERT_EQ(back->SetPalette(palette.Get()), DD_OK);

  int w = 0, h = 0;
  for (sdl::FullScreenFit fit : {sdl::FullScreenFit::WholeScale, sdl::FullScreenFit::Stretch}) {
    ASSERT_EQ(Fill(back.Get(), {0, 0, 640, 480}, 5), DD_OK);
    ASSERT_EQ(Fill(back.Get(), {320, 240, 640, 480}, 6), DD_OK);
    static_cast<sdl::SdlBackend&>(adapter_->GetBackend()).SetFullScreenFit(fit);
    ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    SDL_GetWindowSize(window_, &w, &h);
    const RECT place = sdl::FitPicture({640, 480}, {w, h}, fit);
    SCOPED_TRACE(int(fit));
    EXPECT_EQ(Shown(place.Left, place.Top), 0x0A141Eu);
    EXPECT_EQ(Shown(place.Right - 1, place.Bottom - 1), 0xC86432u);
    EXPECT_EQ(Shown(place.Left + place.Width() / 4, place.Bottom - 1), 0x0A141Eu);
    if (place.Left > 0) {
      EXPECT_EQ(Shown(place.Left - 1, place.Top), 0u);
    }
    if (place.Top > 0) {
      EXPECT_EQ(Shown(w - 1, place.Top - 1), 0u);
    }
  }
  EXPECT_EQ(sdl::FitPicture({640, 480}, {w, h}, sdl::FullScreenFit::WholeScale),
            (RECT{(w - 640) / 2, (h - 480) / 2, (w + 640) / 2, (h + 480) / 2}))
      << "the dummy display is larger than 1x and smaller than 2x";

  // Losing the focus takes the display away; the chain is lost until restored.
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  lost.window.windowID = SDL_GetWindowID(window_);
  SDL_PushEvent(&lost);
  EXPECT_EQ(front->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(back->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(front->Restore(), DD_OK);
  EXPECT_EQ(back->IsLost(), DD_OK);

  back.Release();
  front.Release();
  ASSERT_EQ(dd_->RestoreDisplayMode(), DD_OK);
  EXPECT_EQ(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN, 0u);
}

}  // namespace
}  // namespace vorn::plat::test

// The SDL backend on SDL's dummy video driver: what the platform objects show ends up in
// the window surface, in a window and in full screen, and focus loss loses video memory.
#include <SDL.h>

#include <cstring>

#include "platform/gdi/system_palette.h"
#include "platform/info_context.h"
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
  ASSERT_EQ(dd_->SetCooperativeLevel(hwnd_, DDSCL_NORMAL), DD_OK);
  DDSURFACEDESC2 d{};
  d.dwSize = kSizeDDSURFACEDESC2;
  d.dwFlags = DDSD_CAPS;
  d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  ComPtr<IDirectDrawSurface7> primary;
  ASSERT_EQ(dd_->CreateSurface(&d, primary.Put(), nullptr), DD_OK);
  ComPtr<IDirectDrawClipper> clipper;
  ASSERT_EQ(dd_->CreateClipper(0, clipper.Put(), nullptr), DD_OK);
  ASSERT_EQ(clipper->SetHWnd(0, hwnd_), DD_OK);
  ASSERT_EQ(primary->SetClipper(clipper.Get()), DD_OK);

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

TEST_F(SdlBackendTest, FullScreenShowsTheFlippedBufferThroughItsPaletteScaled) {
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

  ASSERT_EQ(Fill(back.Get(), {0, 0, 640, 480}, 5), DD_OK);
  ASSERT_EQ(Fill(back.Get(), {320, 240, 640, 480}, 6), DD_OK);
  ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  EXPECT_EQ(Shown(0, 0), 0x0A141Eu);
  EXPECT_EQ(Shown(w - 1, h - 1), 0xC86432u);
  EXPECT_EQ(Shown(w / 4, h - 1), 0x0A141Eu);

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

// A windowed primary tells its backend which parts of a presented frame can differ from the
// frame it presented before. A backend trusting that shows only those parts, so the promise
// must hold however the frames were drawn. The backend here keeps the desktop as last
// presented and checks, on every present that names its changes, that nothing outside them
// differs from what it holds.
#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "platform/gdi/gdi.h"
#include "tests/platform/offscreen.h"
#include "tests/platform/platform_fixture.h"

namespace vorn::plat::test {
namespace {

constexpr DWORD kClear = 0x203040;
constexpr DWORD kInk = 0xE0D0C0;

class CheckingBackend final : public Backend {
 public:
  explicit CheckingBackend(const DisplayMode& desktop)
      : width_(LONG(desktop.width)), height_(LONG(desktop.height)), desktop_(std::size_t(width_ * height_)) {}

  bool Placement(HWND window, WindowPlacement& placement) const override {
    if (window != kWindow) return false;
    placement = {kClient, true};
    return true;
  }
  void PresentDesktop(HWND, const PixelBuffer& picture, POINT origin, const RECT& dirty,
                      const PresentChanges& changes) override {
    EXPECT_NE(changes.id, 0u);
    const RECT part = dirty.Intersected(RECT{0, 0, picture.width, picture.height}.Translated(origin.x, origin.y))
                          .Intersected({0, 0, width_, height_});
    const bool named = changes.since != 0 && changes.since == last_;
    named_ += named;
    namedArea_ = 0;
    for (const RECT& r : changes.rects) namedArea_ += long(r.Width()) * r.Height();
    for (LONG y = part.Top; y < part.Bottom; ++y)
      for (LONG x = part.Left; x < part.Right; ++x) {
        const DWORD now = Colour(picture, x - origin.x, y - origin.y);
        DWORD& held = desktop_[std::size_t(y * width_ + x)];
        const auto inside = [&](const RECT& r) { return r.Contains(RECT{x, y, x + 1, y + 1}); };
        if (named && now != held && std::none_of(changes.rects.begin(), changes.rects.end(), inside)) ++broken_;
        held = now;
      }
    last_ = changes.id;
  }
  HRESULT EnterFullScreen(HWND, const DisplayMode&) override { return DD_OK; }
  void LeaveFullScreen(HWND) override {}
  void PresentFullScreen(HWND, const PixelBuffer&) override {}

  int named_ = 0;      // presents that named their changes, relative to the one before
  long namedArea_ = 0;  // the area of the changes the last present named
  long broken_ = 0;    // pixels that changed outside the changes named
  std::uint64_t last_ = 0;

 private:
  // A pixel as it looks: through the palette, if the picture has one.
  static DWORD Colour(const PixelBuffer& p, LONG x, LONG y) {
    const BYTE* at = p.Row(y) + x * p.BytesPerPixel();
    DWORD raw = 0;
    for (int b = 0; b < p.BytesPerPixel(); ++b) raw |= DWORD(at[b]) << (8 * b);
    if (!p.palette) return raw;
    const PALETTEENTRY& e = p.palette[raw & 0xFF];
    return DWORD(e.peRed) << 16 | DWORD(e.peGreen) << 8 | e.peBlue;
  }

  LONG width_, height_;
  std::vector<DWORD> desktop_;
};

class PresentChangesTest : public ::testing::Test {
 protected:
  explicit PresentChangesTest(AdapterConfig config = StandardAdapterConfig())
      : backend_(std::make_shared<CheckingBackend>(config.desktop)),
        adapter_(std::make_shared<VirtualAdapter>(std::move(config), backend_)),
        installed_(adapter_) {
    EXPECT_EQ(DirectDrawCreateEx(nullptr, dd_.PutVoid(), IID_IDirectDraw7, nullptr), DD_OK);
    EXPECT_EQ(dd_->SetCooperativeLevel(kWindow, DDSCL_NORMAL), DD_OK);
    DDSURFACEDESC2 d = Desc();
    d.dwFlags = DDSD_CAPS;
    d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    EXPECT_EQ(dd_->CreateSurface(&d, primary_.Put(), nullptr), DD_OK);
    EXPECT_EQ(dd_->CreateClipper(0, clipper_.Put(), nullptr), DD_OK);
    EXPECT_EQ(clipper_->SetHWnd(0, kWindow), DD_OK);
    EXPECT_EQ(primary_->SetClipper(clipper_.Get()), DD_OK);
    back_ = Offscreen(DWORD(kClient.Width()), DWORD(kClient.Height()));
    sheet_ = Offscreen(16, 16);
  }

  ComPtr<IDirectDrawSurface7> Offscreen(DWORD width, DWORD height) { return SystemOffscreen(dd_.Get(), width, height); }

  static DDSURFACEDESC2 Desc() { return EmptyDesc(); }
  static void Fill(IDirectDrawSurface7* s, RECT* r, DWORD color) {
    DDBLTFX fx{};
    fx.dwSize = kSizeDDBLTFX;
    fx.dwFillColor = color;
    ASSERT_EQ(s->Blt(r, nullptr, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &fx), DD_OK);
  }
  // A sheet of ink with a keyed hole in its middle.
  void PrepareSheet(DWORD ink, DWORD key) {
    Fill(sheet_.Get(), nullptr, ink);
    RECT hole{6, 6, 10, 10};
    Fill(sheet_.Get(), &hole, key);
    DDCOLORKEY k{key, key};
    ASSERT_EQ(sheet_->SetColorKey(DDCKEY_SRCBLT, &k), DD_OK);
  }
  void Sprite(LONG x, LONG y, DWORD flags = DDBLT_KEYSRC) {
    RECT to{x, y, x + 16, y + 16};
    ASSERT_EQ(back_->Blt(&to, sheet_.Get(), nullptr, DDBLT_WAIT | flags, nullptr), DD_OK);
  }
  void Present() {
    RECT client = kClient;
    ASSERT_EQ(primary_->Blt(&client, back_.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
  }

  std::shared_ptr<CheckingBackend> backend_;
  std::shared_ptr<VirtualAdapter> adapter_;
  ScopedAdapter installed_;
  ComPtr<IDirectDraw7> dd_;
  ComPtr<IDirectDrawSurface7> primary_, back_, sheet_;
  ComPtr<IDirectDrawClipper> clipper_;
};

// Frames drawn in every way pixels can change between two presents: each present that names
// its changes names every pixel that changed.
TEST_F(PresentChangesTest, EveryChangedPixelIsNamed) {
  PrepareSheet(kInk, 0x000001);
  const auto lockWrite = [&](LONG x, LONG y) {
    DDSURFACEDESC2 d = Desc();
    ASSERT_EQ(back_->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    static_cast<DWORD*>(d.lpSurface)[y * (d.lPitch / 4) + x] = kInk;
    ASSERT_EQ(back_->Unlock(nullptr), DD_OK);
  };
  struct Case {
    const char* name;
    bool clear;  // the frame starts with a whole fill of kClear
    bool named;  // and its changes are known well enough to be named
    std::function<void(int frame)> draw;
  };
  const Case cases[] = {
      {"a sprite moving", true, true, [&](int f) { Sprite(10 + 7 * f, 20 + 3 * f); }},
      {"sprites left where they were", false, true, [&](int f) { Sprite(200 - 9 * f, 100); }},
      {"a stretched sprite", true, true,
       [&](int f) {
         RECT to{5, 5, 40 + 10 * f, 30};
         ASSERT_EQ(back_->Blt(&to, sheet_.Get(), nullptr, DDBLT_WAIT | DDBLT_KEYSRC, nullptr), DD_OK);
       }},
      {"a partial fill", true, true, [&](int f) { RECT r{f, f, f + 30, f + 2}; Fill(back_.Get(), &r, kInk); }},
      {"a write through a lock", true, true, [&](int f) { lockWrite(300 - f, 200 + f); }},
      {"a pixel through a device context", true, true,
       [&](int f) {
         HDC dc = nullptr;
         ASSERT_EQ(back_->GetDC(&dc), DD_OK);
         SetPixel(dc, 150 + f, 60, RGB(255, 255, 255));
         ASSERT_EQ(back_->ReleaseDC(dc), DD_OK);
       }},
      {"a clear of another colour", false, false,
       [&](int f) {
         Fill(back_.Get(), nullptr, f % 2 ? kClear : kInk);
         Sprite(40, 40);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int namedBefore = backend_->named_;
    for (int frame = 0; frame < 5; ++frame) {
      if (c.clear) Fill(back_.Get(), nullptr, kClear);
      c.draw(frame);
      Present();
    }
    EXPECT_EQ(backend_->broken_, 0);
    EXPECT_GE(backend_->named_ - namedBefore, c.named ? 3 : 0);
  }
}

// Whatever else is shown between two frames, or happens to the back buffer's memory, the next
// frame's changes are never counted from a picture the window no longer shows.
TEST_F(PresentChangesTest, ChangesAreNeverNamedAcrossOtherPictures) {
  PrepareSheet(kInk, 0x000001);
  const auto frame = [&](LONG x) {
    Fill(back_.Get(), nullptr, kClear);
    Sprite(x, 30);
    Present();
  };
  frame(0);
  frame(10);
  // A blit straight onto the primary, inside the window.
  RECT onPrimary{kClient.Left + 100, kClient.Top + 100, kClient.Left + 116, kClient.Top + 116};
  ASSERT_EQ(primary_->Blt(&onPrimary, sheet_.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
  frame(20);
  EXPECT_EQ(backend_->broken_, 0);
  // Memory lost and restored comes back with content the record does not know.
  frame(30);
  adapter_->LoseSurfaces(true);
  ASSERT_EQ(back_->Restore(), DD_OK);
  ASSERT_EQ(primary_->Restore(), DD_OK);
  Sprite(40, 30);
  Present();
  EXPECT_EQ(backend_->broken_, 0);
}

// A layer filled with an opaque colour and drawn on, copied onto the back buffer each frame
// (a game's status panel): where both frames hold the same panel, only what was drawn on the
// layer is named, and nothing that changed goes unnamed when the panel differs.
TEST_F(PresentChangesTest, AnOpaquePanelNamesOnlyWhatWasDrawnOnIt) {
  constexpr DWORD kPanel = 0x000000, kOther = 0x102030;
  PrepareSheet(kInk, 0x000001);
  auto panel = Offscreen(80, 60);
  ASSERT_TRUE(panel);
  DDCOLORKEY key{0x000001, 0x000001};
  ASSERT_EQ(panel->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  const long panelArea = 80 * 60;
  const auto drawPanel = [&](DWORD color, LONG spriteX) {
    Fill(panel.Get(), nullptr, color);
    RECT to{spriteX, 20, spriteX + 16, 36};
    ASSERT_EQ(panel->Blt(&to, sheet_.Get(), nullptr, DDBLT_WAIT | DDBLT_KEYSRC, nullptr), DD_OK);
  };
  const auto copyPanel = [&](LONG x, LONG y, RECT* part = nullptr, DWORD flags = DDBLT_KEYSRC) {
    RECT to = part ? *part : RECT{0, 0, 80, 60};
    to = to.Translated(x, y);
    ASSERT_EQ(back_->Blt(&to, panel.Get(), part, DDBLT_WAIT | flags, nullptr), DD_OK);
  };
  struct Case {
    const char* name;
    bool narrow;  // each present names less than the panel
    std::function<void(int frame)> draw;
  };
  const Case cases[] = {
      {"a sprite moving on the panel", true, [&](int f) { drawPanel(kPanel, 5 + 9 * f), copyPanel(100, 80); }},
      {"the panel copied without its key", true,
       [&](int f) { drawPanel(kPanel, 5 + 9 * f), copyPanel(100, 80, nullptr, 0); }},
      {"part of the panel", true,
       [&](int f) {
         RECT part{10, 10, 60, 50};
         drawPanel(kPanel, 5 + 9 * f), copyPanel(100, 80, &part);
       }},
      {"the panel changing colour", false,
       [&](int f) { drawPanel(f % 2 ? kPanel : kOther, 20), copyPanel(100, 80); }},
      {"the panel moving", false, [&](int f) { drawPanel(kPanel, 20), copyPanel(100 + 5 * f, 80); }},
      {"a sprite drawn over the panel after it", false,
       [&](int f) {
         drawPanel(kPanel, 20);
         copyPanel(100, 80);
         Sprite(110 + 6 * f, 100);
       }},
      {"a fill over the panel after it", false,
       [&](int f) {
         drawPanel(kPanel, 20);
         copyPanel(100, 80);
         RECT r{110 + 6 * f, 100, 130 + 6 * f, 104};
         Fill(back_.Get(), &r, kInk);
       }},
      {"a sprite under a layer cleared to its key", true,
       [&](int f) {
         Sprite(110 + 6 * f, 100);
         drawPanel(0x000001, 5 + 9 * f);
         copyPanel(100, 80);
       }},
      {"a sprite drawn over the panel before it", true,
       [&](int f) {
         Sprite(110 + 6 * f, 100);
         drawPanel(kPanel, 5 + 9 * f);
         copyPanel(100, 80, nullptr, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int namedBefore = backend_->named_;
    for (int frame = 0; frame < 5; ++frame) {
      Fill(back_.Get(), nullptr, kClear);
      c.draw(frame);
      Present();
      if (c.narrow && frame > 0) {
        EXPECT_LT(backend_->namedArea_, panelArea) << "frame " << frame;
      }
    }
    EXPECT_EQ(backend_->broken_, 0);
    EXPECT_GE(backend_->named_ - namedBefore, 3);
  }
}

class PalettedPresentTest : public PresentChangesTest {
 protected:
  static AdapterConfig EightBitDesktop() {
    AdapterConfig c = StandardAdapterConfig();
    c.desktop.bitsPerPixel = 8;
    return c;
  }
  PalettedPresentTest() : PresentChangesTest(EightBitDesktop()) {}
};

// Through a palette a frame of the same indices can look different: it names no changes.
TEST_F(PalettedPresentTest, APaletteChangeIsShownWhole) {
  std::array<PALETTEENTRY, 256> entries{};
  for (int i = 0; i < 256; ++i) entries[std::size_t(i)] = {BYTE(i), BYTE(255 - i), BYTE(i / 2), 0};
  ComPtr<IDirectDrawPalette> palette;
  ASSERT_EQ(dd_->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries.data(), palette.Put(), nullptr), DD_OK);
  ASSERT_EQ(primary_->SetPalette(palette.Get()), DD_OK);
  PrepareSheet(90, 1);
  for (int frame = 0; frame < 4; ++frame) {
    Fill(back_.Get(), nullptr, 30);
    Sprite(20, 20);
    entries[30] = {BYTE(60 * frame), 0, 0, 0};
    ASSERT_EQ(palette->SetEntries(0, 30, 1, &entries[30]), DD_OK);
    Present();
  }
  EXPECT_EQ(backend_->broken_, 0);
}

}  // namespace
}  // namespace vorn::plat::test

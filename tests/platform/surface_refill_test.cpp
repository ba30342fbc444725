// A whole fill writes again only what was drawn over since the last whole fill of the same
// colour. These tests draw over a filled surface in every way pixels can change (blits of
// every kind, fills, locks, device contexts, flips, frames kept aside by the primary, restore)
// and check that the next whole fill still leaves every pixel in its colour, and that what
// was drawn in between was really there to be read.
#include <cstring>
#include <functional>
#include <vector>

#include "platform/gdi/gdi.h"
#include "tests/platform/platform_fixture.h"

namespace vorn::plat::test {
namespace {

constexpr DWORD kW = 64, kH = 48;
constexpr DWORD kClear = 0x203040;
constexpr DWORD kInk = 0xE0D0C0;

class RefillTest : public PlatformTest {
 protected:
  // Pixels of a surface (or of a part of it) that differ from a colour, read through a lock.
  static long Differing(IDirectDrawSurface7* s, DWORD colour, const RECT* part = nullptr) {
    DDSURFACEDESC2 d = Desc();
    if (s->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) != DD_OK) return -1;
    const RECT area = part ? *part : RECT{0, 0, LONG(d.dwWidth), LONG(d.dwHeight)};
    long n = 0;
    for (LONG y = area.Top; y < area.Bottom; ++y)
      for (LONG x = area.Left; x < area.Right; ++x)
        n += static_cast<const DWORD*>(d.lpSurface)[y * (d.lPitch / 4) + x] != colour;
    s->Unlock(nullptr);
    return n;
  }

  // The same, read from a copy: a lock counts as drawing, so reading a surface through one
  // between two fills would make the second fill write every pixel and hide what it skips.
  long DifferingInCopy(IDirectDrawSurface7* s, DWORD colour, const RECT* part = nullptr) {
    DDSURFACEDESC2 d = Desc();
    EXPECT_EQ(s->GetSurfaceDesc(&d), DD_OK);
    auto copy = Offscreen(d.dwWidth, d.dwHeight);
    if (copy->Blt(nullptr, s, nullptr, DDBLT_WAIT, nullptr) != DD_OK) return -1;
    return Differing(copy.Get(), colour, part);
  }

  // Whether two surfaces of one size hold the same pixels, read through locks.
  static bool Same(IDirectDrawSurface7* a, IDirectDrawSurface7* b) {
    DDSURFACEDESC2 da = Desc(), db = Desc();
    if (a->Lock(nullptr, &da, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) != DD_OK) return false;
    if (b->Lock(nullptr, &db, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) != DD_OK) return a->Unlock(nullptr), false;
    bool equal = true;
    for (DWORD y = 0; y < da.dwHeight; ++y)
      equal = equal && std::memcmp(static_cast<const BYTE*>(da.lpSurface) + y * DWORD(da.lPitch),
                                   static_cast<const BYTE*>(db.lpSurface) + y * DWORD(db.lPitch), da.dwWidth * 4) == 0;
    a->Unlock(nullptr);
    b->Unlock(nullptr);
    return equal;
  }

  // One pixel of ink set through a device context.
  static void InkThroughDC(IDirectDrawSurface7* s, int x, int y) {
    HDC dc = nullptr;
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    SetPixel(dc, x, y, RGB(0xE0, 0xD0, 0xC0));
    ASSERT_EQ(s->ReleaseDC(dc), DD_OK);
  }

  // A sheet of ink with a keyed hole in its middle.
  ComPtr<IDirectDrawSurface7> Sheet() {
    auto sheet = Offscreen(16, 16);
    EXPECT_EQ(Fill(sheet.Get(), nullptr, kInk), DD_OK);
    RECT hole{6, 6, 10, 10};
    EXPECT_EQ(Fill(sheet.Get(), &hole, 0x000001), DD_OK);
    DDCOLORKEY key{1, 1};
    EXPECT_EQ(sheet->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    return sheet;
  }

  // A 32 x 24 panel of the clear colour with the sheet drawn on it twice.
  ComPtr<IDirectDrawSurface7> Panel() {
    auto sheet = Sheet();
    auto panel = Offscreen(32, 24);
    EXPECT_EQ(Fill(panel.Get(), nullptr, kClear), DD_OK);
    Blt(panel.Get(), {2, 2, 18, 18}, sheet.Get(), 0);
    Blt(panel.Get(), {14, 6, 30, 22}, sheet.Get(), DDBLT_KEYSRC);
    return panel;
  }

  static void Blt(IDirectDrawSurface7* dst, RECT to, IDirectDrawSurface7* src, DWORD flags, DWORD ddfx = 0) {
    DDBLTFX fx{};
    fx.dwSize = kSizeDDBLTFX;
    fx.dwDDFX = ddfx;
    ASSERT_EQ(dst->Blt(&to, src, nullptr, DDBLT_WAIT | flags, &fx), DD_OK);
  }
};

// Each way of drawing between two whole fills of one colour changes pixels the second fill
// must reach; the drawing is checked to have landed before that fill.
TEST_F(RefillTest, AWholeFillReachesEveryPixelDrawnSinceTheLastOne) {
  auto sheet = Sheet();
  const auto throughLock = [](IDirectDrawSurface7* s, RECT* r, LONG x, LONG y) {
    DDSURFACEDESC2 d = Desc();
    ASSERT_EQ(s->Lock(r, &d, DDLOCK_WAIT, nullptr), DD_OK);
    static_cast<DWORD*>(d.lpSurface)[y * (d.lPitch / 4) + x] = kInk;
    ASSERT_EQ(s->Unlock(r), DD_OK);
  };
  struct Case {
    const char* name;
    std::function<void(IDirectDrawSurface7*)> draw;
  };
  const Case cases[] = {
      {"keyed copy", [&](auto* s) { Blt(s, {3, 5, 19, 21}, sheet.Get(), DDBLT_KEYSRC); }},
      {"copy into a corner", [&](auto* s) { Blt(s, {48, 32, 64, 48}, sheet.Get(), 0); }},
      {"stretch", [&](auto* s) { Blt(s, {10, 10, 50, 30}, sheet.Get(), DDBLT_KEYSRC); }},
      {"mirrored", [&](auto* s) { Blt(s, {40, 2, 56, 18}, sheet.Get(), DDBLT_DDFX, DDBLTFX_MIRRORLEFTRIGHT); }},
      {"more rectangles than are listed one by one",
       [&](auto* s) {
         for (LONG i = 0; i < 12; ++i) Blt(s, {i * 5, (i * 7) % 40, i * 5 + 4, (i * 7) % 40 + 4}, sheet.Get(), 0);
       }},
      {"part fill",
       [&](auto* s) {
         RECT r{60, 0, 64, 48};
         ASSERT_EQ(Fill(s, &r, kInk), DD_OK);
       }},
      {"lock of the whole surface", [&](auto* s) { throughLock(s, nullptr, 33, 44); }},
      {"lock of a part",
       [&](auto* s) {
         RECT r{20, 30, 30, 40};
         throughLock(s, &r, 9, 9);
       }},
      {"device context", [&](auto* s) { InkThroughDC(s, 62, 1); }},
      {"copy between device contexts",
       [&](auto* s) {
         auto other = Offscreen(8, 8);
         ASSERT_EQ(Fill(other.Get(), nullptr, kInk), DD_OK);
         HDC dc = nullptr, from = nullptr;
         ASSERT_EQ(s->GetDC(&dc), DD_OK);
         ASSERT_EQ(other->GetDC(&from), DD_OK);
         BitBlt(dc, 50, 30, 8, 8, from, 0, 0, SRCCOPY);
         ASSERT_EQ(other->ReleaseDC(from), DD_OK);
         ASSERT_EQ(s->ReleaseDC(dc), DD_OK);
       }},
      {"keyed copy of a layer cleared to its key",
       [&](auto* s) {
         auto layer = Offscreen(16, 16);
         ASSERT_EQ(Fill(layer.Get(), nullptr, 0x000001), DD_OK);
         RECT drawn{2, 3, 6, 7};
         ASSERT_EQ(Fill(layer.Get(), &drawn, kInk), DD_OK);
         DDCOLORKEY key{1, 1};
         ASSERT_EQ(layer->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
         Blt(s, {40, 20, 56, 36}, layer.Get(), DDBLT_KEYSRC);
       }},
      {"whole fill of another colour", [&](auto* s) { ASSERT_EQ(Fill(s, nullptr, kInk), DD_OK); }},
      // A panel of the clear colour copied on holds that colour but for its own drawings.
      {"copy of a drawn-on panel of the clear colour", [&](auto* s) { Blt(s, {20, 10, 52, 34}, Panel().Get(), 0); }},
      {"copy of such a panel, then a drawing across its edge",
       [&](auto* s) {
         Blt(s, {20, 10, 52, 34}, Panel().Get(), 0);
         Blt(s, {44, 28, 60, 44}, sheet.Get(), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = Offscreen(kW, kH);
    ASSERT_EQ(Fill(s.Get(), nullptr, kClear), DD_OK);
    c.draw(s.Get());
    ASSERT_GT(DifferingInCopy(s.Get(), kClear), 0);
    ASSERT_EQ(Fill(s.Get(), nullptr, kClear), DD_OK);
    EXPECT_EQ(Differing(s.Get(), kClear), 0);
  }
}

// Between whole fills the surface reads as drawn, by a blit from it and by a lock, and a fill
// of a part covers just that part; what an earlier frame drew is gone.
TEST_F(RefillTest, DrawsAndPartFillsBetweenWholeFillsReadAsDrawn) {
  auto sheet = Sheet();
  auto s = Offscreen(kW, kH);
  auto copy = Offscreen(kW, kH);
  for (LONG frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    ASSERT_EQ(Fill(s.Get(), nullptr, kClear), DD_OK);
    const LONG x = 4 + 20 * frame;
    Blt(s.Get(), {x, 4, x + 16, 20}, sheet.Get(), DDBLT_KEYSRC);
    RECT part{10 * frame, 30, 10 * frame + 20, 44};
    ASSERT_EQ(Fill(s.Get(), &part, kInk), DD_OK);
    Blt(copy.Get(), {0, 0, LONG(kW), LONG(kH)}, s.Get(), 0);
    // A lock counts as drawing everywhere it reaches: only the last frame reads through one.
    for (IDirectDrawSurface7* read : {copy.Get(), frame == 2 ? s.Get() : copy.Get()}) {
      RECT inked{x, 4, x + 16, 10}, hole{x + 6, 10, x + 10, 14}, earlier{x - 20, 4, x - 4, 20};
      EXPECT_EQ(Differing(read, kInk, &inked), 0);
      EXPECT_EQ(Differing(read, kClear, &hole), 0);
      EXPECT_EQ(Differing(read, kInk, &part), 0);
      if (frame > 0) {
        EXPECT_EQ(Differing(read, kClear, &earlier), 0);
      }
    }
  }
}

// A block of memory carries what it holds when surfaces trade blocks: a full-screen flip chain
// swaps them, a windowed primary keeps a presented frame's block and hands another back.
TEST_F(RefillTest, BlocksTradedByFlipsAndKeptFramesAreFilledWhole) {
  auto sheet = Sheet();
  {
    ASSERT_EQ(dd_->SetCooperativeLevel(kWindow, 0x53), DD_OK);
    ASSERT_EQ(dd_->SetDisplayMode(640, 480, 32, 0, 0), DD_OK);
    auto [front, back] = MakeFlipChain(dd_.Get(), 0x218);
    ASSERT_TRUE(front && back);
    ASSERT_EQ(Fill(front.Get(), nullptr, kInk), DD_OK);  // a front buffer of another colour
    for (int frame = 0; frame < 4; ++frame) {
      SCOPED_TRACE(frame);
      ASSERT_EQ(Fill(back.Get(), nullptr, kClear), DD_OK);
      EXPECT_EQ(DifferingInCopy(back.Get(), kClear), 0);
      Blt(back.Get(), {100 * frame, 50, 100 * frame + 64, 114}, sheet.Get(), 0);
      ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
      RECT drawn{100 * frame, 50, 100 * frame + 64, 60};  // above the sheet's hole
      EXPECT_EQ(DifferingInCopy(front.Get(), kInk, &drawn), 0);
    }
    ASSERT_EQ(dd_->RestoreDisplayMode(), DD_OK);
    ASSERT_EQ(dd_->SetCooperativeLevel(kWindow, DDSCL_NORMAL), DD_OK);
  }
  auto primary = WindowedPrimary();
  ComPtr<IDirectDrawClipper> clipper;
  ASSERT_EQ(dd_->CreateClipper(0, clipper.Put(), nullptr), DD_OK);
  ASSERT_EQ(clipper->SetHWnd(0, kWindow), DD_OK);
  ASSERT_EQ(primary->SetClipper(clipper.Get()), DD_OK);
  auto back = Offscreen(320, 240);
  RECT client = kClient;
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    ASSERT_EQ(Fill(back.Get(), nullptr, kClear), DD_OK);
    EXPECT_EQ(DifferingInCopy(back.Get(), kClear), 0);
    Blt(back.Get(), {50 * frame, 20, 50 * frame + 32, 52}, sheet.Get(), 0);
    ASSERT_EQ(primary->Blt(&client, back.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
  }
  ASSERT_EQ(Fill(back.Get(), nullptr, kClear), DD_OK);
  EXPECT_EQ(Differing(back.Get(), kClear), 0);
  RECT lastDrawn{kClient.Left + 150, kClient.Top + 20, kClient.Left + 182, kClient.Top + 30};
  EXPECT_EQ(Differing(primary.Get(), kInk, &lastDrawn), 0);

  // The primary's own pixels: a frame it settles into them counts as drawn.
  ASSERT_EQ(primary->SetClipper(nullptr), DD_OK);
  ASSERT_EQ(Fill(primary.Get(), nullptr, kClear), DD_OK);
  ASSERT_EQ(primary->SetClipper(clipper.Get()), DD_OK);
  ASSERT_EQ(Fill(back.Get(), nullptr, kInk), DD_OK);
  ASSERT_EQ(primary->Blt(&client, back.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
  ASSERT_EQ(primary->SetClipper(nullptr), DD_OK);
  ASSERT_EQ(Fill(primary.Get(), nullptr, kClear), DD_OK);
  EXPECT_EQ(Differing(primary.Get(), kClear), 0);
}

// A copy of a layer known to hold one colour outside its drawings fills that colour and copies
// only the drawings: it must leave exactly what copying every pixel leaves, keyed pixels inside
// the drawings showing what was under them.
TEST_F(RefillTest, ACopyOfAFilledLayerLeavesWhatACopyOfEveryPixelLeaves) {
  constexpr DWORD kLayer = 0x000000;
  auto sheet = Sheet();
  // Whatever the copies land on: not one colour, so that keyed pixels show it.
  const auto ground = [&](DWORD colour) {
    auto g = Offscreen(kW, kH);
    EXPECT_EQ(Fill(g.Get(), nullptr, colour), DD_OK);
    for (LONG x = 0; x + 16 <= LONG(kW); x += 12) Blt(g.Get(), {x, x / 2, x + 16, x / 2 + 16}, sheet.Get(), 0);
    return g;
  };
  struct Case {
    const char* name;
    std::vector<POINT> sprites;  // drawn on the layer after its fill, key-coloured holes and all
    RECT from;                   // the part of the layer copied
    POINT to;
    DWORD flags;
    RECT keyFill{};  // then filled with the key colour, when not empty
    DWORD under = kClear;  // the colour the copy's ground is filled with before its drawings
  };
  const Case cases[] = {
      {"a key-coloured band across a drawing", {{20, 12}}, {0, 0, LONG(kW), LONG(kH)}, {0, 0}, DDBLT_KEYSRC,
       {4, 10, 60, 30}},
      {"keyed, whole", {{4, 4}, {30, 20}}, {0, 0, LONG(kW), LONG(kH)}, {0, 0}, DDBLT_KEYSRC},
      {"without the key", {{4, 4}, {30, 20}}, {0, 0, LONG(kW), LONG(kH)}, {0, 0}, 0},
      {"a part cutting through drawings", {{4, 4}, {30, 20}}, {10, 8, 40, 30}, {20, 12}, DDBLT_KEYSRC},
      {"overlapping drawings", {{10, 10}, {18, 14}, {14, 20}}, {0, 0, LONG(kW), LONG(kH)}, {0, 0}, DDBLT_KEYSRC},
      {"a drawing inside another's columns", {{0, 0}, {16, 0}, {32, 0}, {8, 24}, {44, 30}, {2, 30}, {12, 14}},
       {0, 0, LONG(kW), LONG(kH)}, {0, 0}, DDBLT_KEYSRC},
      {"more drawings than a record holds",
       {{0, 0}, {20, 0}, {40, 0}, {0, 30}, {20, 30}, {40, 30}, {10, 15}, {30, 15}},
       {0, 0, LONG(kW), LONG(kH)},
       {0, 0},
       DDBLT_KEYSRC},
      {"no drawings", {}, {5, 5, 50, 40}, {3, 2}, DDBLT_KEYSRC},
      // The ground already holds the layer's colour but for its own drawings, which the copy
      // must still cover.
      {"onto a drawn-on ground of the layer's colour", {{4, 4}, {30, 20}}, {0, 0, LONG(kW), LONG(kH)}, {0, 0}, 0, {},
       kLayer},
      {"a part onto such a ground", {{4, 4}}, {2, 2, 40, 30}, {10, 6}, 0, {}, kLayer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto layer = Offscreen(kW, kH);
    ASSERT_EQ(Fill(layer.Get(), nullptr, kLayer), DD_OK);
    for (const POINT& at : c.sprites) Blt(layer.Get(), {at.x, at.y, at.x + 16, at.y + 16}, sheet.Get(), 0);
    if (RECT band = c.keyFill; !band.IsEmpty()) {
      ASSERT_EQ(Fill(layer.Get(), &band, 0x000001), DD_OK);
    }
    DDCOLORKEY key{1, 1};
    ASSERT_EQ(layer->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    // The same pixels in a layer whose record knows nothing: a lock counts as drawing everywhere.
    auto twin = Offscreen(kW, kH);
    ASSERT_EQ(twin->Blt(nullptr, layer.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
    DDSURFACEDESC2 d = Desc();
    ASSERT_EQ(twin->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    ASSERT_EQ(twin->Unlock(nullptr), DD_OK);
    ASSERT_EQ(twin->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);

    auto onKnown = ground(c.under), onTwin = ground(c.under);
    RECT from = c.from;
    RECT to = from.Translated(c.to.x, c.to.y);
    ASSERT_EQ(onKnown->Blt(&to, layer.Get(), &from, DDBLT_WAIT | c.flags, nullptr), DD_OK);
    ASSERT_EQ(onTwin->Blt(&to, twin.Get(), &from, DDBLT_WAIT | c.flags, nullptr), DD_OK);
    EXPECT_TRUE(Same(onKnown.Get(), onTwin.Get()));
  }
}

// A whole fill leaves large drawn-over rectangles to be written by the first drawing that
// reaches them, or by whatever looks at the pixels first. Each case draws on a surface after
// such a fill and on a twin whose fill wrote every pixel at once; both must read the same.
TEST_F(RefillTest, AFillLeftToTheNextDrawingReadsAsWrittenAtOnce) {
  constexpr DWORD kW2 = 320, kH2 = 240;
  constexpr DWORD kPanel = 0x000000;
  auto sheet = Sheet();
  // A panel cleared to kPanel, or to the clear colour, with keyed sheets drawn on it.
  const auto panel = [&](DWORD colour) {
    auto p = Offscreen(160, 150);
    EXPECT_EQ(Fill(p.Get(), nullptr, colour), DD_OK);
    Blt(p.Get(), {10, 10, 42, 42}, sheet.Get(), 0);
    Blt(p.Get(), {100, 90, 132, 122}, sheet.Get(), 0);
    DDCOLORKEY key{1, 1};
    EXPECT_EQ(p->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    return p;
  };
  const auto fill = [](IDirectDrawSurface7* s, RECT r, DWORD colour) { ASSERT_EQ(Fill(s, &r, colour), DD_OK); };
  struct Case {
    const char* name;
    std::function<void(IDirectDrawSurface7*)> draw;
  };
  const Case cases[] = {
      {"read at once", [](auto*) {}},
      {"a keyed stretch into part of one", [&](auto* s) { Blt(s, {10, 10, 100, 100}, sheet.Get(), DDBLT_KEYSRC); }},
      {"a keyed copy of a panel covering one",
       [&](auto* s) { Blt(s, {0, 0, 160, 150}, panel(kPanel).Get(), DDBLT_KEYSRC); }},
      {"a copy of a panel of the clear colour covering one",
       [&](auto* s) { Blt(s, {150, 85, 310, 235}, panel(kClear).Get(), DDBLT_KEYSRC); }},
      {"a part fill covering one", [&](auto* s) { fill(s, {150, 80, 300, 235}, kInk); }},
      {"a part fill meeting both", [&](auto* s) { fill(s, {100, 60, 180, 100}, kInk); }},
      {"a copy to another surface",
       [&](auto* s) {
         auto other = Offscreen(kW2, kH2);
         ASSERT_EQ(other->Blt(nullptr, s, nullptr, DDBLT_WAIT, nullptr), DD_OK);
         ASSERT_EQ(s->Blt(nullptr, other.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
       }},
      {"a device context", [&](auto* s) { InkThroughDC(s, 5, 5); }},
      {"a second clear", [&](auto* s) { ASSERT_EQ(Fill(s, nullptr, kClear), DD_OK); }},
      {"a clear of another colour", [&](auto* s) { ASSERT_EQ(Fill(s, nullptr, kInk), DD_OK); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = Offscreen(kW2, kH2), twin = Offscreen(kW2, kH2);
    for (IDirectDrawSurface7* t : {s.Get(), twin.Get()}) {
      ASSERT_EQ(Fill(t, nullptr, kClear), DD_OK);
      fill(t, {0, 0, 140, 130}, kInk);      // two drawings large enough to be left to the next
      fill(t, {170, 90, 290, 230}, 0x102030);  // drawing, one above the other's corner
    }
    ASSERT_EQ(Fill(s.Get(), nullptr, kClear), DD_OK);
    ASSERT_EQ(Fill(twin.Get(), nullptr, kInk), DD_OK);  // a colour change: every pixel written
    ASSERT_EQ(Fill(twin.Get(), nullptr, kClear), DD_OK);
    c.draw(s.Get());
    c.draw(twin.Get());
    EXPECT_TRUE(Same(s.Get(), twin.Get()));
  }
}

// A game's frames: clear, copy a panel with drawings that move each frame to the same place.
// The clear left undone there still holds the last frame's copy, of which only the drawings
// must go. Read through copies, so that the surfaces' records stay as a game's would.
TEST_F(RefillTest, APanelCopiedOverItsLastCopyKeepsNoneOfItsOldDrawings) {
  auto sheet = Sheet();
  auto s = Offscreen(320, 240), twin = Offscreen(320, 240);
  const auto copyOf = [&](IDirectDrawSurface7* from) {
    auto c = Offscreen(320, 240);
    EXPECT_EQ(c->Blt(nullptr, from, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    return c;
  };
  for (LONG frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    auto panel = Offscreen(160, 150);
    ASSERT_EQ(Fill(panel.Get(), nullptr, 0x000000), DD_OK);
    Blt(panel.Get(), {10 + 30 * frame, 20, 42 + 30 * frame, 52}, sheet.Get(), 0);
    DDCOLORKEY key{1, 1};
    ASSERT_EQ(panel->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    ASSERT_EQ(Fill(s.Get(), nullptr, kClear), DD_OK);
    ASSERT_EQ(Fill(twin.Get(), nullptr, kInk), DD_OK);  // a colour change: every pixel written
    ASSERT_EQ(Fill(twin.Get(), nullptr, kClear), DD_OK);
    for (IDirectDrawSurface7* t : {s.Get(), twin.Get()}) Blt(t, {150, 85, 310, 235}, panel.Get(), DDBLT_KEYSRC);
    EXPECT_TRUE(Same(copyOf(s.Get()).Get(), copyOf(twin.Get()).Get()));
  }
}

// A flip trades blocks whose fill is not all written yet: what was left of it goes in first.
TEST_F(RefillTest, AFlipShowsAFillLeftToTheNextDrawing) {
  ASSERT_EQ(dd_->SetCooperativeLevel(kWindow, 0x53), DD_OK);
  ASSERT_EQ(dd_->SetDisplayMode(640, 480, 32, 0, 0), DD_OK);
  auto [front, back] = MakeFlipChain(dd_.Get(), 0x218);
  ASSERT_TRUE(front && back);
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    ASSERT_EQ(Fill(back.Get(), nullptr, kClear), DD_OK);
    RECT big{100 + 10 * frame, 100, 300, 300};
    ASSERT_EQ(Fill(back.Get(), &big, kInk), DD_OK);
    ASSERT_EQ(Fill(back.Get(), nullptr, kClear), DD_OK);
    ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(DifferingInCopy(front.Get(), kClear), 0);
  }
  ASSERT_EQ(dd_->RestoreDisplayMode(), DD_OK);
  ASSERT_EQ(dd_->SetCooperativeLevel(kWindow, DDSCL_NORMAL), DD_OK);
}

// A restored surface comes back with undefined content, which the next whole fill replaces.
TEST_F(RefillTest, ARestoredSurfaceIsFilledWhole) {
  auto s = Offscreen(kW, kH, PixelLayout::XRGB8888, DDSCAPS_VIDEOMEMORY);
  ASSERT_EQ(Fill(s.Get(), nullptr, kClear), DD_OK);
  adapter_->LoseSurfaces(true);
  ASSERT_EQ(s->Restore(), DD_OK);
  ASSERT_GT(DifferingInCopy(s.Get(), kClear), 0);
  ASSERT_EQ(Fill(s.Get(), nullptr, kClear), DD_OK);
  EXPECT_EQ(Differing(s.Get(), kClear), 0);
}

}  // namespace
}  // namespace vorn::plat::test

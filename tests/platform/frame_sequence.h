// Random frame sequences of a small game, played on a display of their own: a map bigger than
// the screen on a work surface whose view is copied onto the back buffer, keyed sprites, an
// opaque status panel copied over the lower-right quarter, fills, locks, device contexts and
// presents (a windowed primary, or a full-screen flip chain). The same sequence can be played
// on a twin that defeats every cache by reading and rewriting each surface whole after every
// step, so that both must show the same pixels. What the display shows is held by a backend
// that trusts the present contract to the letter.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/adapter.h"
#include "platform/ddraw.h"
#include "platform/gdi/gdi.h"
#include "tests/platform/literal_backend.h"
#include "tests/platform/offscreen.h"

namespace vorn::plat::test {

// Reads `part` of a 32-bit surface through a lock; without DDLOCK_READONLY writes every pixel
// back as it was read.
inline Image ReadPixels(IDirectDrawSurface7* s, RECT part, DWORD flags) {
  DDSURFACEDESC2 d{};
  d.dwSize = kSizeDDSURFACEDESC2;
  Image image(part.Width(), part.Height());
  EXPECT_EQ(s->Lock(&part, &d, DDLOCK_WAIT | flags, nullptr), DD_OK);
  for (LONG y = 0; y < image.height; ++y) {
    BYTE* row = static_cast<BYTE*>(d.lpSurface) + y * d.lPitch;
    std::memcpy(&image.At(0, y), row, std::size_t(image.width) * 4);
    if (!(flags & DDLOCK_READONLY)) std::memcpy(row, &image.At(0, y), std::size_t(image.width) * 4);
  }
  EXPECT_EQ(s->Unlock(&part), DD_OK);
  return image;
}

// One step of a sequence; its numbers mean what the step says.
enum class Op : std::uint8_t {
  Clear,       // the back buffer filled whole: a = 0 the clear colour, else another
  FillPart,    // a part of the back buffer filled with ink at (a, b)
  Sprite,      // sprite a % 3 (holed, all keyed, opaque) onto the back buffer at (b, c); keyed unless a >= 3
  Stretch,     // the holed sprite stretched (and mirrored when a is odd) onto the back buffer at (b, c)
  View,        // the work surface's view from (a, b) copied over the whole back buffer
  DrawMap,     // the work surface cleared (a = 0) or not, and sprite a % 3 drawn on it at (b, c)
  DrawPanel,   // the panel filled with its colour (or the clear colour when a is odd), a sprite at (b, c)
  CopyPanel,   // the panel copied over the lower-right quarter: a = 0 whole, 1 keyed, 2 a part
  LockRead,    // a read-only lock of surface a % 4 (work, back buffer, panel, primary), of one pixel if a >= 4
  LockWrite,   // one pixel of ink written through a lock of the back buffer at (b, c)
  DeviceContext,  // one pixel set through a device context of the back buffer (the work surface if a is odd)
  Direct,      // the holed sprite copied straight onto the primary, inside the window at (b, c)
  Present,     // the back buffer shown: a blit into the window, or a flip
};
inline constexpr int kOps = 13;

struct Step {
  Op op;
  int a = 0, b = 0, c = 0;
};

// How a sequence shows its frames.
enum class Showing { Window, FlipChain };

// A sequence as the source text of its steps, to keep a failing one as a case.
inline std::string Describe(const std::vector<Step>& steps) {
  static constexpr const char* kNames[kOps] = {"Clear",    "FillPart",  "Sprite",        "Stretch", "View",
                                               "DrawMap",  "DrawPanel", "CopyPanel",     "LockRead", "LockWrite",
                                               "DeviceContext", "Direct", "Present"};
  std::ostringstream s;
  for (const Step& st : steps)
    s << "{Op::" << kNames[int(st.op)] << ", " << st.a << ", " << st.b << ", " << st.c << "}, ";
  return s.str();
}

// What is left of a failing sequence when every step whose removal keeps it failing is gone.
// `failure` plays a sequence and says how it failed ("" when it did not).
template <class Failure>
std::vector<Step> Minimised(std::vector<Step> steps, Failure&& failure) {
  for (std::size_t chunk = steps.size() / 2; chunk >= 1; chunk /= 2)
    for (std::size_t i = 0; i + chunk <= steps.size();) {
      std::vector<Step> shorter = steps;
      shorter.erase(shorter.begin() + std::ptrdiff_t(i), shorter.begin() + std::ptrdiff_t(i + chunk));
      if (!failure(shorter).empty()) steps = std::move(shorter);
      else i += chunk;
    }
  return steps;
}

inline constexpr HWND kGameWindow{7};
inline constexpr RECT kGameClient{100, 50, 420, 290};  // 320 x 240
inline constexpr DWORD kClearColour = 0x203040, kOtherColour = 0x102030, kInkColour = 0xE0D0C0,
                       kPanelColour = 0x000000, kKey = 0x000001;

// A display and the surfaces a sequence draws on.
class GameDisplay {
 public:
  GameDisplay(Showing showing, bool noCache)
      : showing_(showing),
        noCache_(noCache),
        backend_(std::make_shared<LiteralBackend>(kGameWindow, kGameClient)),
        adapter_(std::make_shared<VirtualAdapter>(StandardAdapterConfig(), backend_)) {
    ScopedAdapter installed(adapter_);
    EXPECT_EQ(DirectDrawCreateEx(nullptr, dd_.PutVoid(), IID_IDirectDraw7, nullptr), DD_OK);
    const bool window = showing == Showing::Window;
    EXPECT_EQ(dd_->SetCooperativeLevel(kGameWindow, window ? DDSCL_NORMAL : DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    if (!window) {
      EXPECT_EQ(dd_->SetDisplayMode(640, 480, 32, 0, 0), DD_OK);
    }
    DDSURFACEDESC2 chain = Desc();
    chain.dwFlags = DDSD_CAPS | (window ? 0 : DDSD_BACKBUFFERCOUNT);
    chain.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | (window ? 0 : DDSCAPS_FLIP | DDSCAPS_COMPLEX);
    chain.dwBackBufferCount = window ? 0 : 1;
    EXPECT_EQ(dd_->CreateSurface(&chain, primary_.Put(), nullptr), DD_OK);
    if (window) {
      EXPECT_EQ(dd_->CreateClipper(0, clipper_.Put(), nullptr), DD_OK);
      EXPECT_EQ(clipper_->SetHWnd(0, kGameWindow), DD_OK);
      EXPECT_EQ(primary_->SetClipper(clipper_.Get()), DD_OK);
      back_ = Offscreen(DWORD(kGameClient.Width()), DWORD(kGameClient.Height()));
    } else {
      DDSCAPS2 want{DDSCAPS_BACKBUFFER, 0, 0, {0}};
      EXPECT_EQ(primary_->GetAttachedSurface(&want, back_.Put()), DD_OK);
    }
    DDSURFACEDESC2 d = Desc();
    EXPECT_EQ(back_->GetSurfaceDesc(&d), DD_OK);
    width_ = LONG(d.dwWidth);
    height_ = LONG(d.dwHeight);
    work_ = Offscreen(DWORD(width_ * 3 / 2), DWORD(height_ * 3 / 2));
    panel_ = Offscreen(DWORD(width_ / 2), DWORD(height_ / 2));
    sheet_ = Offscreen(48, 16);
    // Three sprites: ink with a keyed hole, all keyed, opaque.
    Fill(sheet_.Get(), nullptr, kInkColour);
    RECT hole{6, 6, 10, 10}, keyed{16, 0, 32, 16}, opaque{32, 0, 48, 16};
    Fill(sheet_.Get(), &hole, kKey);
    Fill(sheet_.Get(), &keyed, kKey);
    Fill(sheet_.Get(), &opaque, 0x406080);
    DDCOLORKEY key{kKey, kKey};
    EXPECT_EQ(sheet_->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    EXPECT_EQ(panel_->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    Fill(work_.Get(), nullptr, kClearColour);
    Fill(panel_.Get(), nullptr, kPanelColour);
  }
  ~GameDisplay() {
    if (showing_ == Showing::FlipChain) {
      dd_->RestoreDisplayMode();
      dd_->SetCooperativeLevel(kGameWindow, DDSCL_NORMAL);
    }
  }

  LONG Width() const { return width_; }
  LONG Height() const { return height_; }
  const LiteralBackend& Shown() const { return *backend_; }

  // Plays one step; a read-only lock hands back what it read.
  void Play(const Step& s, Image* read = nullptr) {
    // Positions reach a little past the edges, where blits are refused or cut.
    const LONG x = LONG(s.b) % (width_ + 8) - 8, y = LONG(s.c) % (height_ + 8) - 8;
    switch (s.op) {
      case Op::Clear: Fill(back_.Get(), nullptr, s.a == 0 ? kClearColour : kOtherColour); break;
      case Op::FillPart: {
        RECT r{x, y, x + 5 + s.a % 90, y + 3 + s.a % 40};
        if (RECT{0, 0, width_, height_}.Contains(r)) Fill(back_.Get(), &r, kInkColour);
        break;
      }
      case Op::Sprite: Sprite(back_.Get(), s.a % 3, x, y, s.a < 3 ? DDBLT_KEYSRC : 0); break;
      case Op::Stretch: {
        RECT to{x, y, x + 24 + s.a % 20, y + 10 + s.a % 13};
        if (!RECT{0, 0, width_, height_}.Contains(to)) break;
        RECT from{0, 0, 16, 16};
        DDBLTFX fx{};
        fx.dwSize = kSizeDDBLTFX;
        fx.dwDDFX = s.a % 2 ? DDBLTFX_MIRRORLEFTRIGHT : 0;
        EXPECT_EQ(back_->Blt(&to, sheet_.Get(), &from, DDBLT_WAIT | DDBLT_KEYSRC | DDBLT_DDFX, &fx), DD_OK);
        break;
      }
      case Op::View: {
        const LONG vx = LONG(s.a) % (width_ / 2 + 1), vy = LONG(s.b) % (height_ / 2 + 1);
        RECT from{vx, vy, vx + width_, vy + height_};
        EXPECT_EQ(back_->Blt(nullptr, work_.Get(), &from, DDBLT_WAIT, nullptr), DD_OK);
        break;
      }
      case Op::DrawMap: {
        if (s.a % 2 == 0) Fill(work_.Get(), nullptr, kClearColour);
        Sprite(work_.Get(), s.a % 3, LONG(s.b) % (width_ * 3 / 2), LONG(s.c) % (height_ * 3 / 2), DDBLT_KEYSRC);
        break;
      }
      case Op::DrawPanel:
        Fill(panel_.Get(), nullptr, s.a % 2 ? kClearColour : kPanelColour);
        Sprite(panel_.Get(), 0, LONG(s.b) % (width_ / 2) - 8, LONG(s.c) % (height_ / 2) - 8, DDBLT_KEYSRC);
        break;
      case Op::CopyPanel: {
        RECT from{0, 0, width_ / 2, height_ / 2};
        if (s.a % 3 == 2) from = {10, 8, width_ / 2 - 20, height_ / 2 - 4};
        RECT to = from.Translated(width_ / 2, height_ / 2);
        EXPECT_EQ(back_->Blt(&to, panel_.Get(), &from, DDBLT_WAIT | (s.a % 3 == 1 ? DDBLT_KEYSRC : 0), nullptr), DD_OK);
        break;
      }
      case Op::LockRead: {
        IDirectDrawSurface7* surfaces[] = {work_.Get(), back_.Get(), panel_.Get(), primary_.Get()};
        IDirectDrawSurface7* surface = surfaces[s.a % 4];
        RECT part = Part(surface);
        if (s.a >= 4) part = {part.Left, part.Top, part.Left + 1, part.Top + 1};  // a colour match's one pixel
        Image got = ReadPixels(surface, part, DDLOCK_READONLY);
        if (read) *read = std::move(got);
        break;
      }
      case Op::LockWrite: {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) break;
        DDSURFACEDESC2 d = Desc();
        EXPECT_EQ(back_->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        static_cast<DWORD*>(d.lpSurface)[y * (d.lPitch / 4) + x] = kInkColour;
        EXPECT_EQ(back_->Unlock(nullptr), DD_OK);
        break;
      }
      case Op::DeviceContext: {
        IDirectDrawSurface7* surface = s.a % 2 ? work_.Get() : back_.Get();
        HDC dc = nullptr;
        EXPECT_EQ(surface->GetDC(&dc), DD_OK);
        SetPixel(dc, x, y, RGB(255, 255, 255));
        EXPECT_EQ(surface->ReleaseDC(dc), DD_OK);
        break;
      }
      case Op::Direct: {
        if (showing_ != Showing::Window) break;
        const LONG dx = LONG(s.b) % (kGameClient.Width() - 16), dy = LONG(s.c) % (kGameClient.Height() - 16);
        Sprite(primary_.Get(), 0, kGameClient.Left + dx, kGameClient.Top + dy, 0);
        break;
      }
      case Op::Present:
        if (showing_ == Showing::Window) {
          RECT client = kGameClient;
          EXPECT_EQ(primary_->Blt(&client, back_.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
        } else {
          EXPECT_EQ(primary_->Flip(nullptr, DDFLIP_WAIT), DD_OK);
        }
        break;
    }
    if (noCache_) {
      for (IDirectDrawSurface7* surface : {work_.Get(), back_.Get(), panel_.Get(), sheet_.Get(), primary_.Get()})
        ReadPixels(surface, Part(surface), 0);
    }
  }

  // Every surface as its pixels read, one after the other.
  std::vector<Image> Surfaces() {
    std::vector<Image> all;
    for (IDirectDrawSurface7* surface : {work_.Get(), back_.Get(), panel_.Get(), primary_.Get()})
      all.push_back(ReadPixels(surface, Part(surface), DDLOCK_READONLY));
    return all;
  }

 private:
  static DDSURFACEDESC2 Desc() { return EmptyDesc(); }
  static RECT Bounds(IDirectDrawSurface7* s) {
    DDSURFACEDESC2 d = Desc();
    EXPECT_EQ(s->GetSurfaceDesc(&d), DD_OK);
    return {0, 0, LONG(d.dwWidth), LONG(d.dwHeight)};
  }
  // What a sequence reads of a surface: a windowed primary only under the window.
  RECT Part(IDirectDrawSurface7* s) const {
    return s == primary_.Get() && showing_ == Showing::Window ? kGameClient : Bounds(s);
  }
  ComPtr<IDirectDrawSurface7> Offscreen(DWORD width, DWORD height) { return SystemOffscreen(dd_.Get(), width, height); }
  static void Fill(IDirectDrawSurface7* s, RECT* r, DWORD color) {
    DDBLTFX fx{};
    fx.dwSize = kSizeDDBLTFX;
    fx.dwFillColor = color;
    EXPECT_EQ(s->Blt(r, nullptr, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &fx), DD_OK);
  }
  void Sprite(IDirectDrawSurface7* onto, int which, LONG x, LONG y, DWORD flags) {
    RECT to{x, y, x + 16, y + 16}, from{16 * which, 0, 16 * which + 16, 16};
    const RECT bounds = Bounds(onto);
    if (!bounds.Contains(to)) return;
    EXPECT_EQ(onto->Blt(&to, sheet_.Get(), &from, DDBLT_WAIT | flags, nullptr), DD_OK);
  }
  Showing showing_;
  bool noCache_;
  std::shared_ptr<LiteralBackend> backend_;
  std::shared_ptr<VirtualAdapter> adapter_;
  ComPtr<IDirectDraw7> dd_;
  ComPtr<IDirectDrawSurface7> primary_, back_, work_, panel_, sheet_;
  ComPtr<IDirectDrawClipper> clipper_;
  LONG width_ = 0, height_ = 0;
};

// How many sequences a test plays of the `usual` number: VORN_FRAME_ROUNDS times as many, for
// longer runs by hand, and an eighth under the address sanitizer, which runs the drawing many
// times slower, so that the suite stays within seconds.
inline std::uint32_t Sequences(std::uint32_t usual) {
  const char* rounds = std::getenv("VORN_FRAME_ROUNDS");
  const std::uint32_t times = rounds && std::atoi(rounds) > 0 ? std::uint32_t(std::atoi(rounds)) : 1;
#if defined(__SANITIZE_ADDRESS__)
  usual = (usual + 7) / 8;
#endif
  return usual * times;
}

// A seeded sequence of frames much like a game's: most frames clear, copy a view and the panel,
// draw sprites and present; some skip the present, lock surfaces, or draw in other ways.
inline std::vector<Step> RandomSequence(std::uint32_t seed, int steps) {
  std::mt19937 rng(seed);
  const auto n = [&](int below) { return int(rng() % std::uint32_t(below)); };
  std::vector<Step> out;
  while (int(out.size()) < steps) {
    if (n(4) != 0) out.push_back({Op::Clear, n(8) == 0 ? 1 : 0});
    if (n(3) != 0) out.push_back({Op::View, n(400), n(400)});
    for (int i = n(4); i > 0; --i) {
      const Op op = Op(n(kOps - 1));  // any step but a present
      out.push_back({op, n(8), n(700), n(500)});
    }
    if (n(3) != 0) out.push_back({Op::CopyPanel, n(6) == 0 ? 1 + n(2) : 0});
    if (n(4) != 0) out.push_back({Op::Present});
  }
  out.resize(std::size_t(steps));
  return out;
}

}  // namespace vorn::plat::test

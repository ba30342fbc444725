// The implementations behind the 2D display interfaces. Internal to the platform layer.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <typeinfo>
#include <vector>

#include "platform/adapter.h"
#include "platform/blit/detail/blit.h"
#include "platform/blit/detail/pixel_io.h"
#include "platform/ddraw.h"
#include "platform/detail/known_fill.h"
#include "platform/detail/pixel_store.h"

namespace vorn::plat {

class SurfaceImpl;

// What a display object shares with the objects it makes: the adapter, the driver it drives
// and the window it cooperates with. It outlives the display object while surfaces use it.
struct DeviceState {
  std::shared_ptr<VirtualAdapter> adapter;
  std::size_t driver = 0;
  HWND window = NullHWND;
  bool exclusive = false;
  SurfaceImpl* primary = nullptr;  // the primary surface made on this device, while it lives

  const DriverDesc& Driver() const { return adapter->Config().drivers[driver]; }
  HRESULT Fault(std::string_view operation) const { return adapter->Faults().Check(operation); }
};

class ClipperImpl final : public RefCounted<IDirectDrawClipper> {
 public:
  explicit ClipperImpl(std::shared_ptr<DeviceState> device) : device_(std::move(device)) {}
  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT SetHWnd(DWORD flags, HWND window) override;
  HRESULT GetHWnd(HWND* window) override;

  HWND Window() const { return window_; }
  const std::shared_ptr<DeviceState>& Device() const { return device_; }
  // The part of the desktop a blit may touch: the window's client area while it is visible.
  // False when no window is bound.
  bool ClipRegion(RECT& region) const;

 private:
  std::shared_ptr<DeviceState> device_;
  HWND window_ = NullHWND;
};

class PaletteImpl final : public RefCounted<IDirectDrawPalette> {
 public:
  PaletteImpl(std::shared_ptr<DeviceState> device, const PALETTEENTRY* entries);
  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT SetEntries(DWORD flags, DWORD start, DWORD count, const PALETTEENTRY* entries) override;
  HRESULT GetEntries(DWORD flags, DWORD start, DWORD count, PALETTEENTRY* entries) override;

  const PALETTEENTRY* Entries() const { return entries_.data(); }
  // A palette set on a primary surface is what the display shows: the system palette.
  void ShownOnScreen(bool shown);

 private:
  void ShowOnScreen() const;

  std::shared_ptr<DeviceState> device_;
  std::array<PALETTEENTRY, 256> entries_{};
  int screenUses_ = 0;
};

class SurfaceImpl final : public RefCounted<IDirectDrawSurface7> {
 public:
  struct Shape {
    DWORD caps;  // final capabilities, memory placement included
    DWORD width;
    DWORD height;
    DDPIXELFORMAT format;
    std::optional<PixelLayout> layout;  // none for depth buffers
    DWORD videoBytes;                   // charged to the driver's video memory
  };
  SurfaceImpl(std::shared_ptr<DeviceState> device, const Shape& shape);
  ~SurfaceImpl() override;

  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, HANDLE event) override;
  HRESULT Unlock(RECT* rect) override;
  HRESULT GetDC(HDC* dc) override;
  HRESULT ReleaseDC(HDC dc) override;
  HRESULT Blt(RECT* dstRect, IDirectDrawSurface7* src, RECT* srcRect, DWORD flags, DDBLTFX* fx) override;
  HRESULT Flip(IDirectDrawSurface7* target, DWORD flags) override;
  HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key) override;
  HRESULT GetColorKey(DWORD flags, DDCOLORKEY* key) override;
  HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc) override;
  HRESULT GetCaps(DDSCAPS2* caps) override;
  HRESULT GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** surface) override;
  HRESULT AddAttachedSurface(IDirectDrawSurface7* surface) override;
  HRESULT DeleteAttachedSurface(DWORD flags, IDirectDrawSurface7* surface) override;
  HRESULT SetClipper(IDirectDrawClipper* clipper) override;
  HRESULT GetClipper(IDirectDrawClipper** clipper) override;
  HRESULT SetPalette(IDirectDrawPalette* palette) override;
  HRESULT GetPalette(IDirectDrawPalette** palette) override;
  HRESULT IsLost() override;
  HRESULT Restore() override;

  // The back buffer of a flip chain, made with its front buffer.
  void AttachBackBuffer(SurfaceImpl* back);
  // Puts the buffer that was the primary at creation back in front (shows the desktop's picture).
  void FlipToFront();
  void MarkLost();

  DWORD Caps() const { return caps_; }
  DWORD Width() const { return width_; }
  DWORD Height() const { return height_; }
  const DDPIXELFORMAT& Format() const { return format_; }
  bool InVideoMemory() const { return (caps_ & (DDSCAPS_VIDEOMEMORY | DDSCAPS_NONLOCALVIDMEM)) != 0; }
  bool Lost() const { return lost_; }
  SurfaceImpl* AttachedDepthBuffer() const;
  const std::shared_ptr<DeviceState>& Device() const { return device_; }
  // The read view: the pixels as the blitter and device contexts see them, everything waiting
  // written. Every blit builds two, so it is built inline.
  [[gnu::always_inline]] PixelBuffer View() const {
    if (store_.Waiting()) [[unlikely]] WriteWaiting();
    return store_.Raw(Palette());
  }

 private:
  // The write scope: every change of this surface's pixels is made inside one. Opening it
  // settles what must go first (this surface's kept frame and, when a primary keeps these pixels
  // as its frame, that frame; with kWhole every pixel is about to be overwritten, so the primary
  // takes the memory instead). Closing it restates the surface and shows `shown` on a primary.
  // The drawing goes through Pixels(), whose operations record what they change.
  class Change {
   public:
    enum Reach { kPart, kWhole, kReadOnly };
    Change(SurfaceImpl& surface, const RECT& shown, Reach reach = kPart);
    ~Change();
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;
    PixelStore& Pixels() const { return surface_.store_; }

   private:
    SurfaceImpl& surface_;
    RECT shown_;
  };

  // Only palettized pixels look up the palette they are read through.
  const PALETTEENTRY* Palette() const { return layout_ == PixelLayout::Pal8 ? ReadPalette() : nullptr; }
  // Writes what the store still waits to write, and restates.
  void WriteWaiting() const;
  // Draws a blit from src's read view into this surface's store, which records what it changed.
  void DrawFrom(const SurfaceImpl& src, const BlitParams& p) { store_.BlitFrom(src.store_, src.View(), p, Palette()); }
  RECT Bounds() const { return {0, 0, LONG(width_), LONG(height_)}; }
  bool Busy() const { return locked_ || dc_ != nullptr; }
  DWORD PixelMask() const;
  void FillDesc(DDSURFACEDESC2& desc) const;
  HWND ShowingWindow() const;
  bool ShownInWindow() const;
  const PALETTEENTRY* ReadPalette() const;
  // Shows a change of a primary surface's pixels; asked on every blit, so the answer for
  // other surfaces is given inline.
  void Present(const RECT& dirty) {
    if (caps_ & DDSCAPS_PRIMARYSURFACE) PresentPrimary(dirty);
  }
  void PresentPrimary(const RECT& dirty);
  // Blt's every case, each check in the order the callers see.
  HRESULT BltChecked(RECT* dstRect, IDirectDrawSurface7* srcSurface, RECT* srcRect, DWORD flags, DDBLTFX* fx);
  // The keys, blending and mirroring a blit from this surface asks for (fx is read only under
  // the flags that need it).
  HRESULT ReadEffects(DWORD flags, const DDBLTFX* fx, BlitParams& p) const;
  // Where a blit to dst may draw: its checks, and the part of dst they leave.
  HRESULT Clip(const RECT& dst, RECT& clip) const;
  // A colour fill of clip (not empty) with a raw colour.
  void FillClip(const RECT& clip, DWORD color);
  // The blit a game makes most, decided by a few tests: an unscaled copy from another surface of
  // the same layout, keyed by the source's own key or not, inside both surfaces, where neither
  // is lost, locked, in a device context, waiting to be zeroed or showing a kept frame, and the
  // destination is neither a primary, clipped, nor kept as a primary's frame. Every such call
  // would pass BltChecked's checks and draw the same pixels, but for long rows from a source
  // whose record is known, of which the store's blit copies less.
  bool IsStraight(const RECT& dstRect, const SurfaceImpl* src, const RECT& srcRect, DWORD flags) const;
  // Draw a blit IsStraight accepted: rows under 16 bytes a pixel at a time in place (of pixels
  // of Bpp bytes), longer ones by the row kernels, in a call of their own so that the short
  // rows' call saves few registers.
  template <int Bpp>
  void DrawSmall(const RECT& dstRect, const SurfaceImpl& src, const RECT& srcRect, bool keyed);
  HRESULT DrawRows(const RECT& dstRect, const SurfaceImpl& src, const RECT& srcRect, bool keyed);
  // Neither lost, locked, in a device context, waiting to be zeroed or filled, nor showing a
  // kept frame.
  bool AtRest() const { return layout_ && !lost_ && !Busy() && !store_.Waiting() && !shown_.pending; }
  // IsStraight's view of this surface in one value, so that a call tests both surfaces' state
  // with one compare: the pixel layout, whether the surface is AtRest (kStraightSource), and
  // whether it may also be drawn on at once (kStraightTarget: neither a primary nor clipped;
  // whether a primary keeps it as its frame IsStraight asks the store). Zero for depth buffers.
  // A target bit never comes without the source bit, so dst.straight_ == (src.straight_ |
  // kStraightTarget) says: same layout, the destination free to draw on, the source settled.
  static constexpr std::uint32_t kStraightSource = 1, kStraightTarget = 2;
  std::uint32_t StraightState() const;
  // Recomputes straight_: only the setters below, the write scope and the read view call it.
  void Restate() const { straight_ = StraightState(); }
  void SetLost(bool lost) { lost_ = lost, Restate(); }
  void SetLock(bool locked, const RECT& r = {}, bool readOnly = false) {
    locked_ = locked;
    if (locked) lockRect_ = r, lockReadOnly_ = readOnly;
    Restate();
  }
  void SetDC(HDC dc) { dc_ = dc, Restate(); }
  void HoldClipper(ClipperImpl* clipper) { clipper_ = Held<ClipperImpl>(clipper), Restate(); }
  HRESULT BltChecks(const SurfaceImpl* src) const {
    if (!layout_ || (src && !src->layout_)) return DDERR_UNSUPPORTED;  // no depth blits
    if (lost_ || (src && src->lost_)) return DDERR_SURFACELOST;
    if (Busy() || (src && src->Busy())) return DDERR_SURFACEBUSY;
    return DD_OK;
  }

  // A windowed primary does not copy a presented frame into its pixels under the window: it
  // keeps the frame aside (ShownFrame) and copies it in only when its pixels are next read or
  // changed. Whoever looks sees the same pixels as if it had been copied at once. These live in
  // surface_frame.cpp.
  bool Defer(SurfaceImpl* src, const RECT& srcRect, const BlitParams& p);  // on a primary
  // Shows the frame just kept, whose pixels the record describes.
  void PresentFrame(const KnownFill& fill);
  // Copies a kept frame into this surface's pixels. Every write scope asks, so the answer for a
  // surface without one is given inline.
  void Settle() {
    if (shown_.pending) CopyShown();
  }
  void CopyShown();
  // Forgets a kept frame without copying it (the pixels under it are about to be replaced).
  void DropShown();
  // Before this surface's pixels change: settles its own kept frame and, when its device's
  // primary keeps these pixels as its frame, lets it copy them first (or, when every pixel is
  // about to be overwritten, take the store itself and hand over another of the same shape).
  void HandOver(bool whole);
  void KeepFrame();
  // Flip's exchange of the buffers' stores with the back buffer's, and its present.
  void SwapWithBack();
  // Before this surface's pixels are thrown away (restored or freed): a kept frame of its own
  // goes with them, a primary that keeps them as its frame copies them first.
  void Discard();
  // The kept frame as it is shown: indices through the screen's palette.
  PixelBuffer Frame() const;

  std::shared_ptr<DeviceState> device_;
  DWORD caps_;
  DWORD width_;
  DWORD height_;
  DDPIXELFORMAT format_;
  std::optional<PixelLayout> layout_;
  // What every blit asks, reached without going through the device and its adapter.
  FaultInjector& faults_ = device_->adapter->Faults();
  int bytesPerPixel_ = layout_ ? Info(*layout_).bytesPerPixel : 0;
  DWORD videoBytes_;
  PixelStore store_;  // the pixels and what is known of them; traded whole by flips and kept frames
  bool lost_ = false;
  bool locked_ = false;
  bool lockReadOnly_ = false;
  RECT lockRect_{};
  HDC dc_ = nullptr;
  bool hasSrcKey_ = false;
  DDCOLORKEY srcKey_{};
  // The source key as the blitter tests it, worked out when it is set; srcKeysAny_ is false for
  // a key that covers no pixel.
  blit_detail::KeyRange srcKeyTest_{};
  bool srcKeysAny_ = false;
  Held<ClipperImpl> clipper_;
  Held<PaletteImpl> palette_;
  Held<SurfaceImpl> backBuffer_;           // flip chain, implicit
  bool flipped_ = false;                   // the chain shows the other buffer
  std::vector<Held<SurfaceImpl>> attached_;  // explicit attachments (depth buffers)
  SurfaceImpl* attachedTo_ = nullptr;      // the surface this one is attached to

  struct ShownFrame {
    bool pending = false;
    PixelStore* block = nullptr;    // a surface's store whose pixels are the frame, until they change
    PixelStore kept;                // the frame's store once its source moved on
    PixelBuffer picture;            // the frame: the source's pixels, or those kept
    RECT area{};                    // where it lies on this surface
    // The last frame presented, so that the next one can tell the backend what it changes.
    std::uint64_t lastPresent = 0;
    KnownFill lastFill;  // what that frame's pixels were known to hold
    RECT lastArea{};
  } shown_;
  // StraightState(), as of the last change; last, so that what it reads is made before it.
  mutable std::uint32_t straight_ = StraightState();
};

inline SurfaceImpl::Change::Change(SurfaceImpl& surface, const RECT& shown, Reach reach)
    : surface_(surface), shown_(shown) {
  if (reach == kReadOnly) surface.Settle();
  else if (surface.shown_.pending || surface.store_.Shown()) surface.HandOver(reach == kWhole);
}

inline SurfaceImpl::Change::~Change() {
  surface_.Restate();
  surface_.Present(shown_);
}

// The implementation object behind an interface pointer that this layer handed out.
SurfaceImpl* Impl(IDirectDrawSurface7* surface);
ClipperImpl* Impl(IDirectDrawClipper* clipper);
PaletteImpl* Impl(IDirectDrawPalette* palette);
// Impl for a surface on the paths every blit takes. This layer's surfaces are all SurfaceImpl,
// a final class, so an exact type test is enough and no hierarchy is searched. The class's type
// record is made once, in this library, with its virtual table, so comparing its address is
// that test, one dependent load shorter than comparing names.
[[gnu::always_inline]] inline SurfaceImpl* Own(IDirectDrawSurface7* surface) {
  return surface && &typeid(*surface) == &typeid(SurfaceImpl) ? static_cast<SurfaceImpl*>(surface) : nullptr;
}

}  // namespace vorn::plat

// The virtual adapter, its standard configuration, pixel-format descriptions, fault injection
// and the installed current adapter.
#include "platform/adapter.h"

#include <algorithm>

#include "platform/detail/objects.h"
#include "platform/headless/headless_backend.h"

namespace vorn::plat {

namespace {

// Holds the one installed adapter. The function-local static is built on first use, so it does not
// depend on the order in which other globals start, and the reference lets InstallAdapter swap it
// in place.
std::shared_ptr<VirtualAdapter>& Installed() {
  static std::shared_ptr<VirtualAdapter> adapter;
  return adapter;
}

}  // namespace

AdapterConfig StandardAdapterConfig() {
  AdapterConfig c;
  // Gives 12 modes, the four sizes at 8 bits first; the last one, 1280x1024 at 32 bits, equals the
  // default desktop mode.
  for (DWORD bpp : {8u, 16u, 32u})
    for (auto [w, h] : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}, {1280u, 1024u}})
      c.modes.push_back({w, h, bpp, 60});
  DriverDesc primary;
  primary.description = "Primary Display Driver";
  primary.name = "display";
  primary.caps = DDCAPS_3D;
  primary.surfaceCaps = DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE | DDSCAPS_ZBUFFER;
  primary.hardware3D = true;
  primary.transformAndLighting = true;
  primary.videoMemory = 16u << 20;
  c.drivers.push_back(primary);
  c.depthFormats = {DepthFormat(32, 8), DepthFormat(16, 0), DepthFormat(24, 0), DepthFormat(32, 0)};
  c.textureFormats = {PixelFormatOf(PixelLayout::RGB565),   PixelFormatOf(PixelLayout::RGB555),
                      PixelFormatOf(PixelLayout::ARGB1555), PixelFormatOf(PixelLayout::ARGB4444),
                      PixelFormatOf(PixelLayout::XRGB8888), PixelFormatOf(PixelLayout::ARGB8888),
                      PixelFormatOf(PixelLayout::Pal8),     LuminanceFormat(8, 0),
                      BumpFormat(),                         FourCCFormat(MakeFourCC('D', 'X', 'T', '1'))};
  return c;
}

DDPIXELFORMAT PixelFormatOf(PixelLayout layout) {
  const LayoutInfo& i = Info(layout);
  DDPIXELFORMAT f{};
  f.dwSize = kSizeDDPIXELFORMAT;
  f.dwRGBBitCount = DWORD(i.bitsPerPixel);
  // A palette index has no colour masks, so they stay 0; LayoutOf likewise recognises this layout
  // by its flag alone.
  if (layout == PixelLayout::Pal8) {
    f.dwFlags = DDPF_RGB | DDPF_PALETTEINDEXED8;
    return f;
  }
  f.dwFlags = DDPF_RGB | (i.aMask ? DDPF_ALPHAPIXELS : 0);
  f.dwRBitMask = i.rMask;
  f.dwGBitMask = i.gMask;
  f.dwBBitMask = i.bMask;
  f.dwRGBAlphaBitMask = i.aMask;
  return f;
}

// Depth takes the low bits and stencil the bits above: (32, 8) leaves 24 depth bits, with masks
// 0x00FFFFFF and 0xFF000000. stencilBits must not exceed zBits, or the unsigned difference wraps.
DDPIXELFORMAT DepthFormat(DWORD zBits, DWORD stencilBits) {
  DDPIXELFORMAT f{};
  f.dwSize = kSizeDDPIXELFORMAT;
  f.dwFlags = DDPF_ZBUFFER | (stencilBits ? DDPF_STENCILBUFFER : 0);
  f.dwZBufferBitDepth = zBits;
  f.dwStencilBitDepth = stencilBits;
  const DWORD depthBits = zBits - stencilBits;
  // Shifting a 32-bit value by 32 is undefined, so a full 32-bit depth takes its mask as a
  // constant.
  f.dwZBitMask = depthBits >= 32 ? 0xFFFFFFFFu : ((DWORD{1} << depthBits) - 1);
  f.dwStencilBitMask = stencilBits ? (((DWORD{1} << stencilBits) - 1) << depthBits) : 0;
  return f;
}

DDPIXELFORMAT LuminanceFormat(DWORD luminanceBits, DWORD alphaBits) {
  DDPIXELFORMAT f{};
  f.dwSize = kSizeDDPIXELFORMAT;
  f.dwFlags = DDPF_LUMINANCE | (alphaBits ? DDPF_ALPHAPIXELS : 0);
  f.dwRGBBitCount = luminanceBits + alphaBits;
  // Luminance lies in the low bits with alpha above it: (8, 8) would give 16 bits with masks
  // 0x00FF and 0xFF00.
  f.dwRBitMask = (DWORD{1} << luminanceBits) - 1;
  f.dwRGBAlphaBitMask = alphaBits ? ((DWORD{1} << alphaBits) - 1) << luminanceBits : 0;
  return f;
}

DDPIXELFORMAT BumpFormat() {
  DDPIXELFORMAT f{};
  f.dwSize = kSizeDDPIXELFORMAT;
  f.dwFlags = DDPF_BUMPDUDV;
  f.dwRGBBitCount = 16;  // signed 8-bit du and dv
  f.dwRBitMask = 0x00FF;
  f.dwGBitMask = 0xFF00;
  return f;
}

DDPIXELFORMAT FourCCFormat(DWORD fourCC) {
  DDPIXELFORMAT f{};
  f.dwSize = kSizeDDPIXELFORMAT;
  f.dwFlags = DDPF_FOURCC;
  f.dwFourCC = fourCC;
  return f;
}

std::optional<PixelLayout> LayoutOf(const DDPIXELFORMAT& f) {
  // Under these flags the record's count and mask fields carry other meanings, so they must be
  // ruled out before any mask is compared.
  if (f.dwFlags & (DDPF_FOURCC | DDPF_ZBUFFER | DDPF_LUMINANCE | DDPF_BUMPLUMINANCE | DDPF_BUMPDUDV))
    return std::nullopt;
  if (f.dwFlags & DDPF_PALETTEINDEXED8) return PixelLayout::Pal8;
  if (!(f.dwFlags & DDPF_RGB)) return std::nullopt;
  // The alpha mask counts only when its flag is set; without the flag, the format matches a layout
  // that has no alpha.
  const DWORD alpha = (f.dwFlags & DDPF_ALPHAPIXELS) ? f.dwRGBAlphaBitMask : 0;
  for (int l = 1; l < kPixelLayoutCount; ++l) {
    const LayoutInfo& i = kLayouts[l];
    // Bit count and all four masks must match exactly. The cast relies on kLayouts being indexed
    // by the enumerators' values.
    if (DWORD(i.bitsPerPixel) == f.dwRGBBitCount && i.rMask == f.dwRBitMask && i.gMask == f.dwGBitMask &&
        i.bMask == f.dwBBitMask && i.aMask == alpha)
      return static_cast<PixelLayout>(l);
  }
  return std::nullopt;
}

std::optional<PixelLayout> LayoutForDepth(DWORD bitsPerPixel) {
  switch (bitsPerPixel) {
    case 8: return PixelLayout::Pal8;
    case 16: return PixelLayout::RGB565;
    case 24: return PixelLayout::RGB888;
    case 32: return PixelLayout::XRGB8888;
    default: return std::nullopt;
  }
}

std::chrono::steady_clock::time_point NextVerticalBlank(std::chrono::steady_clock::time_point now,
                                                        DWORD refreshRate) {
  using namespace std::chrono;
  const nanoseconds period{1'000'000'000LL / (refreshRate ? refreshRate : 60)};
  const auto since = now.time_since_epoch();
  // The + 1 makes the result later than now even when now falls exactly on a blank. At 60 Hz the
  // period is 16,666,666 ns, so 40,000,000 ns gives 2 + 1 periods, or 49,999,998 ns.
  return steady_clock::time_point(duration_cast<steady_clock::duration>((since / period + 1) * period));
}

void FaultInjector::FailCall(std::string operation, int n, HRESULT code) {
  rules_.push_back({std::move(operation), n, code});
}

HRESULT FaultInjector::CheckRules(std::string_view operation) {
  for (auto it = rules_.begin(); it != rules_.end(); ++it) {
    // Only a rule for this operation is counted down, so n = 3 lets two calls pass and fails the
    // third. The first rule to come due ends the search, and rules behind it do not count that
    // call: two "Blt" rules with n = 1 fail two calls in a row.
    if (it->operation != operation || --it->remaining > 0) continue;
    const HRESULT code = it->code;
    rules_.erase(it);  // no allocation: erasing only moves the rules behind it
    return code;
  }
  return DD_OK;
}

void FaultInjector::KeepReference(IUnknown* object) { kept_.push_back(ComPtr<IUnknown>::Share(object)); }

void FaultInjector::Clear() {
  rules_.clear();
  kept_.clear();
}

// config_ is declared before mode_ and videoUsed_, so it is already filled when they are set from
// it. Keep that member order.
VirtualAdapter::VirtualAdapter(AdapterConfig config, std::shared_ptr<Backend> backend)
    : config_(std::move(config)),
      backend_(backend ? std::move(backend) : std::make_shared<HeadlessBackend>()),
      mode_(config_.desktop),
      videoUsed_(config_.drivers.size(), 0) {
  backend_->OnDisplayLost([this] {
    // In a window the report is ignored; in full screen only surfaces in video memory are lost.
    if (fullScreen_) LoseSurfaces(true);
  });
}

// The backend is shared and may outlive the adapter, so the handler that captured this has to be
// removed.
VirtualAdapter::~VirtualAdapter() { backend_->OnDisplayLost(nullptr); }

PixelLayout VirtualAdapter::CurrentLayout() const {
  return LayoutForDepth(mode_.bitsPerPixel).value_or(PixelLayout::XRGB8888);
}

void VirtualAdapter::SetMode(const DisplayMode& mode, bool fullScreen) {
  mode_ = mode;
  fullScreen_ = fullScreen;
}

DWORD VirtualAdapter::VideoMemoryFree(std::size_t driver) const {
  // The subtraction is unsigned and relies on use never exceeding the budget, which
  // ReserveVideoMemory ensures. The driver index is not checked here.
  return config_.drivers[driver].videoMemory - videoUsed_[driver];
}

bool VirtualAdapter::ReserveVideoMemory(std::size_t driver, DWORD bytes) {
  // Comparing with what is free avoids a sum that could overflow. With 777,216 bytes free, a
  // request for 800,000 is refused and the count stays as it was.
  if (bytes > VideoMemoryFree(driver)) return false;
  videoUsed_[driver] += bytes;
  return true;
}

// Pass the size that was reserved; a larger one would wrap the unsigned count.
void VirtualAdapter::FreeVideoMemory(std::size_t driver, DWORD bytes) { videoUsed_[driver] -= bytes; }

void VirtualAdapter::LoseSurfaces(bool videoMemoryOnly) {
  // MarkLost must not register or unregister surfaces, since that would change the list during
  // this loop.
  for (SurfaceImpl* s : surfaces_)
    if (!videoMemoryOnly || s->InVideoMemory()) s->MarkLost();
}

void VirtualAdapter::LoseSurface(IDirectDrawSurface7* surface) {
  if (SurfaceImpl* s = Impl(surface)) s->MarkLost();
}

// The list holds plain pointers and owns nothing, so a surface must unregister before it is
// destroyed, or LoseSurfaces would follow a dangling pointer.
void VirtualAdapter::Register(SurfaceImpl* surface) { surfaces_.push_back(surface); }
void VirtualAdapter::Unregister(SurfaceImpl* surface) { std::erase(surfaces_, surface); }

// The caller gets its own shared reference, which keeps the adapter alive even if another is
// installed meanwhile.
std::shared_ptr<VirtualAdapter> CurrentAdapter() { return Installed(); }

std::shared_ptr<VirtualAdapter> InstallAdapter(std::shared_ptr<VirtualAdapter> adapter) {
  // Handing back the old adapter lets ScopedAdapter restore it, so nested scopes unwind in reverse
  // order.
  return std::exchange(Installed(), std::move(adapter));
}

}  // namespace vorn::plat

// Feeds arbitrary bytes to the BMP loader as a stream, into small surfaces of every kind of
// layout the loader writes: palettized (indices copied, or drawn through a device context),
// 16, 24 and 32 bits (converted). The sanitizers report any read or write outside a buffer;
// libFuzzer's -rss_limit_mb catches an allocation that follows a header's claim.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/streams.h"
#include "platform/adapter.h"
#include "platform/ddraw.h"
#include "platform/headless/headless_backend.h"
#include "surfaces/gen_surface.h"
#include "surfaces/vorn_log.h"

namespace {

class Machine {
 public:
  Machine()
      : adapter_(std::make_shared<plat::VirtualAdapter>(plat::StandardAdapterConfig(),
                                                        std::make_shared<plat::HeadlessBackend>())),
        installed_(adapter_) {
    vorn::Switches.HaltOnError = false;
    vorn::Switches.DebugMessage = false;  // no log file writes: the fuzzer runs millions of loads
    DirectDrawCreateEx(nullptr, dd_.PutVoid(), IID_IDirectDraw7, nullptr);
    for (plat::PixelLayout layout : {plat::PixelLayout::Pal8, plat::PixelLayout::RGB565,
                                     plat::PixelLayout::RGB888, plat::PixelLayout::ARGB8888}) {
      surfaces_.push_back(Surface(layout, 7, 5));
    }
  }

  void Load(const std::uint8_t* data, std::size_t size) {
    for (const auto& surface : surfaces_) {
      TMemoryStream stream;
      stream.WriteBuffer(data, std::int64_t(size));
      stream.SetPosition(0);
      surface->LoadFromStream(stream);
    }
  }

 private:
  std::unique_ptr<TVornGenSurface> Surface(plat::PixelLayout layout, DWORD w, DWORD h) {
    DDSURFACEDESC2 d{};
    d.dwSize = kSizeDDSURFACEDESC2;
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    d.dwWidth = w;
    d.dwHeight = h;
    d.ddpfPixelFormat = plat::PixelFormatOf(layout);
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    plat::ComPtr<IDirectDrawSurface7> s;
    dd_->CreateSurface(&d, s.Put(), nullptr);
    return std::make_unique<TVornGenSurface>(nullptr, std::move(s), LONG(w), LONG(h));
  }

  std::shared_ptr<plat::VirtualAdapter> adapter_;
  plat::ScopedAdapter installed_;
  plat::ComPtr<IDirectDraw7> dd_;
  std::vector<std::unique_ptr<TVornGenSurface>> surfaces_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Machine machine;
  machine.Load(data, size);
  return 0;
}

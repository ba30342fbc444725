// Feeds arbitrary bytes to the BMP loader as a stream, into small surfaces of every kind of
// layout the loader writes: palettized (indices copied, or drawn through a device context),
// 16, 24 and 32 bits (converted). The sanitizers report any read or write outside a buffer;
// libFuzzer's -rss_limit_mb catches an allocation that follows a header's claim.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/streams.h"
#include "surfaces/gen_surface.h"
#include "surfaces/vorn_log.h"
#include "tests/surfaces/surface_blt_machine.h"

namespace {

class Machine {
 public:
  Machine() {
    vorn::Switches.HaltOnError = false;
    vorn::Switches.DebugMessage = false;  // no log file writes: the fuzzer runs millions of loads
    for (plat::PixelLayout layout : {plat::PixelLayout::Pal8, plat::PixelLayout::RGB565,
                                     plat::PixelLayout::RGB888, plat::PixelLayout::ARGB8888}) {
      HRESULT hr = DD_OK;
      surfaces_.push_back(std::make_unique<TVornGenSurface>(nullptr, machine_.Offscreen(7, 5, layout, &hr), 7, 5));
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
  vorn_test::HeadlessMachine machine_;
  std::vector<std::unique_ptr<TVornGenSurface>> surfaces_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Machine machine;
  machine.Load(data, size);
  return 0;
}

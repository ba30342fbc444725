// Feeds arbitrary bytes to the BMP loader, into small surfaces of every kind of layout the
// loader writes: palettized (indices copied, or drawn through a device context), 16, 24 and 32
// bits (converted). The palettized surface reads the bytes as a file through LoadFromFile, the
// others as memory streams. The debug messages are on, as the system ships (each refusal writes
// its line), with halting off. The sanitizers report any read or write outside a buffer;
// libFuzzer's -rss_limit_mb catches an allocation that follows a header's claim.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/streams.h"
#include "surfaces/gen_surface.h"
#include "surfaces/vorn_log.h"
#include "tests/surfaces/surface_blt_machine.h"

namespace {

class Machine {
 public:
  Machine() : file_("/tmp/vorn-bmp-fuzz-" + std::to_string(::getpid()) + ".bmp") {
    vorn::Switches = TVornLogSwitches{false, true, true};
    for (vorn::plat::PixelLayout layout : {vorn::plat::PixelLayout::Pal8, vorn::plat::PixelLayout::RGB565,
                                     vorn::plat::PixelLayout::RGB888, vorn::plat::PixelLayout::ARGB8888}) {
      HRESULT hr = DD_OK;
      surfaces_.push_back(std::make_unique<TVornGenSurface>(nullptr, machine_.Offscreen(7, 5, layout, &hr), 7, 5));
    }
  }
  ~Machine() { std::remove(file_.c_str()); }
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  void Load(const std::uint8_t* data, std::size_t size) {
    // The log restarts now and then (a first line recreates the file), so it stays small over
    // millions of loads.
    if (++loads_ % 1024 == 0) vorn::LogFile.FLogCounter = 0;
    if (std::FILE* f = std::fopen(file_.c_str(), "wb")) {
      const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
      if (std::fclose(f) == 0 && written) surfaces_.front()->LoadFromFile(file_);
    }
    for (std::size_t i = 1; i < surfaces_.size(); ++i) {
      TMemoryStream stream;
      stream.WriteBuffer(data, std::int64_t(size));
      stream.SetPosition(0);
      surfaces_[i]->LoadFromStream(stream);
    }
  }

 private:
  vorn::test::HeadlessMachine machine_;
  std::vector<std::unique_ptr<TVornGenSurface>> surfaces_;
  std::string file_;
  unsigned loads_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Machine machine;
  machine.Load(data, size);
  return 0;
}

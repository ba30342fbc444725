// Feeds arbitrary bytes to the picture loader (BMP and PNG, told apart by their first bytes),
// into small surfaces of every kind of layout the loader writes: palettized (indices copied, or
// drawn through a device context), 16, 24 and 32 bits (converted). (png_fuzz starts from PNG
// files and also sets the PNG decoders against each other.) The palettized surface reads the bytes as a file through LoadFromFile, the
// others as memory streams. The file load runs with the debug messages on, as the system ships
// (each refusal writes its line), halting off; the stream loads run with them off, since
// writing the log was most of a load's cost and their lines are the same constant texts. The
// sanitizers report any read or write outside a buffer; libFuzzer's -rss_limit_mb catches an
// allocation that follows a header's claim.
//
// The machine and its surfaces are made once. The file is an anonymous in-memory one, reached
// by its /proc/self/fd name and rewritten for each input, so no input waits on a disk.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/streams.h"
#include "surfaces/gen_surface.h"
#include "surfaces/vorn_log.h"
#include "tests/surfaces/surface_blt_machine.h"

namespace {

// An anonymous file that holds exactly the last input.
class MemoryFile {
 public:
  MemoryFile() : fd_(::memfd_create("vorn-picture-fuzz", MFD_CLOEXEC)) {
    if (fd_ < 0) {
      std::perror("memfd_create");
      std::abort();
    }
  }
  ~MemoryFile() { ::close(fd_); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }

  bool Hold(const std::uint8_t* data, std::size_t size) {
    if (::ftruncate(fd_, off_t(size)) != 0) return false;
    for (std::size_t done = 0; done < size;) {
      const ssize_t n = ::pwrite(fd_, data + done, size - done, off_t(done));
      if (n <= 0) return false;
      done += std::size_t(n);
    }
    return true;
  }

 private:
  int fd_;
};

class Machine {
 public:
  Machine() : path_(file_.Path()) {
    for (vorn::plat::PixelLayout layout : {vorn::plat::PixelLayout::Pal8, vorn::plat::PixelLayout::RGB565,
                                     vorn::plat::PixelLayout::RGB888, vorn::plat::PixelLayout::ARGB8888}) {
      HRESULT hr = DD_OK;
      surfaces_.push_back(std::make_unique<TVornGenSurface>(nullptr, machine_.Offscreen(7, 5, layout, &hr), 7, 5));
    }
  }

  void Load(const std::uint8_t* data, std::size_t size) {
    // The log restarts now and then (a first line recreates the file), so it stays small over
    // millions of loads.
    if (++loads_ % 4096 == 0) vorn::LogFile.FLogCounter = 0;
    vorn::Switches = TVornLogSwitches{false, true, true};
    if (file_.Hold(data, size)) surfaces_.front()->LoadFromFile(path_);
    vorn::Switches = TVornLogSwitches{false, false, false};
    // A new stream each time: its buffer ends where the input does, so the sanitizer sees a
    // read past the end (a reused one would hide it in its spare capacity).
    TMemoryStream stream;
    stream.WriteBuffer(data, std::int64_t(size));
    for (std::size_t i = 1; i < surfaces_.size(); ++i) {
      stream.SetPosition(0);
      surfaces_[i]->LoadFromStream(stream);
    }
  }

 private:
  vorn::test::HeadlessMachine machine_;
  std::vector<std::unique_ptr<TVornGenSurface>> surfaces_;
  MemoryFile file_;
  std::string path_;
  unsigned loads_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Machine machine;
  machine.Load(data, size);
  return 0;
}

// A long run of the game form: 100 000 frames (10 000 under AddressSanitizer) on the in-memory
// backend, without waiting for vertical blanks, the arrow keys held back and forth. Whatever a frame takes it must give back:
// resident memory, open descriptors and live platform objects stay where they were after the
// first thousand frames.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "input/devices/dinput_keys.h"
#include "platform/adapter.h"
#include "platform/com.h"
#include "tests/game/game_fixture.h"
#include "tests/game/placed_windows.h"

namespace game_test {
namespace {

struct Usage {
  long residentKiB = 0;
  long descriptors = 0;
  long platformObjects = 0;
};

Usage Measure() {
  Usage u;
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  u.residentKiB = resident * (::sysconf(_SC_PAGESIZE) / 1024);
  u.descriptors = static_cast<long>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
  u.platformObjects = vorn::plat::LiveObjectCount();
  return u;
}

#if defined(__SANITIZE_ADDRESS__)
// Freed memory waits in quarantine, so resident memory says nothing; LeakSanitizer checks at
// the end instead. An unoptimised instrumented frame is ten times slower: fewer frames.
constexpr bool kResidentMemoryIsMeaningful = false;
constexpr int kFrames = 10000;
#else
constexpr bool kResidentMemoryIsMeaningful = true;
constexpr int kFrames = 100000;
#endif

class LongRunTest : public GameTest {
 protected:
  LongRunTest() {
    script_.RecordCalls = false;  // the record would grow with every read
    backend_ = std::make_shared<PlacedWindows>();
    adapter_ = std::make_shared<vorn::plat::VirtualAdapter>(vorn::plat::StandardAdapterConfig(), backend_);
    vorn::plat::InstallAdapter(adapter_);
  }
  std::shared_ptr<PlacedWindows> backend_;
};

TEST_F(LongRunTest, FramesGiveBackWhatTheyTake) {
  // A 40 x 30 map, so that the view travels and stops at every edge.
  TForm1& form = MakeForm(PatternMap(40, 30, [](int x, int y) { return 1 + (x * 3 + y) % 4; }));
  ASSERT_NE(form.WorkSurface, nullptr);
  form.Vorn1->VsyncAtWindowed = false;

  constexpr std::uint8_t kKeys[] = {DIK_RIGHT, DIK_DOWN, DIK_LEFT, DIK_UP, 0};
  auto run = [&](int from, int to) {
    for (int frame = from; frame < to; ++frame) {
      // 700 frames per key: long enough to reach an edge (624 pixels across), then the next.
      if (frame % 700 == 0) {
        const std::uint8_t key = kKeys[(frame / 700) % std::size(kKeys)];
        key ? Hold({key}) : Hold({});
      }
      RunFrames(1);
    }
  };

  run(0, 1000);
  const Usage first = Measure();
  const int presents = backend_->DesktopPresents();
  run(1000, kFrames);
  const Usage end = Measure();

  EXPECT_EQ(form.FramesRun(), kFrames);
  EXPECT_EQ(backend_->DesktopPresents() - presents, kFrames - 1000);  // every frame reached the window
  EXPECT_TRUE(exceptions_.empty()) << exceptions_.front();
  EXPECT_EQ(end.descriptors, first.descriptors);
  EXPECT_EQ(end.platformObjects, first.platformObjects);
  // Allocator pages may settle a little; a leak of even 8 bytes a frame would show as ~800 KiB.
  if (kResidentMemoryIsMeaningful) {
    EXPECT_LE(end.residentKiB - first.residentKiB, 256) << "after 1000 frames: " << first.residentKiB << " KiB";
  }
}

}  // namespace
}  // namespace game_test

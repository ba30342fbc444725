// Feeds arbitrary bytes to the game as its map file and runs the game form's scrolling view over
// the grid for one frame: from the origin, the middle or beyond the far corner, with an arrow
// key held. Whatever size the header claims and whatever chip numbers the cells hold, the
// view's clamping, its chip lookups and its blits must stay inside the grid and the surfaces.
// The sanitizers report any read or write outside a buffer; libFuzzer's -rss_limit_mb catches
// storage that follows the header's claim rather than the file's size.
//
// The form is made once, as Project1 makes it (from the sample data in the source tree), on
// the in-memory backend with the keyboard scripted; each input sets everything a frame reads
// from it (grid, sizes, view position, keys, tick count). The input's length picks the start,
// so every start is tried across inputs at the price of one frame each. Halting is off: a chip
// number past the sheet makes a refused blit, which the game would answer by ending.
#include <unistd.h>

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>

#include "framework/application.h"
#include "framework/streams.h"
#include "game/map_grid.h"
#include "game/unit1.h"
#include "input/device_layer.h"
#include "input/devices/dinput_keys.h"
#include "input/devices/scripted/detail/scripted_input.h"
#include "input/vnidex_log.h"
#include "platform/adapter.h"
#include "surfaces/vorn_log.h"
#include "tests/game/placed_windows.h"

namespace {

class Game {
 public:
  Game()
      : adapter_(std::make_shared<vorn::plat::VirtualAdapter>(vorn::plat::StandardAdapterConfig(),
                                                        std::make_shared<game_test::PlacedWindows>())) {
    if (::chdir(VORN_SOURCE_DIR) != 0) {  // the form reads data/ from the working folder
      std::perror(VORN_SOURCE_DIR);
      std::abort();
    }
    script_.RecordCalls = false;
    SetDirectInputFactory(script_.Factory());
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    vorn::plat::InstallAdapter(adapter_);
    Application.Initialize();
    Application.CreateForm(Form1);
    if (!Form1 || !Form1->WorkSurface) std::abort();  // the sample data must load
    Form1->Vorn1->VsyncAtWindowed = false;
    vorn::Switches = TVornLogSwitches{false, false, false};
    vorn::vnidex::Switches.HaltOnError = false;
  }
  // The form goes first: its input devices belong to the script.
  ~Game() {
    if (Form1) Form1->Free();
    Form1 = nullptr;
    vorn::plat::InstallAdapter(nullptr);
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  void Run(const std::uint8_t* data, std::size_t size) {
    TMemoryStream stream;
    stream.WriteBuffer(data, std::int64_t(size));
    stream.SetPosition(0);
    TForm1& form = *Form1;
    form.MapData = TMapGrid::Read(stream);
    form.MapWidth = form.MapData.Width();
    form.MapHeight = form.MapData.Height();
    struct Start {
      std::int32_t x, y;
      std::uint8_t key;
    };
    // 1 << 20 lies past the far edge of the largest map (65535 chips of 16 pixels).
    const Start starts[] = {{0, 0, DIK_LEFT}, {0, 0, DIK_DOWN},
                            {form.MapWidth * 8, form.MapHeight * 8, DIK_UP},
                            {1 << 20, 1 << 20, DIK_RIGHT}};
    const Start& s = starts[size % std::size(starts)];
    form.VpX = s.x;
    form.VpY = s.y;
    form.TmCnt = 0;
    script_.Keys.fill(0);
    script_.Keys[s.key] = 0x80;
    form.Timer1Timer(form.Timer1);
  }

 private:
  vorn::devices::TScriptedInput script_;
  std::shared_ptr<vorn::plat::VirtualAdapter> adapter_;
};

Game& TheGame() {
  static Game game;
  return game;
}

}  // namespace

// Making the form and drawing its first frames allocates what lives as long as the program
// (the window system, fontconfig's caches): done before the first input, so that libFuzzer's
// per-input leak check does not count it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  TheGame().Run(nullptr, 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TheGame().Run(data, size);
  return 0;
}

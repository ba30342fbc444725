// The game through a loss of video memory: once the window is repainted, the display and its
// surfaces are restored, the chip and character sheets are loaded again from their files, and
// the next frame shows the expected picture again.
#include <SDL.h>
#include <gtest/gtest.h>

#include "framework/window_api.h"
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

int Stripes(int x, int y) { return 1 + (2 * x + y) % 4; }

using GameLossTest = GameTest;

TEST_F(GameLossTest, TheFrameIsTheExpectedPictureAgainAfterTheRepaintThatFollowsALoss) {
  TForm1& form = MakeForm(PatternMap(40, 30, Stripes));
  form.Show();
  SendMessageA(form.Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
  const struct {
    bool videoMemoryOnly;
    const char* what;
  } losses[] = {{true, "video memory"}, {false, "every surface"}};
  for (const auto& loss : losses) {
    adapter_->LoseSurfaces(loss.videoMemoryOnly);
    EXPECT_TRUE(form.Vorn1->Primary->IsLost()) << loss.what;
    EXPECT_EQ(form.ChipSurface->IsLost(), !loss.videoMemoryOnly) << loss.what;  // kept in system memory
    // Whatever the window showed before is gone; only a restored display can draw it again.
    SDL_Window* window = SDL_GetWindowFromID(Uint32(form.Handle()));
    SDL_FillRect(SDL_GetWindowSurface(window), nullptr, 0);
    RunFrames(1);
    EXPECT_EQ(Shown(0, 0), 0u) << loss.what;  // lost: nothing reaches the window

    SendMessageA(form.Handle(), WM_PAINT, 0, 0);
    EXPECT_FALSE(form.ChipSurface->IsLost()) << loss.what;
    EXPECT_EQ(form.ChipSurface->ReadPixel(16 + 3, 5), form.ChipSurface->ARGBToPixel(255, 90, 48, 80)) << loss.what;
    // A restored back buffer holds no picture until the first frame's Clear: the second frame
    // is the whole picture again.
    RunFrames(2);
    // View (80, 0): map column 5 at the left.
    EXPECT_EQ(Decode(Shown(0, 0)), (ChipAt{Stripes(5, 0), 0, 0})) << loss.what;
    EXPECT_EQ(Decode(Shown(127, 127)), (ChipAt{Stripes(8, 3), 15, 15})) << loss.what;
    EXPECT_EQ(Decode(Shown(320 + 79, 240 + 79)), (ChipAt{Stripes(9, 4), 15, 15})) << loss.what;
    EXPECT_EQ(Shown(200, 200), kKey) << loss.what;
    EXPECT_EQ(Shown(639, 479), 0u) << loss.what;
  }
}

}  // namespace
}  // namespace game_test

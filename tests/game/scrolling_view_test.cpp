// The scrolling view, read back from the work surface: the keys that move it, the clamps and the
// chips drawn at them, maps smaller than the view, and cells beyond a short file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/devices/dinput_keys.h"
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

int Diagonal(int x, int y) { return 1 + (x + y) % 4; }

constexpr ChipAt kBlack{-1, 0, 0};

using ScrollingViewTest = GameTest;

TEST_F(ScrollingViewTest, KeyFlagTakesTheFirstOfEastWestSouthNorth) {
  MakeForm(PatternMap(40, 30, Diagonal));
  struct Case {
    std::vector<std::uint8_t> keys;
    const char* flag;
  };
  const std::vector<Case> cases = {
      {{}, "NONE"},
      {{DIK_RIGHT}, "E"},
      {{DIK_LEFT}, "W"},
      {{DIK_DOWN}, "S"},
      {{DIK_UP}, "N"},
      {{DIK_RIGHT, DIK_DOWN}, "E"},
      {{DIK_LEFT, DIK_UP}, "W"},
      {{DIK_RIGHT, DIK_LEFT}, "NONE"},
      {{DIK_RIGHT, DIK_LEFT, DIK_DOWN}, "S"},
      {{DIK_UP, DIK_DOWN}, "NONE"},
      {{DIK_NUMPAD9}, "E"},
      {{DIK_NUMPAD7}, "W"},
      {{DIK_NUMPAD2}, "S"},
      {{DIK_NUMPAD8}, "N"},
  };
  for (const Case& c : cases) {
    script_.Keys.fill(0);
    for (std::uint8_t k : c.keys) script_.Keys[k] = 0x80;
    RunFrames(1);
    EXPECT_EQ(form_->KeyFlag, c.flag) << "keys held: " << c.keys.size();
  }
}

TEST_F(ScrollingViewTest, InTheBackgroundTheKeysAreNotReadAndFramesGoOn) {
  TForm1& form = MakeForm(PatternMap(40, 30, Diagonal));
  Hold({DIK_RIGHT});
  script_.Focus = false;
  RunFrames(5);
  EXPECT_EQ(form.KeyFlag, "NONE");
  EXPECT_EQ(form.VpX, 80);
  EXPECT_EQ(form.FramesRun(), 5);
  script_.Focus = true;
  RunFrames(5);
  EXPECT_EQ(form.VpX, 85);
}

TEST_F(ScrollingViewTest, AtTheRightLimitTheViewDrawsFourColumnsEndingAtTheLastMapColumn) {
  // 10 x 5 chips: the limits are x 96 and y 16; the view starts at x 80.
  TForm1& form = MakeForm(PatternMap(10, 5, Diagonal));
  RunFrames(1);
  EXPECT_EQ(std::pair(form.VpX, form.VpY), std::pair(80, 0));
  // On a chip edge below the limit the fifth column lies at x 64..79, outside the enlarged part.
  EXPECT_EQ(Work(0, 0), (ChipAt{Diagonal(5, 0), 0, 0}));
  EXPECT_EQ(Work(64, 0), (ChipAt{Diagonal(9, 0), 0, 0}));
  EXPECT_EQ(Work(79, 79), (ChipAt{Diagonal(9, 4), 15, 15}));
  EXPECT_EQ(Work(80, 0), kBlack);
  EXPECT_EQ(Work(0, 80), kBlack);

  Hold({DIK_RIGHT});
  RunFrames(15);
  ASSERT_EQ(form.VpX, 95);  // one short of the limit: five columns, the last map column's first pixel at 49
  EXPECT_EQ(form.KeyFlag, "E");
  EXPECT_EQ(Work(0, 0), (ChipAt{Diagonal(5, 0), 15, 0}));
  EXPECT_EQ(Work(1, 0), (ChipAt{Diagonal(6, 0), 0, 0}));
  EXPECT_EQ(Work(49, 0), (ChipAt{Diagonal(9, 0), 0, 0}));
  EXPECT_EQ(Work(64, 79), (ChipAt{Diagonal(9, 4), 15, 15}));
  EXPECT_EQ(Work(65, 0), kBlack);

  for (int frames : {1, 10}) {
    RunFrames(frames);
    ASSERT_EQ(form.VpX, 96);  // at the limit, and held there: four columns
    EXPECT_EQ(Work(0, 0), (ChipAt{Diagonal(6, 0), 0, 0}));
    EXPECT_EQ(Work(48, 0), (ChipAt{Diagonal(9, 0), 0, 0}));
    EXPECT_EQ(Work(63, 79), (ChipAt{Diagonal(9, 4), 15, 15}));
    EXPECT_EQ(Work(64, 0), kBlack);
  }

  Hold({DIK_DOWN});
  RunFrames(20);
  EXPECT_EQ(std::pair(form.VpX, form.VpY), std::pair(96, 16));
  EXPECT_EQ(Work(63, 63), (ChipAt{Diagonal(9, 4), 15, 15}));
  EXPECT_EQ(Work(0, 64), kBlack);

  Hold({DIK_LEFT});
  RunFrames(100);
  Hold({DIK_UP});
  RunFrames(20);
  EXPECT_EQ(std::pair(form.VpX, form.VpY), std::pair(0, 0));
  EXPECT_EQ(Work(0, 0), (ChipAt{Diagonal(0, 0), 0, 0}));
  EXPECT_EQ(Work(79, 79), (ChipAt{Diagonal(4, 4), 15, 15}));
}

TEST_F(ScrollingViewTest, MapsOfTheViewsSizeOrSmallerKeepTheViewAtTheOriginAndDrawOnlyTheirChips) {
  struct Case {
    const char* name;
    std::string map;
    int columns, rows;  // chips drawn
  };
  const std::vector<Case> cases = {
      {"4 x 4", PatternMap(4, 4, Diagonal), 4, 4},
      {"2 x 3", PatternMap(2, 3, Diagonal), 2, 3},
      {"6 x 1", PatternMap(6, 1, Diagonal), 5, 1},
      {"3 x 0", PatternMap(3, 0, Diagonal), 0, 0},
      {"one byte", std::string("\x03", 1), 0, 0},
      {"empty", std::string(), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh form per map, each with its own map file.
    if (form_) form_->Free();
    form_ = nullptr;
    MakeForm(c.map);
    ASSERT_TRUE(form_->WorkSurface);
    for (auto keys : {std::initializer_list<std::uint8_t>{DIK_RIGHT}, {DIK_DOWN}, {DIK_LEFT}, {DIK_UP}}) {
      Hold(keys);
      RunFrames(3);
      EXPECT_EQ(form_->VpY, 0);
      EXPECT_EQ(form_->VpX, c.columns > 4 ? form_->VpX : 0);
    }
    if (c.columns > 0 && c.rows > 0) {
      const int x = 16 * std::min(c.columns, 4) - 1;
      EXPECT_EQ(Work(x, 16 * c.rows - 1).chip, Diagonal((x + form_->VpX) / 16, c.rows - 1));
    }
    if (c.columns < 5) {
      EXPECT_EQ(Work(16 * c.columns, 0), kBlack);
    }
    if (c.rows < 5) {
      EXPECT_EQ(Work(0, 16 * c.rows), kBlack);
    }
  }
}

TEST_F(ScrollingViewTest, CellsBeyondAShortFileShowChipZero) {
  // Announces 65535 x 65535 cells and holds three: the view at x 80 shows only cells the file
  // does not hold.
  TForm1& form = MakeForm(MapBytes(65535, 65535, {1, 2, 3}));
  EXPECT_EQ(form.MapData.StoredCells(), 3u);
  RunFrames(1);
  EXPECT_EQ(Work(0, 0), kBlack);  // chip 0's key-coloured corner is not copied
  EXPECT_EQ(Work(1, 0), (ChipAt{0, 1, 0}));
  EXPECT_EQ(Work(79, 79), (ChipAt{0, 15, 15}));
  Hold({DIK_LEFT});
  RunFrames(80);
  EXPECT_EQ(Work(1, 0), (ChipAt{1, 1, 0}));
  EXPECT_EQ(Work(33, 0), (ChipAt{3, 1, 0}));
  EXPECT_EQ(Work(49, 0), (ChipAt{0, 1, 0}));
}

}  // namespace
}  // namespace game_test

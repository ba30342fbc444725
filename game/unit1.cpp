/*
 * Loads the map, makes the drawing surfaces and runs the game's frames. FormCreate fills the grid
 * and start view that DrawView later reads, while Vorn1Init makes the surfaces it draws with. Each
 * timer tick then reads the input, draws, flips and clears, in that order.
 */
#include "game/unit1.h"

#include <cstring>

#include "framework/class_registry.h"

TForm1* Form1 = nullptr;

namespace {
const bool registered = [] {
  RegisterComponentClass<TForm1>("TForm1", "TForm")
      .Description(std::string(Unit1Description()), "unit1.dfm")
      .Field("Vorn1", &TForm1::Vorn1)
      .Field("VNIDEX1", &TForm1::VNIDEX1)
      .Field("Timer1", &TForm1::Timer1)
      .Method("FormCreate", &TForm1::FormCreate)
      .Method("Vorn1Init", &TForm1::Vorn1Init)
      .Method("Vorn1Destroy", &TForm1::Vorn1Destroy)
      .Method("Timer1Timer", &TForm1::Timer1Timer);
  return true;
}();
}  // namespace

void TForm1::FormCreate(TObject*) {
  {
    // A missing file raises here and leaves the form without a grid (and, since the display
    // then skips Vorn1Init, without surfaces).
    TFileStream map("data\\map01.mpd", fmOpenRead);
    MapData = TMapGrid::Read(map);
  }
  MapWidth = MapData.Width();
  MapHeight = MapData.Height();
  std::memset(&BltFx, 0, sizeof BltFx);
  BltFx.dwSize = kSizeDDBLTFX;
  TmCnt = 0;
  // Starts at pixel 80; DrawView clamps it on narrower maps, so 6 chips across gives (6 - 4) * 16
  // = 32.
  VpX = 5 * ChipSize;
  VpY = 0;
}

void TForm1::Vorn1Init(TObject*, bool) {
  CharSurface = std::make_unique<TVornSurface>(Vorn1, 48, 16, 0);
  CharSurface->LoadFromFile("data\\char01.bmp");
  CharSurface->SetColorKey(CharSurface->ReadPixel(1, 1));

  ChipSurface = std::make_unique<TVornSurface>(Vorn1, 80, 16, 0);
  ChipSurface->LoadFromFile("data\\map01.bmp");
  ChipSurface->SetColorKey(ChipSurface->ReadPixel(0, 0));

  WorkSurface = std::make_unique<TVornSurface>(Vorn1, 320, 240, 0);
  // Keyed to the chip sheet's corner colour, so ChipSurface must be loaded first.
  WorkSurface->SetColorKey(ChipSurface->ReadPixel(0, 0));

  Vorn1->BackColor = ChipSurface->ReadPixel(0, 0);
  Vorn1->Clear();
  Vorn1->Flip();
  Vorn1->Clear();
}

// Ticks after this still flip and clear, but DrawView returns at once without WorkSurface.
void TForm1::Vorn1Destroy(TObject*) {
  CharSurface.reset();
  ChipSurface.reset();
  WorkSurface.reset();
}

void TForm1::Timer1Timer(TObject*) {
  FrameStep();
  TmCnt++;
  // Cycles through 0 to 10, eleven ticks a round.
  if (TmCnt > 10) TmCnt = 0;
}

void TForm1::FrameStep() {
  FFramesRun++;
  ReadInput();
  DrawView();
  Vorn1->Flip();
  Vorn1->Clear();
}

void TForm1::ReadInput() {
  VNIDEX1->Update(0);
  TVNIDAxisState axes{};
  VNIDEX1->GetAxisState(axes);
  // X is tested first, so a diagonal such as X = 1, Y = 1 gives "E" and moves one axis only.
  KeyFlag = axes.X == 1 ? "E" : axes.X == -1 ? "W" : axes.Y == 1 ? "S" : axes.Y == -1 ? "N" : "NONE";
}

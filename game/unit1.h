// Unit1: the game form. Its settings and components come from unit1.dfm: the display Vorn1,
// the input VNIDEX1 and a one-millisecond timer whose ticks each draw one frame. The form reads
// the map when it is created, makes its surfaces once the display is up and scrolls a 4 x 4-chip
// view of the map under the arrow keys.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "display/vorn.h"
#include "framework/form.h"
#include "framework/timer.h"
#include "game/map_grid.h"
#include "input/vnidex.h"
#include "platform/ddraw_records.h"
#include "surfaces/gen_surface.h"

inline constexpr int ViewChipsX = 4;
inline constexpr int ViewChipsY = 4;
inline constexpr int ChipSize = 16;
inline constexpr int Zoom = 2;

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* AOwner) : TForm(AOwner) {}

  // Components (set while the description is read).
  TVorn* Vorn1 = nullptr;
  TVNIDEX* VNIDEX1 = nullptr;
  TTimer* Timer1 = nullptr;

  // Published handlers.
  void FormCreate(TObject* Sender);
  void Vorn1Init(TObject* Sender, bool fNeedChange);
  void Vorn1Destroy(TObject* Sender);
  void Timer1Timer(TObject* Sender);

  std::int32_t TmCnt = 0;
  TMapGrid MapData;  // MapData[x][y]
  std::int32_t MapWidth = 0;
  std::int32_t MapHeight = 0;
  DDBLTFX BltFx{};
  // Made when the display is up, freed before it goes; absent when the map could not be read.
  std::unique_ptr<TVornSurface> ChipSurface;
  std::unique_ptr<TVornSurface> CharSurface;
  std::unique_ptr<TVornSurface> WorkSurface;
  std::int32_t VpX = 0;
  std::int32_t VpY = 0;
  std::string KeyFlag = "NONE";

  // Frames run so far (FrameStep calls), for tests.
  int FramesRun() const { return FFramesRun; }

 private:
  void FrameStep();
  void ReadInput();
  void DrawView();
  // Step 9 of DrawView: false when the work surface could not be drawn on this frame.
  bool DrawStatusLines(std::int32_t Column0);

  int FFramesRun = 0;
};

extern TForm1* Form1;

// The form description, embedded from unit1.dfm at build time.
std::string_view Unit1Description();

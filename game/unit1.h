// Unit1: the game form. Its settings and components come from unit1.dfm.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/form.h"
#include "framework/timer.h"
#include "platform/wintypes.h"

// The blit-effects record passed to every blit of the view: its published size is 100 bytes
// with the size field first. It stands as plain bytes until the graphics platform's own
// record takes its place.
struct BltFxBytesUntilPlatformRecord {
  DWORD dwSize;
  BYTE Rest[96];
};
static_assert(sizeof(BltFxBytesUntilPlatformRecord) == 100);

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* AOwner) : TForm(AOwner) {}

  // Components (set while the description is read).
  TTimer* Timer1 = nullptr;

  // Published handlers.
  void FormCreate(TObject* Sender);
  void Timer1Timer(TObject* Sender);

  std::int32_t TmCnt = 0;
  std::vector<std::vector<std::int32_t>> MapData;  // [x][y]
  std::int32_t MapWidth = 0;
  std::int32_t MapHeight = 0;
  BltFxBytesUntilPlatformRecord BltFx{};
  std::int32_t VpX = 0;
  std::int32_t VpY = 0;
  std::string KeyFlag = "NONE";

  // Frames run so far (FrameStep calls), for the status line and tests.
  int FramesRun() const { return FFramesRun; }

 private:
  void FrameStep();

  int FFramesRun = 0;
};

inline constexpr int ChipSize = 16;

extern TForm1* Form1;

// The form description, embedded from unit1.dfm at build time.
std::string_view Unit1Description();

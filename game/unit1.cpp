#include "game/unit1.h"

#include <cstring>

#include "framework/class_registry.h"

TForm1* Form1 = nullptr;

namespace {
const bool registered = [] {
  RegisterComponentClass<TForm1>("TForm1", "TForm")
      .Description(std::string(Unit1Description()), "unit1.dfm")
      .Field("Timer1", &TForm1::Timer1)
      .Method("FormCreate", &TForm1::FormCreate)
      .Method("Timer1Timer", &TForm1::Timer1Timer);
  return true;
}();
}  // namespace

void TForm1::FormCreate(TObject*) {
  std::memset(&BltFx, 0, sizeof BltFx);
  BltFx.dwSize = sizeof BltFx;
  TmCnt = 0;
  VpX = 5 * ChipSize;
  VpY = 0;
}

void TForm1::Timer1Timer(TObject*) {
  FrameStep();
  TmCnt++;
  if (TmCnt > 10) TmCnt = 0;
}

void TForm1::FrameStep() { FFramesRun++; }

// The scrolling view: each frame moves the view by KeyFlag, composes the visible chips in the
// work surface, copies the view enlarged to the top-left of the back buffer, writes the status
// lines and copies the whole work surface to the lower-right quarter of the back buffer.
#include <algorithm>
#include <charconv>
#include <cstring>

#include "game/unit1.h"
#include "surfaces/vorn_canvas.h"

namespace {

constexpr DWORD kWaitKeySrc = DDBLT_WAIT | DDBLT_KEYSRC;
constexpr LONG kWorkWidth = 320;
constexpr LONG kWorkHeight = 240;

// Keeps one view coordinate within 0..limit, the limit being where the view's far edge meets the
// map's. At the limit the view ends on a chip edge, so one chip fewer is drawn on that axis.
// A map smaller than the view has no such position; its view stays at 0.
void ClampView(std::int32_t& Vp, std::int32_t MapChips, int ViewChips, int& LastIndex) {
  if (Vp <= 0) Vp = 0;
  const std::int32_t limit = std::max<std::int32_t>((MapChips - ViewChips) * ChipSize, 0);
  if (Vp >= limit) {
    Vp = limit;
    LastIndex = ViewChips - 1;
  }
}

// One status line, "<label><value>", written without allocating.
void StatusLine(TCanvas& Canvas, int X, int Y, std::string_view Label, std::string_view Value) {
  char text[48];
  const std::size_t n = std::min(Label.size() + Value.size(), sizeof text);
  std::memcpy(text, Label.data(), std::min(Label.size(), n));
  if (n > Label.size()) std::memcpy(text + Label.size(), Value.data(), n - Label.size());
  Canvas.TextOut(X, Y, std::string_view(text, n));
}

void StatusLine(TCanvas& Canvas, int X, int Y, std::string_view Label, std::int32_t Value) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, Value).ptr;
  StatusLine(Canvas, X, Y, Label, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

}  // namespace

void TForm1::DrawView() {
  // Without the map there are no surfaces either (Vorn1Init did not run): nothing to draw.
  if (!WorkSurface) return;

  int lastColumn = ViewChipsX;
  int lastRow = ViewChipsY;
  if (KeyFlag == "E")
    VpX++;
  else if (KeyFlag == "W")
    VpX--;
  else if (KeyFlag == "N")
    VpY--;
  else if (KeyFlag == "S")
    VpY++;
  ClampView(VpX, MapWidth, ViewChipsX, lastColumn);
  ClampView(VpY, MapHeight, ViewChipsY, lastRow);

  WorkSurface->FillRect(Rect(0, 0, kWorkWidth, kWorkHeight), WorkSurface->ColorMatch(clBlack));

  const std::int32_t col0 = VpX / ChipSize;
  const std::int32_t fx = VpX % ChipSize;
  const std::int32_t row0 = VpY / ChipSize;
  const std::int32_t fy = VpY % ChipSize;
  // A map smaller than the view ends inside it: draw only the chips the grid has.
  lastColumn = std::min(lastColumn, MapWidth - 1 - col0);
  lastRow = std::min(lastRow, MapHeight - 1 - row0);
  for (int j = 0; j <= lastRow; ++j) {
    for (int i = 0; i <= lastColumn; ++i) {
      const std::int32_t c = MapData[col0 + i][row0 + j];
      const TRect source = Rect(ChipSize * c, 0, ChipSize * c + ChipSize, ChipSize);
      const TRect dest = Rect(ChipSize * i - fx, ChipSize * j - fy, ChipSize * i + ChipSize - fx,
                              ChipSize * j + ChipSize - fy);
      WorkSurface->Blt(ChipSurface.get(), dest, source, kWaitKeySrc, &BltFx);
    }
  }

  constexpr LONG viewWidth = ViewChipsX * ChipSize;
  constexpr LONG viewHeight = ViewChipsY * ChipSize;
  WorkSurface->BltToBackBuffer(Rect(0, 0, viewWidth * Zoom, viewHeight * Zoom), Rect(0, 0, viewWidth, viewHeight),
                               kWaitKeySrc, &BltFx);

  if (!DrawStatusLines(col0)) return;

  WorkSurface->BltToBackBuffer(Rect(kWorkWidth, kWorkHeight, 2 * kWorkWidth, 2 * kWorkHeight),
                               Rect(0, 0, kWorkWidth, kWorkHeight), kWaitKeySrc, &BltFx);
}

bool TForm1::DrawStatusLines(std::int32_t Column0) {
  // The canvas holds the surface's drawing context until it goes, which must happen before the
  // work surface is copied.
  TVornCanvas canvas(WorkSurface.get());
  if (!canvas.Usable) return false;
  canvas.MoveTo(0, 0);
  StatusLine(canvas, 10, 140, "VpX=", VpX);
  StatusLine(canvas, 60, 140, "VpY=", VpY);
  StatusLine(canvas, 10, 160, "KeyFlag=", KeyFlag);
  StatusLine(canvas, 10, 180, "CpX=", Column0);
  StatusLine(canvas, 10, 200, "TmCnt=", TmCnt);
  return true;
}

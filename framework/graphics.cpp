/*
 * Resolves system colours to fixed RGB values, supplies the colour and character-set names a
 * description may use, and converts font heights between pixels and points.
 */
#include "framework/graphics.h"

#include <cmath>

COLORREF ColorToRGB(TColor color) {
  if ((static_cast<std::uint32_t>(color) & 0xFF000000u) != 0xFF000000u)
    return static_cast<COLORREF>(color) & 0x00FFFFFFu;
  switch (color & 0xFF) {
    case 5: return RGB(255, 255, 255);   // window
    case 8: return RGB(0, 0, 0);         // window text
    case 15: return RGB(240, 240, 240);  // button face
    default: return RGB(192, 192, 192);
  }
}

std::map<std::string, std::int64_t, std::less<>> ColorIdents() {
  return {{"clBlack", clBlack}, {"clWhite", clWhite},   {"clNone", clNone},
          {"clWindowText", clWindowText}, {"clWindow", clWindow}, {"clBtnFace", clBtnFace}};
}

std::map<std::string, std::int64_t, std::less<>> CharsetIdents() {
  return {{"ANSI_CHARSET", ANSI_CHARSET}, {"DEFAULT_CHARSET", DEFAULT_CHARSET}, {"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET}};
}

// At 96 pixels per inch a Height of -11 gives 8.25, rounded to 8; SetSize(8) gives 10.67, rounded
// to 11, and stores -11. A positive Height yields a negative size.
int TFont::Size() const { return static_cast<int>(std::lround(-Height * 72.0 / PixelsPerInch)); }
void TFont::SetSize(int points) { Height = -static_cast<int>(std::lround(points * PixelsPerInch / 72.0)); }

// Text output and measurement with the context's font.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/gdi/detail/device_context.h"
#include "platform/gdi/detail/font_system.h"
#include "platform/gdi/detail/utf8.h"

using namespace vorn::plat::gdi;

namespace {

// The face is looked up on first use and kept in the Font, so later calls with the same font reuse
// it. A null result isn't remembered as a failure: the next call tries again, and callers must
// check for null.
FontFace* FaceOf(HDC__& dc) {
  Font& font = *dc.font;
  if (!font.face) font.face = FaceFor(font.log);
  return font.face;
}

// A null text is accepted only with a count of 0, and gives an empty view. The length comes from
// count alone, so the text needs no terminator.
bool TextView(const char* text, int count, std::string_view& view) {
  if (count < 0 || (count > 0 && !text)) return false;
  view = std::string_view(text ? text : "", std::size_t(count));
  return true;
}

// NextCodePoint consumes the view from the front, which is what ends the loop. The view is passed
// by value, so the caller's copy stays whole and TextOutA can walk it again to draw.
std::int64_t Advance(FontFace& face, std::string_view text) {
  std::int64_t width = 0;
  while (!text.empty()) width += face.GlyphOf(NextCodePoint(text)).advance;
  return width;
}

// A rectangle in 64-bit coordinates cut down to just around the buffer, so that it fits a RECT
// and draws the same.
RECT Bounded(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
             const PixelTarget& t) {
  // Clamping happens before the narrowing to LONG. Limits one pixel outside the buffer keep an
  // outside edge outside: with a width of 640, -70 becomes -1 and 5000000000 becomes 641.
  const auto bx = [&](std::int64_t v) { return LONG(std::clamp<std::int64_t>(v, -1, t.Width() + 1)); };
  const auto by = [&](std::int64_t v) { return LONG(std::clamp<std::int64_t>(v, -1, t.Height() + 1)); };
  return {bx(left), by(top), bx(right), by(bottom)};
}

// Draws a glyph's ink (its mask) with its origin on the baseline at (x, baseline), only inside box.
void DrawGlyph(const PixelTarget& target, const Glyph& g, const std::uint8_t* ink, std::int64_t x,
               std::int64_t baseline, const RECT& box, DWORD raw) {
  // The mask's first row lies g.top above the baseline: with a baseline of 20 and a top of 12, it
  // lands on row 8.
  const std::int64_t left = x + g.left, top = baseline - g.top;
  const std::int64_t x0 = std::max<std::int64_t>(left, box.Left), x1 = std::min<std::int64_t>(left + g.width, box.Right);
  const std::int64_t y0 = std::max<std::int64_t>(top, box.Top), y1 = std::min<std::int64_t>(top + g.rows, box.Bottom);
  if (x0 >= x1) return;
  for (std::int64_t y = y0; y < y1; ++y) {
    // The mask holds g.width bytes per row without padding. For a glyph 8 wide whose left is -3,
    // clipped at 0, the second row starts at 1 * 8 + 3 = 11.
    const std::size_t at = std::size_t(y - top) * std::size_t(g.width) + std::size_t(x0 - left);
    target.WriteMasked(LONG(x0), LONG(y), ink + at, LONG(x1 - x0), raw);
  }
}

}  // namespace

// The text cell runs from (x, y) over the advance of the text and the font's height; the
// background fills it in OPAQUE mode, and glyphs are drawn only inside it.
BOOL TextOutA(HDC hdc, int x, int y, const char* text, int count) {
  HDC__* dc = LiveDC(hdc);
  std::string_view view;
  if (!dc || !TextView(text, count, view)) return FALSE;
  FontFace* face = FaceOf(*dc);
  if (!face) return FALSE;
  const PixelTarget& target = dc->target;
  const std::int64_t width = Advance(*face, view);
  RECT box = Bounded(x, y, x + width, std::int64_t(y) + face->Height(), target);
  // DrawGlyph clips to this box alone, so the box must be cut to the buffer before any ink is
  // written.
  box = {std::max<LONG>(box.Left, 0), std::max<LONG>(box.Top, 0), std::min(box.Right, target.Width()),
         std::min(box.Bottom, target.Height())};
  if (box.IsEmpty()) return TRUE;
  // The background has to go down before the glyphs, or it would cover them.
  if (dc->bkMode == OPAQUE) target.Fill(box, target.ToRaw(dc->bkColor));

  const DWORD raw = target.ToRaw(dc->textColor);
  const std::int64_t baseline = std::int64_t(y) + face->Ascent();
  std::int64_t pen = x;
  // Glyphs left of the box are still visited, because their advances place the later ones. Once
  // the pen reaches the right edge, the loop stops.
  for (std::string_view rest = view; !rest.empty() && pen < box.Right;) {
    const Glyph& g = face->GlyphOf(NextCodePoint(rest));
    DrawGlyph(target, g, face->Ink(g), pen, baseline, box, raw);
    pen += g.advance;
  }
  const LOGFONTA& log = dc->font->log;
  // Cuts the line to the cell's top and bottom, so an underline lower than the cell draws nothing.
  // Fill ignores the empty rectangle this can produce.
  const auto line = [&](int offset) {
    const std::int64_t top = baseline + offset;
    const RECT r = Bounded(x, top, x + width, top + face->LineThickness(), target);
    target.Fill({r.Left, std::max(r.Top, box.Top), r.Right, std::min(r.Bottom, box.Bottom)}, raw);
  };
  if (log.lfUnderline) line(face->UnderlineOffset());
  if (log.lfStrikeOut) line(face->StrikeoutOffset());
  return TRUE;
}

BOOL GetTextExtentPoint32A(HDC hdc, const char* text, int count, SIZE* size) {
  HDC__* dc = LiveDC(hdc);
  std::string_view view;
  if (!dc || !size || !TextView(text, count, view)) return FALSE;
  FontFace* face = FaceOf(*dc);
  if (!face) return FALSE;
  // The sum is capped before narrowing, so a huge width can't wrap to a negative one. Empty text
  // measures 0 wide but still has the full font height.
  size->cx = LONG(std::min<std::int64_t>(Advance(*face, view), INT32_MAX));
  size->cy = face->Height();
  return TRUE;
}

BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* tm) {
  HDC__* dc = LiveDC(hdc);
  if (!dc || !tm) return FALSE;
  FontFace* face = FaceOf(*dc);
  if (!face) return FALSE;
  const LOGFONTA& log = dc->font->log;
  *tm = TEXTMETRICA{};
  tm->tmHeight = face->Height();
  tm->tmAscent = face->Ascent();
  tm->tmDescent = face->Descent();
  // The part of the height beyond the em size: a height of 19 with an em of 16 gives 3, and a face
  // shorter than its em gives 0.
  tm->tmInternalLeading = std::max(0, face->Height() - face->EmPixels());
  tm->tmAveCharWidth = face->AverageWidth();
  tm->tmMaxCharWidth = face->MaxWidth();
  tm->tmWeight = log.lfWeight > 0 ? log.lfWeight : FW_NORMAL;
  tm->tmOverhang = face->SynthBold() ? 1 : 0;
  tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = '?';
  tm->tmBreakChar = ' ';
  tm->tmItalic = log.lfItalic;
  tm->tmUnderlined = log.lfUnderline;
  tm->tmStruckOut = log.lfStrikeOut;
  tm->tmCharSet = log.lfCharSet;
  return TRUE;
}

#include "framework/canvas.h"

#include <algorithm>
#include <cstring>
#include <utility>


namespace {

struct GdiDeleter {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using OwnedGdiObject = std::unique_ptr<HGDIOBJ__, GdiDeleter>;

LOGFONTA LogFontOf(const TFont& font) {
  LOGFONTA lf{};
  lf.lfHeight = font.Height;
  lf.lfWeight = font.Style.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = font.Style.Contains(fsItalic);
  lf.lfUnderline = font.Style.Contains(fsUnderline);
  lf.lfStrikeOut = font.Style.Contains(fsStrikeOut);
  lf.lfCharSet = font.Charset;
  // Cut at a character boundary: a UTF-8 continuation byte never starts the cut-off part.
  std::size_t n = std::min(font.Name.size(), std::size_t(LF_FACESIZE - 1));
  while (n > 0 && n < font.Name.size() && (BYTE(font.Name[n]) & 0xC0) == 0x80) --n;
  std::memcpy(lf.lfFaceName, font.Name.data(), n);
  return lf;
}

int PenStyleOf(TPenStyle style) {
  switch (style) {
    case psDash: return PS_DASH;
    case psDot: return PS_DOT;
    case psDashDot: return PS_DASHDOT;
    case psDashDotDot: return PS_DASHDOTDOT;
    case psClear: return PS_NULL;
    case psInsideFrame: return PS_INSIDEFRAME;
    case psSolid: break;
  }
  return PS_SOLID;
}

// One kind of drawing object selected into the context: the object the canvas made, what it
// was made from, and the context's own object to put back.
template <class Key>
struct Selection {
  OwnedGdiObject made;
  Key key{};
  HGDIOBJ original = nullptr;

  // Selects a new object when the description changed; the replaced one is deleted once it
  // is no longer selected.
  template <class Make>
  void Apply(HDC dc, const Key& wanted, Make make) {
    if (made && std::memcmp(&key, &wanted, sizeof(Key)) == 0) return;
    OwnedGdiObject object(make());
    if (!object) return;
    HGDIOBJ previous = SelectObject(dc, object.get());
    if (!original) original = previous;
    made = std::move(object);
    key = wanted;
  }
  void Restore(HDC dc) {
    if (original) SelectObject(dc, original);
    original = nullptr;
    made.reset();
  }
};

struct PenKey {
  COLORREF color;
  int width;
  int style;
};
struct BrushKey {
  COLORREF color;
  int clear;
};

}  // namespace

struct TCanvas::GdiObjects {
  Selection<LOGFONTA> font;
  Selection<PenKey> pen;
  Selection<BrushKey> brush;
};

TCanvas::TCanvas() : FObjects(std::make_unique<GdiObjects>()) {}

TCanvas::~TCanvas() { SetHandle(nullptr); }

HDC TCanvas::Handle() {
  RequireHandle();
  return FHandle;
}

void TCanvas::SetHandle(HDC Value) {
  if (Value == FHandle) return;
  if (FHandle) {
    FObjects->font.Restore(FHandle);
    FObjects->pen.Restore(FHandle);
    FObjects->brush.Restore(FHandle);
  }
  FHandle = Value;
}

bool TCanvas::RequireHandle() {
  if (!FHandle) CreateHandle();
  return FHandle != nullptr;
}

void TCanvas::RequireFont() {
  const LOGFONTA key = LogFontOf(Font);
  FObjects->font.Apply(FHandle, key, [&] { return CreateFontIndirectA(&key); });
  SetTextColor(FHandle, ColorToRGB(Font.Color));
}

void TCanvas::RequirePen() {
  const PenKey key{ColorToRGB(Pen.Color), Pen.Width, PenStyleOf(Pen.Style)};
  FObjects->pen.Apply(FHandle, key, [&] { return CreatePen(key.style, key.width, key.color); });
}

void TCanvas::RequireBrush() {
  const BrushKey key{ColorToRGB(Brush.Color), Brush.Style == bsClear};
  FObjects->brush.Apply(FHandle, key, [&]() -> HGDIOBJ {
    return key.clear ? GetStockObject(NULL_BRUSH) : CreateSolidBrush(key.color);
  });
  SetBkColor(FHandle, key.color);
  SetBkMode(FHandle, key.clear ? TRANSPARENT : OPAQUE);
}

void TCanvas::MoveTo(int X, int Y) {
  if (RequireHandle()) MoveToEx(FHandle, X, Y, nullptr);
}

void TCanvas::LineTo(int X, int Y) {
  if (!RequireHandle()) return;
  RequirePen();
  RequireBrush();
  ::LineTo(FHandle, X, Y);
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  if (!RequireHandle()) return;
  RequirePen();
  RequireBrush();
  ::Rectangle(FHandle, X1, Y1, X2, Y2);
}

void TCanvas::FillRect(const TRect& Rect) {
  if (!RequireHandle()) return;
  RequireBrush();
  ::FillRect(FHandle, &Rect, static_cast<HBRUSH>(FObjects->brush.made.get()));
}

void TCanvas::TextOut(int X, int Y, std::string_view Text) {
  if (!RequireHandle()) return;
  RequireFont();
  RequireBrush();
  const int count = static_cast<int>(Text.size());
  TextOutA(FHandle, X, Y, Text.data(), count);
  SIZE extent{};
  GetTextExtentPoint32A(FHandle, Text.data(), count, &extent);
  MoveToEx(FHandle, X + extent.cx, Y, nullptr);
}

SIZE TCanvas::TextExtent(std::string_view Text) {
  SIZE extent{};
  if (!RequireHandle()) return extent;
  RequireFont();
  GetTextExtentPoint32A(FHandle, Text.data(), static_cast<int>(Text.size()), &extent);
  return extent;
}

/*
 * Draws through GDI with objects chosen from the canvas's Font, Pen and Brush at the moment of
 * each drawing call. A call first obtains a context, then builds a key from the current settings;
 * when the key differs from the one selected, the object comes from a cache shared by all
 * canvases. SetHandle puts the context's own objects back before letting go, which leaves the
 * shared ones free to be removed from the cache.
 */
#include "framework/canvas.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The structure starts zeroed because it also serves as a cache key compared byte by byte,
// including the unused end of the name.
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
  // With an LF_FACESIZE of 32 at most 31 bytes are copied, and the zero after them ends the name.
  // If a two-byte character starts at index 30, n drops from 31 to 30 and the whole character is
  // left out.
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

// Drawing objects made for canvases, kept while their description goes on being asked for. A
// few are kept per kind; making room removes the one asked for longest ago that no context
// holds. Only when every kept object is held by a context does the table grow.
template <class Key>
class SharedObjects {
 public:
  // Keys are compared as raw bytes, so a Key type must have no padding. When make fails nothing is
  // stored, and the next request tries again.
  template <class Make>
  HGDIOBJ Get(const Key& key, Make make) {
    for (Entry& e : entries_)
      if (e.object && std::memcmp(&e.key, &key, sizeof(Key)) == 0) {
        e.used = ++clock_;
        return e.object;
      }
    HGDIOBJ object = make();
    if (object) Slot() = Entry{key, object, ++clock_};
    return object;
  }

 private:
  static constexpr std::size_t kKept = 8;

  struct Entry {
    Key key{};
    HGDIOBJ object = nullptr;
    std::uint64_t used = 0;  // clock value of the last request; unique among entries
  };

  // Finds room in three steps: an empty entry, the oldest one that can be deleted, a new one. With
  // used values 3, 5 and 9 and the first object held by a context, deleting 3 is refused, after
  // becomes 3, and 5 is tried next.
  Entry& Slot() {
    for (Entry& e : entries_)
      if (!e.object) return e;
    std::uint64_t after = 0;
    for (std::size_t tried = 0; tried < entries_.size(); ++tried) {
      Entry* oldest = nullptr;
      for (Entry& e : entries_)
        if (e.used > after && (!oldest || e.used < oldest->used)) oldest = &e;
      if (!oldest) break;
      if (DeleteObject(oldest->object)) return *oldest;  // refused while a context holds it
      after = oldest->used;
    }
    return entries_.emplace_back();
  }

  std::vector<Entry> entries_ = std::vector<Entry>(kKept);
  std::uint64_t clock_ = 0;
};

template <class Key>
SharedObjects<Key>& Shared() {
  static SharedObjects<Key> objects;
  return objects;
}

}  // namespace

template <class Key>
template <class Make>
void TCanvas::Selection<Key>::Apply(HDC dc, const Key& wanted, Make make) {
  // This shortcut does not refresh the entry's age in the cache, so an object in long use may look
  // oldest; it survives because GDI refuses to delete a selected object.
  if (made && std::memcmp(&key, &wanted, sizeof(Key)) == 0) return;
  HGDIOBJ object = Shared<Key>().Get(wanted, make);
  if (!object) return;
  HGDIOBJ previous = SelectObject(dc, object);
  // Just the first object replaced is the context's own; later ones come from the cache.
  if (!original) original = previous;
  made = object;
  key = wanted;
}

template <class Key>
void TCanvas::Selection<Key>::Restore(HDC dc) {
  if (original) SelectObject(dc, original);
  original = nullptr;
  // Forgetting the object makes the next Apply select again, as a new context has nothing of ours
  // in it.
  made = nullptr;
}

TCanvas::TCanvas() = default;

TCanvas::~TCanvas() { SetHandle(nullptr); }

HDC TCanvas::Handle() {
  RequireHandle();
  return FHandle;
}

void TCanvas::SetHandle(HDC Value) {
  if (Value == FHandle) return;
  if (FHandle) {
    FFont.Restore(FHandle);
    FPen.Restore(FHandle);
    FBrush.Restore(FHandle);
  }
  FHandle = Value;
}

bool TCanvas::RequireHandle() {
  if (!FHandle) CreateHandle();
  return FHandle != nullptr;
}

void TCanvas::RequireFont() {
  const LOGFONTA key = LogFontOf(Font);
  FFont.Apply(FHandle, key, [&] { return CreateFontIndirectA(&key); });
  // The colour is not part of the font key, so it is set on each call, even when the font stays
  // selected.
  SetTextColor(FHandle, ColorToRGB(Font.Color));
}

void TCanvas::RequirePen() {
  const PenKey key{ColorToRGB(Pen.Color), Pen.Width, PenStyleOf(Pen.Style)};
  FPen.Apply(FHandle, key, [&] { return CreatePen(key.style, key.width, key.color); });
}

void TCanvas::RequireBrush() {
  const BrushKey key{ColorToRGB(Brush.Color), Brush.Style == bsClear};
  FBrush.Apply(FHandle, key, [&]() -> HGDIOBJ {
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
  // The brush sets the background colour and mode, with which GDI fills the gaps of a broken line.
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
  ::FillRect(FHandle, &Rect, static_cast<HBRUSH>(FBrush.made));
}

void TCanvas::TextOut(int X, int Y, std::string_view Text) {
  if (!RequireHandle()) return;
  RequireFont();
  RequireBrush();
  const int count = static_cast<int>(Text.size());
  TextOutA(FHandle, X, Y, Text.data(), count);
  SIZE extent{};
  GetTextExtentPoint32A(FHandle, Text.data(), count, &extent);
  // TextOutA leaves the pen position alone by default, so it is moved here: text 42 pixels wide
  // drawn at X = 10 leaves the pen at 52.
  MoveToEx(FHandle, X + extent.cx, Y, nullptr);
}

SIZE TCanvas::TextExtent(std::string_view Text) {
  SIZE extent{};
  if (!RequireHandle()) return extent;
  RequireFont();
  GetTextExtentPoint32A(FHandle, Text.data(), static_cast<int>(Text.size()), &extent);
  return extent;
}

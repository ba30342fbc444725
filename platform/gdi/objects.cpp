// Creation, lookup and deletion of drawing objects, and the stock objects.
#include "platform/gdi/detail/objects.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

namespace vorn::plat::gdi {
namespace {

// The table owns every object through its Entry, held as the base type. The kind beside it records
// the concrete type, which Lookup must check before casting back down.
struct Entry {
  std::unique_ptr<HGDIOBJ__> object;
  ObjectKind kind;
  // Raised by Retain and lowered by Unretain; DeleteObject refuses while it is above zero. It
  // stays 0 for stock objects.
  int selections = 0;
  bool stock = false;
};

template <class T>
T* Add(std::unordered_map<HGDIOBJ, Entry>& table, std::unique_ptr<T> object, bool stock) {
  // The raw pointer is taken before the move empties the argument. It serves as both the table key
  // and the handle given to callers.
  T* raw = object.get();
  table.emplace(raw, Entry{std::move(object), T::kKind, 0, stock});
  return raw;
}

std::unique_ptr<Brush> MakeBrush(COLORREF color, bool hollow) {
  auto b = std::make_unique<Brush>();
  b->color = color;
  b->hollow = hollow;
  return b;
}

std::unique_ptr<Pen> MakePen(int style, int width, COLORREF color) {
  auto p = std::make_unique<Pen>();
  p->style = style;
  p->width = width;
  p->color = color;
  return p;
}

std::unique_ptr<Font> MakeFont(const LOGFONTA& log) {
  auto f = std::make_unique<Font>();
  f->log = log;
  f->log.lfFaceName[LF_FACESIZE - 1] = '\0';  // a name that fills the array is cut, never overrun
  return f;
}

LOGFONTA StockFont(LONG height) {
  LOGFONTA log{};
  log.lfHeight = height;
  log.lfWeight = FW_NORMAL;
  std::strcpy(log.lfFaceName, "sans-serif");
  return log;
}

// The window system's twenty static colours: ten at each end of the system palette.
constexpr std::array<PALETTEENTRY, 20> kStaticColors{{
    {0x00, 0x00, 0x00, 0}, {0x80, 0x00, 0x00, 0}, {0x00, 0x80, 0x00, 0}, {0x80, 0x80, 0x00, 0},
    {0x00, 0x00, 0x80, 0}, {0x80, 0x00, 0x80, 0}, {0x00, 0x80, 0x80, 0}, {0xC0, 0xC0, 0xC0, 0},
    {0xC0, 0xDC, 0xC0, 0}, {0xA6, 0xCA, 0xF0, 0}, {0xFF, 0xFB, 0xF0, 0}, {0xA0, 0xA0, 0xA4, 0},
    {0x80, 0x80, 0x80, 0}, {0xFF, 0x00, 0x00, 0}, {0x00, 0xFF, 0x00, 0}, {0xFF, 0xFF, 0x00, 0},
    {0x00, 0x00, 0xFF, 0}, {0xFF, 0x00, 0xFF, 0}, {0x00, 0xFF, 0xFF, 0}, {0xFF, 0xFF, 0xFF, 0},
}};

// The table owns the objects, while the stock array only holds handles into it. Array slots the
// constructor doesn't assign stay null, so GetStockObject returns null for an index such as
// ANSI_FIXED_FONT.
struct Objects {
  std::unordered_map<HGDIOBJ, Entry> table;
  std::array<HGDIOBJ, DEFAULT_GUI_FONT + 1> stock{};

  Objects() {
    const auto gray = [](BYTE v) { return RGB(v, v, v); };
    stock[WHITE_BRUSH] = Add(table, MakeBrush(gray(255), false), true);
    stock[LTGRAY_BRUSH] = Add(table, MakeBrush(gray(192), false), true);
    stock[GRAY_BRUSH] = Add(table, MakeBrush(gray(128), false), true);
    stock[DKGRAY_BRUSH] = Add(table, MakeBrush(gray(64), false), true);
    stock[BLACK_BRUSH] = Add(table, MakeBrush(gray(0), false), true);
    // The colour is 0 as for the black brush; only the hollow flag tells the two apart.
    stock[NULL_BRUSH] = Add(table, MakeBrush(0, true), true);
    stock[WHITE_PEN] = Add(table, MakePen(PS_SOLID, 1, gray(255)), true);
    stock[BLACK_PEN] = Add(table, MakePen(PS_SOLID, 1, gray(0)), true);
    stock[NULL_PEN] = Add(table, MakePen(PS_NULL, 1, 0), true);
    stock[SYSTEM_FONT] = Add(table, MakeFont(StockFont(16)), true);
    stock[ANSI_VAR_FONT] = Add(table, MakeFont(StockFont(-12)), true);
    stock[DEFAULT_GUI_FONT] = Add(table, MakeFont(StockFont(-12)), true);
    auto pal = std::make_unique<Palette>();
    pal->entries.assign(kStaticColors.begin(), kStaticColors.end());
    stock[DEFAULT_PALETTE] = Add(table, std::move(pal), true);
  }
};

Objects& TheObjects() {
  static Objects objects;
  return objects;
}

// Compares the handle by value without dereferencing it, so a null, stale or foreign pointer
// simply isn't found. The returned Entry pointer survives later insertions, because unordered_map
// never moves its elements, but not the erasure of that entry.
Entry* Find(HGDIOBJ handle) {
  auto& table = TheObjects().table;
  auto it = table.find(handle);
  return it == table.end() ? nullptr : &it->second;
}

}  // namespace

std::span<const PALETTEENTRY, 20> StaticColors() { return kStaticColors; }

// Each call needs a matching Unretain: an object retained twice has a count of 2 and can't be
// deleted until both are released. Unknown handles are ignored, and stock objects need no count
// since they are never deleted.
void Retain(HGDIOBJ object) {
  if (Entry* e = Find(object); e && !e->stock) ++e->selections;
}

void Unretain(HGDIOBJ object) {
  if (Entry* e = Find(object); e && !e->stock) --e->selections;
}

// The kind test makes the static_cast valid: a pen's handle passed to Lookup<Brush> gives null.
// The result is borrowed and lasts until DeleteObject erases the entry.
template <class T>
T* Lookup(HGDIOBJ handle) {
  const Entry* e = Find(handle);
  return e && e->kind == T::kKind ? static_cast<T*>(e->object.get()) : nullptr;
}

// The template's body is in this source file, so other files can link only to the instantiations
// listed here. Another object kind needs its own line.
template Pen* Lookup<Pen>(HGDIOBJ);
template Brush* Lookup<Brush>(HGDIOBJ);
template Font* Lookup<Font>(HGDIOBJ);
template Palette* Lookup<Palette>(HGDIOBJ);

HPALETTE AddPalette(std::vector<PALETTEENTRY> entries) {
  auto pal = std::make_unique<Palette>();
  pal->entries = std::move(entries);
  return Add(TheObjects().table, std::move(pal), false);
}

}  // namespace vorn::plat::gdi

using namespace vorn::plat::gdi;

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) return nullptr;
  // Wider than any buffer is as wide as it gets; the bound keeps coordinate sums in range.
  constexpr int kMaxWidth = 1 << 16;
  // A width of 0 or less becomes 1, and 100000 becomes 65536. The mask drops the top byte of the
  // colour, leaving only the three channels.
  return Add(TheObjects().table, MakePen(style, std::clamp(width, 1, kMaxWidth), color & 0x00FFFFFF), false);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  return Add(TheObjects().table, MakeBrush(color & 0x00FFFFFF, false), false);
}

HFONT CreateFontIndirectA(const LOGFONTA* font) {
  if (!font) return nullptr;
  return Add(TheObjects().table, MakeFont(*font), false);
}

HGDIOBJ GetStockObject(int which) {
  const auto& stock = TheObjects().stock;
  return which >= 0 && which < int(stock.size()) ? stock[which] : nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
  Entry* e = Find(object);
  if (!e) return FALSE;
  if (e->stock) return TRUE;  // stock objects live as long as the process
  if (e->selections > 0) return FALSE;
  // Erasing the entry destroys the object and leaves e dangling, so nothing may use it afterwards.
  TheObjects().table.erase(object);
  return TRUE;
}

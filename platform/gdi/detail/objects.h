// The drawing objects behind the handles, and the table that owns them. A handle is the
// address of its object; it is looked up in the table before it is followed, so a deleted or
// foreign handle is refused instead of read.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/gdi/gdi.h"

namespace vorn::plat::gdi {

class FontFace;

// What a handle's object is, kept beside it in the table so that a lookup needs no run-time
// type check.
enum class ObjectKind : unsigned char { Pen, Brush, Font, Palette };

struct Pen final : HPEN__ {
  static constexpr ObjectKind kKind = ObjectKind::Pen;
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};

struct Brush final : HBRUSH__ {
  static constexpr ObjectKind kKind = ObjectKind::Brush;
  bool hollow = false;
  COLORREF color = 0;
};

struct Font final : HFONT__ {
  static constexpr ObjectKind kKind = ObjectKind::Font;
  LOGFONTA log{};
  FontFace* face = nullptr;  // resolved on first use; owned by the font system
};

struct Palette final : HPALETTE__ {
  static constexpr ObjectKind kKind = ObjectKind::Palette;
  std::vector<PALETTEENTRY> entries;
};

// Takes ownership of a new logical palette.
HPALETTE AddPalette(std::vector<PALETTEENTRY> entries);

// The window system's twenty static colours, in system-palette order (slots 0-9, 246-255).
std::span<const PALETTEENTRY, 20> StaticColors();

// Counts of selections into contexts, so that a selected object cannot be deleted. Stock
// objects cannot be deleted at all and are not counted.
void Retain(HGDIOBJ object);
void Unretain(HGDIOBJ object);

// The live object of that kind behind a handle, or null.
template <class T>
T* Lookup(HGDIOBJ handle);

extern template Pen* Lookup<Pen>(HGDIOBJ);
extern template Brush* Lookup<Brush>(HGDIOBJ);
extern template Font* Lookup<Font>(HGDIOBJ);
extern template Palette* Lookup<Palette>(HGDIOBJ);

}  // namespace vorn::plat::gdi

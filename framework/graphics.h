/// \file
/// Colours and fonts of the framework's graphics unit (the parts forms need).
/// \ingroup text
#pragma once

/// \addtogroup text
/// @{

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "framework/set.h"
#include "platform/wintypes.h"

/// A colour: 0x00BBGGRR for an RGB colour, or a system colour (high byte 0xFF, low byte the
/// system colour index) that ColorToRGB resolves.
using TColor = std::int32_t;
inline constexpr TColor clBlack = 0x000000;   ///< Black.
inline constexpr TColor clWhite = 0xFFFFFF;   ///< White.
inline constexpr TColor clNone = 0x1FFFFFFF;  ///< No colour.
/// System colour of window text (black).
inline constexpr TColor clWindowText = static_cast<TColor>(0xFF000008);
/// System colour of window backgrounds (white).
inline constexpr TColor clWindow = static_cast<TColor>(0xFF000005);
/// System colour of button faces (light grey).
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);
/// RGB of a colour; system colours get the window system's usual defaults.
COLORREF ColorToRGB(TColor color);
/// The colour names a description may use (clBtnFace, clBlack ...).
std::map<std::string, std::int64_t, std::less<>> ColorIdents();

/// Character set a font is asked for in.
using TFontCharset = std::uint8_t;
inline constexpr TFontCharset ANSI_CHARSET = 0;        ///< Western.
inline constexpr TFontCharset DEFAULT_CHARSET = 1;     ///< Whatever the font offers.
inline constexpr TFontCharset SHIFTJIS_CHARSET = 128;  ///< Japanese.
/// The character-set names a description may use (SHIFTJIS_CHARSET ...).
std::map<std::string, std::int64_t, std::less<>> CharsetIdents();

/// Font style.
enum TFontStyle {
  fsBold,       ///< Bold.
  fsItalic,     ///< Italic.
  fsUnderline,  ///< Underlined.
  fsStrikeOut   ///< Struck out.
};
/// Set of TFontStyle.
using TFontStyles = TSet<TFontStyle>;

/// A font description. Height < 0 is the character height in pixels (without internal
/// leading), as the window system means it; Size is in points at PixelsPerInch.
class TFont {
 public:
  std::string Name = "MS Sans Serif";     ///< Face name (UTF-8), found through fontconfig.
  TFontCharset Charset = DEFAULT_CHARSET;  ///< Character set asked for.
  int Height = -11;                        ///< Pixels: < 0 character height, > 0 cell height.
  TColor Color = clWindowText;             ///< Text colour.
  TFontStyles Style;                       ///< Bold, italic, ...
  int PixelsPerInch = 96;                  ///< Resolution Size converts at.

  /// Size in points: -Height x 72 / PixelsPerInch, rounded.
  int Size() const;
  /// Sets Height from a size in points.
  void SetSize(int points);
};

/// @}

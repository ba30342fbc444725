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
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clWindowText = static_cast<TColor>(0xFF000008);
inline constexpr TColor clWindow = static_cast<TColor>(0xFF000005);
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);
/// RGB of a colour; system colours get the window system's usual defaults.
COLORREF ColorToRGB(TColor color);
/// The colour names a description may use (clBtnFace, clBlack ...).
std::map<std::string, std::int64_t, std::less<>> ColorIdents();

using TFontCharset = std::uint8_t;
inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset SHIFTJIS_CHARSET = 128;
/// The character-set names a description may use (SHIFTJIS_CHARSET ...).
std::map<std::string, std::int64_t, std::less<>> CharsetIdents();

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

/// A font description. Height < 0 is the character height in pixels (without internal
/// leading), as the window system means it; Size is in points at PixelsPerInch.
class TFont {
 public:
  std::string Name = "MS Sans Serif";
  TFontCharset Charset = DEFAULT_CHARSET;
  int Height = -11;
  TColor Color = clWindowText;
  TFontStyles Style;
  int PixelsPerInch = 96;

  int Size() const;
  void SetSize(int points);
};

/// @}

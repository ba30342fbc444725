// Fonts for text on device contexts: fontconfig finds the file for a logical font (with the
// shipped aliases loaded into the library's own configuration), FreeType renders monochrome
// glyphs from outlines. Faces are cached per file and pixel size, glyphs per face, both for
// the life of the process.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/gdi.h"

struct FT_FaceRec_;

namespace vorn::plat::gdi {

// The font file fontconfig picks for a logical font, and what must be synthesised because the
// file lacks it.
struct FontMatch {
  std::string family;  // the matched file's first family name
  std::string file;
  int index = 0;
  bool synthBold = false;
  bool synthItalic = false;
};

// False when fontconfig offers no font at all (match stays untouched).
bool MatchFont(const LOGFONTA& font, FontMatch& match);

struct Glyph {
  int left = 0;  // bitmap origin relative to the pen position on the baseline
  int top = 0;   // rows above the baseline
  int width = 0;
  int rows = 0;
  int advance = 0;
  std::size_t ink = 0;  // where its rows * width mask bytes start in its face's Ink()
};

// One font file at one pixel size.
class FontFace {
 public:
  FontFace(FT_FaceRec_* face, bool synthBold, bool synthItalic);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  int Ascent() const { return ascent_; }
  int Descent() const { return descent_; }
  int Height() const { return ascent_ + descent_; }
  int EmPixels() const { return em_; }
  int AverageWidth() const { return averageWidth_; }
  int MaxWidth() const { return maxWidth_; }
  // Lines relative to the baseline (positive is down) and their thickness.
  int UnderlineOffset() const { return underline_; }
  int StrikeoutOffset() const { return strikeout_; }
  int LineThickness() const { return lineThickness_; }
  bool SynthBold() const { return synthBold_; }

  // The glyph of a character. A character the face lacks is drawn from another installed
  // font that has it (at the same size and style), else as the face's missing-glyph shape.
  const Glyph& GlyphOf(char32_t c);
  // A glyph's mask: rows * width bytes, row-major, 1 where inked. Good until the next GlyphOf.
  const std::uint8_t* Ink(const Glyph& g) const { return ink_.data() + g.ink; }

 private:
  Glyph Make(char32_t c);
  bool Render(unsigned index, Glyph& glyph);  // a glyph index of the face

  FT_FaceRec_* face_;
  bool synthBold_, synthItalic_;
  int ascent_ = 0, descent_ = 0, em_ = 0, averageWidth_ = 0, maxWidth_ = 0;
  int underline_ = 0, strikeout_ = 0, lineThickness_ = 1;
  // Glyphs beyond ASCII. The map's nodes never move, so references stay good.
  std::unordered_map<char32_t, Glyph> glyphs_;
  // ASCII glyphs side by side and found without hashing, and every glyph's mask in one block:
  // most text a game writes is ASCII, and a line drawn after a pause then reads a few
  // neighbouring cache lines instead of a map node and a mask of its own for every letter.
  std::array<Glyph, 128> ascii_{};
  std::bitset<128> asciiMade_;
  std::vector<std::uint8_t> ink_;
};

// The face a logical font draws with: the matched file, or the default sans font when that
// cannot be loaded; null only when no font can be loaded at all.
FontFace* FaceFor(const LOGFONTA& font);

}  // namespace vorn::plat::gdi

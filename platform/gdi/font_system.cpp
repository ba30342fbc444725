#include "platform/gdi/detail/font_system.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <tuple>

#include "platform/gdi/fonts_conf.h"

namespace vorn::plat::gdi {
namespace {

// Character sets of a logical font that change the match.
constexpr BYTE kDefaultCharset = 1;
constexpr BYTE kShiftJisCharset = 128;  // prefer fonts that cover Japanese

// lfHeight 0 asks for the default size.
constexpr int kDefaultEmPixels = 12;
// Sizes beyond this are refused by the bound, not by running out of memory.
constexpr std::int64_t kMaxPixels = 2048;

// Rounds 26.6 fixed point (64 units to the pixel) to whole pixels, halves upwards: 95 gives 1, 96
// gives 2, -96 gives -1.
int Round26_6(FT_Pos v) { return int((v + 32) >> 6); }

// Values in the font's design units, before any scaling to pixels. averageWidth stays 0 without a
// usable OS/2 table, and Face then ignores lfWidth.
struct DesignMetrics {
  int unitsPerEm = 0;
  int ascent = 0;   // the window system's cell: usWinAscent/usWinDescent of the OS/2 table
  int descent = 0;
  int averageWidth = 0;
};

using FaceKey = std::tuple<std::string, int, int, int, bool, bool>;  // file, index, w, h, bold, italic
// What of a logical font decides its face: name, height, width, weight, italic, character set.
using ResolveKey = std::tuple<std::string, LONG, LONG, LONG, bool, BYTE>;

// The process's font machinery: its own fontconfig configuration (system files plus the
// shipped aliases), the FreeType library and the caches. Released at exit, so leak checks
// see nothing of FreeType's or fontconfig's.
class FontSystem {
 public:
  FontSystem() {
    // Loads the configuration without scanning fonts, so the aliases can be added before
    // FcConfigBuildFonts. It is not made fontconfig's current configuration, which is why later
    // calls pass config_ explicitly.
    config_ = FcInitLoadConfig();
    if (config_) {
      FcConfigParseAndLoadFromMemory(config_, reinterpret_cast<const FcChar8*>(kFontsConf), FcTrue);
      FcConfigBuildFonts(config_);
    }
    // A null library_ makes DesignFace fail, and with it every attempt to open a face.
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }

  ~FontSystem() {
    // Faces must go before the library, because FT_Done_FreeType also frees the faces still open.
    // Left to member destruction, faces_ would be cleared after this body and release them a
    // second time.
    faces_.clear();
    for (auto& [key, face] : designFaces_) FT_Done_Face(face);
    if (library_) FT_Done_FreeType(library_);
    if (config_) FcConfigDestroy(config_);
    FcFini();
  }

  FontSystem(const FontSystem&) = delete;
  FontSystem& operator=(const FontSystem&) = delete;

  bool Match(const LOGFONTA& font, FontMatch& match);
  FontFace* Resolve(const LOGFONTA& font);
  FontFace* Fallback(char32_t c, int em, bool synthBold, bool synthItalic);

 private:
  FcPattern* BestFont(FcPattern* pattern);
  FT_Face DesignFace(const FontMatch& match, DesignMetrics& metrics);
  FontFace* Face(const LOGFONTA& font, const FontMatch& match);
  FontFace* Remember(const LOGFONTA& font, FontFace* face) {
    lastFont_ = font;
    lastFace_ = face;
    return face;
  }

  FcConfig* config_ = nullptr;
  FT_Library library_ = nullptr;
  std::map<std::pair<std::string, int>, FT_Face> designFaces_;
  std::map<FaceKey, std::unique_ptr<FontFace>> faces_;
  // Logical fonts already resolved: programs make the same font again and again (a canvas per
  // frame), and a fontconfig match costs far more than drawing a line of text.
  std::map<ResolveKey, FontFace*> resolved_;
  // The last logical font resolved, byte for byte: a canvas made every frame asks for the
  // same font each time, and one compare spares the map's walk through memory a paused frame
  // finds cold.
  LOGFONTA lastFont_{};
  FontFace* lastFace_ = nullptr;
};

FontSystem& Fonts() {
  static FontSystem fonts;
  return fonts;
}

std::string FaceName(const LOGFONTA& font) {
  // The search stops at the array's end, so a name filling all 32 bytes without a terminator is
  // still read within bounds.
  const char* end = std::find(font.lfFaceName, font.lfFaceName + LF_FACESIZE, '\0');
  std::string name(font.lfFaceName, end);
  return name.empty() ? "sans-serif" : name;
}

bool FontSystem::Match(const LOGFONTA& font, FontMatch& match) {
  if (!config_) return false;
  FcPattern* pattern = FcPatternCreate();
  const std::string name = FaceName(font);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  // Zero or negative weights count as regular. The OpenType scale is then converted to
  // fontconfig's own: 400 becomes 80 and 700 becomes 200.
  const int weight = font.lfWeight > 0 ? std::clamp<int>(font.lfWeight, 1, 1000) : FW_NORMAL;
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pattern, FC_SLANT, font.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  if (font.lfCharSet == kShiftJisCharset) {
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  }
  FcPattern* found = BestFont(pattern);
  if (!found) return false;

  FcChar8* file = nullptr;
  FcChar8* family = nullptr;
  int index = 0, foundWeight = FC_WEIGHT_REGULAR, foundSlant = FC_SLANT_ROMAN;
  const bool ok = FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch;
  if (ok) {
    FcPatternGetInteger(found, FC_INDEX, 0, &index);
    FcPatternGetInteger(found, FC_WEIGHT, 0, &foundWeight);
    FcPatternGetInteger(found, FC_SLANT, 0, &foundSlant);
    // The strings belong to the found pattern, so they are copied before it is destroyed.
    match.file = reinterpret_cast<const char*>(file);
    match.family = FcPatternGetString(found, FC_FAMILY, 0, &family) == FcResultMatch
                       ? reinterpret_cast<const char*>(family)
                       : std::string();
    match.index = index;
    // The system configuration may already have marked the match for synthesis (and raised
    // its weight or slant to what was asked); either way the file itself lacks the style.
    FcBool embolden = FcFalse;
    FcPatternGetBool(found, FC_EMBOLDEN, 0, &embolden);
    FcMatrix* matrix = nullptr;
    const bool sheared = FcPatternGetMatrix(found, FC_MATRIX, 0, &matrix) == FcResultMatch;
    // Asking for 700 and getting a regular file (80, below demibold's 180) sets synthBold; a file
    // that is really bold (200) does not, unless the configuration asked for emboldening.
    match.synthBold = weight >= FW_SEMIBOLD && (embolden || foundWeight < FC_WEIGHT_DEMIBOLD);
    match.synthItalic = font.lfItalic && (sheared || foundSlant == FC_SLANT_ROMAN);
  }
  FcPatternDestroy(found);
  return ok;
}

// The installed font closest to a pattern after the configuration's substitutions, or null.
// Takes the pattern; the caller destroys the result.
FcPattern* FontSystem::BestFont(FcPattern* pattern) {
  // The configuration's rules run first, so that they see what was asked for; the defaults then
  // fill in what is still unset, as FcFontMatch expects.
  FcConfigSubstitute(config_, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(config_, pattern, &result);
  FcPatternDestroy(pattern);
  return found;
}

FT_Face FontSystem::DesignFace(const FontMatch& match, DesignMetrics& metrics) {
  const auto key = std::make_pair(match.file, match.index);
  auto it = designFaces_.find(key);
  if (it == designFaces_.end()) {
    FT_Face face = nullptr;
    if (!library_ || FT_New_Face(library_, match.file.c_str(), match.index, &face) != 0) return nullptr;
    if (!FT_IS_SCALABLE(face)) {  // only outlines render exactly at any size
      FT_Done_Face(face);
      return nullptr;
    }
    it = designFaces_.emplace(key, face).first;
  }
  FT_Face face = it->second;
  metrics.unitsPerEm = face->units_per_EM;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // A table whose two cell values are both zero is treated like a missing one, which also keeps
  // the divisor in Face meaningful.
  if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
    metrics.ascent = os2->usWinAscent;
    metrics.descent = os2->usWinDescent;
    metrics.averageWidth = os2->xAvgCharWidth;
  } else {
    metrics.ascent = face->ascender;
    // FreeType gives the descender as negative below the baseline; the cell needs it as a positive
    // depth.
    metrics.descent = -face->descender;
  }
  return face;
}

FontFace* FontSystem::Face(const LOGFONTA& font, const FontMatch& match) {
  DesignMetrics dm;
  // Success here also means library_ is set, which the FT_New_Face call further down relies on.
  if (!DesignFace(match, dm) || dm.unitsPerEm <= 0) return nullptr;
  // Rounded v * num / den, held within 1 and kMaxPixels.
  const auto scaled = [](std::int64_t v, std::int64_t num, std::int64_t den) {
    return std::clamp<std::int64_t>((v * num + den / 2) / den, 1, kMaxPixels);
  };
  const std::int64_t h = font.lfHeight;
  std::int64_t em = kDefaultEmPixels;
  if (h < 0) em = std::clamp<std::int64_t>(-h, 1, kMaxPixels);
  // A positive height is the whole cell, so it is reduced to the em: with 1000 units per em and a
  // cell of 1250 units, height 20 gives em 16.
  if (h > 0) em = scaled(h, dm.unitsPerEm, std::max(dm.ascent + dm.descent, 1));
  std::int64_t emWidth = em;
  // The width is scaled the same way: lfWidth 8 with an average of 1000 units and 2000 units per
  // em gives an em width of 16. Otherwise the em stays square.
  if (font.lfWidth > 0 && dm.averageWidth > 0) emWidth = scaled(font.lfWidth, dm.unitsPerEm, dm.averageWidth);

  const FaceKey key{match.file, match.index, int(emWidth), int(em), match.synthBold, match.synthItalic};
  auto it = faces_.find(key);
  if (it != faces_.end()) return it->second.get();
  FT_Face face = nullptr;
  if (FT_New_Face(library_, match.file.c_str(), match.index, &face) != 0) return nullptr;
  // Until the FontFace exists nothing else owns the face, so a failure has to release it here.
  if (FT_Set_Pixel_Sizes(face, FT_UInt(emWidth), FT_UInt(em)) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  auto made = std::make_unique<FontFace>(face, match.synthBold, match.synthItalic);
  return faces_.emplace(key, std::move(made)).first->second.get();
}

FontFace* FontSystem::Resolve(const LOGFONTA& font) {
  if (lastFace_ && std::memcmp(&font, &lastFont_, sizeof font) == 0) return lastFace_;
  const ResolveKey key{FaceName(font), font.lfHeight, font.lfWidth, font.lfWeight, font.lfItalic != 0,
                       font.lfCharSet};
  if (auto it = resolved_.find(key); it != resolved_.end()) return Remember(font, it->second);
  FontMatch match;
  FontFace* face = Match(font, match) ? Face(font, match) : nullptr;
  if (!face) {
    LOGFONTA fallback = font;
    std::memset(fallback.lfFaceName, 0, sizeof fallback.lfFaceName);  // the default sans font
    fallback.lfCharSet = kDefaultCharset;
    if (Match(fallback, match)) face = Face(fallback, match);
  }
  resolved_.emplace(key, face);
  return Remember(font, face);
}

// The sans font fontconfig prefers among those that have the character, or null.
FontFace* FontSystem::Fallback(char32_t c, int em, bool synthBold, bool synthItalic) {
  if (!config_) return nullptr;
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, c);
  FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
  FcCharSetDestroy(wanted);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcPattern* found = BestFont(pattern);
  if (!found) return nullptr;
  FcCharSet* has = nullptr;
  FcChar8* file = nullptr;
  FontMatch match;
  // FcFontMatch returns the closest font even if it lacks the character, so coverage is checked
  // before the file is used.
  const bool covers = FcPatternGetCharSet(found, FC_CHARSET, 0, &has) == FcResultMatch &&
                      FcCharSetHasChar(has, c) &&
                      FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch;
  if (covers) {
    match.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(found, FC_INDEX, 0, &match.index);
    match.synthBold = synthBold;
    match.synthItalic = synthItalic;
  }
  FcPatternDestroy(found);
  if (!covers) return nullptr;
  LOGFONTA size{};
  // A negative height selects the em directly, bypassing the conversion from cell height.
  size.lfHeight = -em;
  return Face(size, match);
}

}  // namespace

bool MatchFont(const LOGFONTA& font, FontMatch& match) { return Fonts().Match(font, match); }

FontFace* FaceFor(const LOGFONTA& font) { return Fonts().Resolve(font); }

// Takes ownership of face, whose pixel size must already be set: the scales read here come from
// its current size.
FontFace::FontFace(FT_Face face, bool synthBold, bool synthItalic)
    : face_(face), synthBold_(synthBold), synthItalic_(synthItalic) {
  const FT_Size_Metrics& m = face->size->metrics;
  em_ = m.y_ppem;
  // y_scale is a 16.16 factor from design units to 26.6 pixels. At em 16 with 2048 units per em it
  // is 32768, so an ascent of 1854 becomes 927 and rounds to 14 pixels.
  const auto toPixels = [&](long units) { return Round26_6(FT_MulFix(units, m.y_scale)); };
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
    ascent_ = toPixels(os2->usWinAscent);
    descent_ = toPixels(os2->usWinDescent);
    averageWidth_ = Round26_6(FT_MulFix(os2->xAvgCharWidth, m.x_scale));
    strikeout_ = -toPixels(os2->yStrikeoutPosition);
  } else {
    ascent_ = Round26_6(m.ascender);
    descent_ = Round26_6(-m.descender);
    averageWidth_ = em_ / 2;
    strikeout_ = -ascent_ / 3;
  }
  maxWidth_ = Round26_6(m.max_advance) + (synthBold ? 1 : 0);
  // Font coordinates grow upwards and these offsets downwards, hence the minus. The minimum of 1
  // keeps the underline below the baseline at small sizes.
  underline_ = std::max(1, -toPixels(face->underline_position));
  lineThickness_ = std::max(1, toPixels(face->underline_thickness));
  if (synthBold) averageWidth_ += 1;
}

FontFace::~FontFace() { FT_Done_Face(face_); }

const Glyph& FontFace::GlyphOf(char32_t c) {
  if (c < ascii_.size()) {
    if (!asciiMade_[c]) {
      ascii_[c] = Make(c);
      asciiMade_.set(c);
    }
    return ascii_[c];
  }
  if (auto it = glyphs_.find(c); it != glyphs_.end()) return it->second;
  return glyphs_.emplace(c, Make(c)).first->second;
}

Glyph FontFace::Make(char32_t c) {
  const FT_UInt index = FT_Get_Char_Index(face_, c);
  if (index == 0 && c >= 0x20) {
    FontFace* other = Fonts().Fallback(c, em_, synthBold_, synthItalic_);
    if (other && other != this) {
      Glyph g = other->GlyphOf(c);
      const std::uint8_t* mask = other->Ink(g);
      g.ink = ink_.size();
      ink_.insert(ink_.end(), mask, mask + std::size_t(g.width) * std::size_t(g.rows));
      return g;
    }
  }
  Glyph g;
  Render(index, g);
  return g;
}

bool FontFace::Render(unsigned index, Glyph& g) {
  if (FT_Load_Glyph(face_, index, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0) return false;
  FT_GlyphSlot slot = face_->glyph;
  if (synthBold_ && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Outline_EmboldenXY(&slot->outline, 64, 0);  // one pixel wider, as the window system does
    slot->advance.x += 64;
  }
  if (synthItalic_) FT_GlyphSlot_Oblique(slot);
  g.advance = Round26_6(slot->advance.x);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return false;
  const FT_Bitmap& bm = slot->bitmap;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = int(bm.width);
  g.rows = int(bm.rows);
  g.ink = ink_.size();
  ink_.resize(g.ink + std::size_t(g.width) * std::size_t(g.rows));
  std::uint8_t* mask = ink_.data() + g.ink;
  for (int y = 0; y < g.rows; ++y) {
    const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
    for (int x = 0; x < g.width; ++x) *mask++ = (row[x >> 3] >> (7 - (x & 7))) & 1;
  }
  return true;
}

}  // namespace vorn::plat::gdi

// The cases the fast routines are held to the generic one with: every layout, a table of
// rectangles (odd sizes, clipping, stretches, mirrors, rows wider than one column chunk), and
// the first byte where two images differ.
#pragma once

#include <string>

#include "tests/platform/blit/test_image.h"

namespace vorn::plat::test {

inline constexpr PixelLayout kAllLayouts[] = {PixelLayout::Pal8,     PixelLayout::RGB565,   PixelLayout::RGB555,
                                              PixelLayout::ARGB1555, PixelLayout::ARGB4444, PixelLayout::RGB888,
                                              PixelLayout::XRGB8888, PixelLayout::ARGB8888};

struct Geometry {
  const char* name;
  LONG srcW, srcH;  // source buffer
  RECT src;
  LONG dstW, dstH;  // destination buffer
  RECT dst, clip;
  bool mirrorLeftRight = false, mirrorUpDown = false;
};

inline const Geometry kGeometries[] = {
    {"tile", 80, 16, {16, 0, 32, 16}, 50, 40, {3, 5, 19, 21}, {3, 5, 19, 21}},
    {"one pixel", 9, 9, {5, 5, 6, 6}, 4, 4, {2, 1, 3, 2}, {2, 1, 3, 2}},
    {"short row", 9, 4, {1, 0, 8, 4}, 9, 4, {0, 0, 7, 4}, {0, 0, 7, 4}},
    {"odd sizes", 40, 20, {1, 2, 38, 15}, 41, 16, {2, 1, 39, 14}, {2, 1, 39, 14}},
    {"clipped", 40, 30, {0, 0, 40, 30}, 40, 30, {0, 0, 40, 30}, {3, 4, 37, 25}},
    {"twice the size", 24, 16, {2, 1, 22, 16}, 41, 31, {0, 0, 40, 30}, {0, 0, 40, 30}},
    {"twice the size, clipped to an odd column", 24, 16, {1, 0, 23, 16}, 50, 33, {3, 0, 47, 32}, {4, 1, 46, 31}},
    {"odd enlargement", 7, 5, {0, 0, 7, 5}, 25, 19, {1, 1, 24, 18}, {1, 1, 24, 18}},
    {"reduction", 80, 16, {0, 0, 80, 16}, 30, 9, {2, 1, 25, 8}, {2, 1, 25, 8}},
    {"stretch clipped", 10, 10, {0, 0, 10, 10}, 40, 30, {0, 0, 40, 30}, {5, 3, 33, 29}},
    {"only rows stretched", 33, 8, {0, 0, 33, 8}, 33, 20, {0, 1, 33, 19}, {0, 2, 33, 17}},
    {"mirror left-right", 33, 8, {0, 0, 33, 8}, 33, 8, {0, 0, 33, 8}, {0, 0, 33, 8}, true, false},
    {"mirror up-down", 33, 8, {0, 0, 33, 8}, 33, 8, {0, 0, 33, 8}, {0, 0, 33, 8}, false, true},
    {"both mirrors stretched and clipped", 20, 12, {1, 1, 19, 11}, 45, 30, {2, 3, 45, 30}, {4, 3, 40, 29}, true, true},
    // Wider than one chunk of the column table.
    {"wide enlargement", 1100, 2, {0, 0, 1100, 2}, 2300, 3, {0, 0, 2300, 3}, {7, 0, 2291, 3}},
    {"wide, twice the size", 1100, 2, {0, 0, 1100, 2}, 2300, 3, {0, 0, 2200, 3}, {7, 0, 2191, 3}},
    {"wide mirror", 1100, 2, {0, 0, 1100, 2}, 2300, 3, {0, 0, 2300, 3}, {7, 0, 2291, 3}, true, false},
};

inline std::string FirstDifference(const TestImage& a, const TestImage& b) {
  const auto& x = a.Bytes();
  const auto& y = b.Bytes();
  for (std::size_t i = 0; i < x.size(); ++i)
    if (x[i] != y[i]) {
      const std::ptrdiff_t offset = std::ptrdiff_t(i) - (a.Buffer().bits - x.data());
      const LONG pitch = a.Buffer().pitch;
      return "byte " + std::to_string(offset % pitch) + " of row " + std::to_string(offset / pitch) + ": generic " +
             std::to_string(x[i]) + ", routine " + std::to_string(y[i]);
    }
  return "";
}

// Where the isa's routine for p draws other bytes than the generic routine, from src onto the
// same start ("" where they agree).
inline std::string DifferenceFromGeneric(const TestImage& src, const TestImage& start, const BlitParams& p,
                                         BlitIsa isa) {
  TestImage expected = start, actual = start;
  BlitGeneric(expected.Buffer(), src.Buffer(), p);
  SelectBlit(src.Buffer().layout, start.Buffer().layout, p, isa)(actual.Buffer(), src.Buffer(), p);
  return FirstDifference(expected, actual);
}

inline constexpr BlitIsa kAllIsas[] = {BlitIsa::Portable, BlitIsa::SSE2, BlitIsa::AVX2};

inline std::string IsaName(BlitIsa isa) {
  switch (isa) {
    case BlitIsa::Portable: return "Portable";
    case BlitIsa::SSE2: return "SSE2";
    case BlitIsa::AVX2: return "AVX2";
  }
  return "?";
}

}  // namespace vorn::plat::test

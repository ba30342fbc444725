/*
 * Turns the bit masks of a pixel format into shift-and-drop descriptors and builds raw pixel
 * values from them. A mask is analysed once; packing a pixel then needs two shifts per channel and
 * an OR. Format names are matched separately, by comparing their digits with the number of set
 * bits in each mask. Nothing here keeps state between calls.
 */
#include "surfaces/pixel_format.h"

#include <array>
#include <bit>
#include <cstdio>
#include <optional>

// For 0x7E0 the first loop stops at Shift 5 and the run of six ones brings Drop from 8 to 2.
void AnalyzeChannelMask(DWORD Mask, std::int32_t& Shift, std::int32_t& Drop) {
  Shift = 0;
  // The bound on Shift ends the loop for an empty mask, which leaves Shift 32 and Drop 8.
  while ((Mask & 1) == 0 && Shift < 32) {
    Mask >>= 1;
    ++Shift;
  }
  Drop = 8;
  while ((Mask & 1) != 0 && Drop > 0) {
    Mask >>= 1;
    --Drop;
  }
}

TVornChannelFormat ChannelFormatOf(DWORD mask) {
  TVornChannelFormat c;
  c.Mask = mask;
  AnalyzeChannelMask(mask, c.Shift, c.Drop);
  return c;
}

TVornPixelChannels ChannelsOf(const DDPIXELFORMAT& format) {
  return {ChannelFormatOf(format.dwRGBAlphaBitMask), ChannelFormatOf(format.dwRBitMask),
          ChannelFormatOf(format.dwGBitMask), ChannelFormatOf(format.dwBBitMask)};
}

namespace {

DWORD Place(const TVornChannelFormat& c, BYTE component) {
  // An empty channel has Shift 32, which is no valid shift of a 32-bit value.
  if (c.Shift >= 32) return 0;
  // Widened before shifting so that a channel at bit 24 stays in unsigned arithmetic. With mask
  // 0x7E0, 200 becomes 50 after the drop and 0x640 in place.
  return (DWORD(component) >> c.Drop) << c.Shift;
}

}  // namespace

DWORD ARGBToPixel(const TVornPixelChannels& channels, BYTE A, BYTE R, BYTE G, BYTE B) {
  return Place(channels.FAlpha, A) | Place(channels.FRed, R) | Place(channels.FGreen, G) |
         Place(channels.FBlue, B);
}

std::string PixelFormatLogLine(const TVornPixelChannels& channels) {
  // The finished line takes 72 characters and its terminator.
  char line[96];
  std::snprintf(line, sizeof line, "PixelFormat: AMask=%.8X RMask=%.8X GMask=%.8X BMask=%.8X",
                unsigned(channels.FAlpha.Mask), unsigned(channels.FRed.Mask), unsigned(channels.FGreen.Mask),
                unsigned(channels.FBlue.Mask));
  return line;
}

std::int32_t CountBits(DWORD Value) { return std::popcount(Value); }

std::int32_t BytesPerPixel(const DDPIXELFORMAT& format) {
  if (format.dwFlags & DDPF_PALETTEINDEXED8) return 1;
  return std::int32_t(format.dwRGBBitCount / 8);
}

namespace {

// What follows the first occurrence of a prefix in a format name.
struct NameDigits {
  bool found = false;      // the prefix occurs
  bool rightCount = false; // exactly the wanted number of characters follow it
  std::optional<std::array<int, 4>> values;  // set when those characters are all digits
};

// count may be at most 4, the size of the values array. A non-digit leaves rightCount set but
// values empty, so callers can tell a malformed name from one of another length.
NameDigits DigitsAfter(std::string_view name, std::string_view prefix, size_t count) {
  NameDigits d;
  const size_t at = name.find(prefix);
  if (at == std::string_view::npos) return d;
  d.found = true;
  const std::string_view rest = name.substr(at + prefix.size());
  d.rightCount = rest.size() == count;
  if (!d.rightCount) return d;
  std::array<int, 4> values{};
  for (size_t i = 0; i < count; ++i) {
    if (rest[i] < '0' || rest[i] > '9') return d;
    values[i] = rest[i] - '0';
  }
  d.values = values;
  return d;
}

}  // namespace

bool MatchFormatName(std::string_view Name, const DDPIXELFORMAT& Format) {
  if (Name == "PAL8") return (Format.dwFlags & DDPF_PALETTEINDEXED8) != 0;
  const int r = CountBits(Format.dwRBitMask), g = CountBits(Format.dwGBitMask), b = CountBits(Format.dwBBitMask);

  bool result = false;
  if (const NameDigits argb = DigitsAfter(Name, "ARGB", 4); argb.found) {
    if (!argb.values) return false;
    const auto& v = *argb.values;
    result = v[0] == CountBits(Format.dwRGBAlphaBitMask) && v[1] == r && v[2] == g && v[3] == b;
  }
  // An "ARGB" name leaves four characters after its "RGB", so it never reaches this test.
  if (const NameDigits rgb = DigitsAfter(Name, "RGB", 3); rgb.rightCount) {
    if (!rgb.values) return false;
    const auto& v = *rgb.values;
    // Alpha bits are not compared here, so RGB555 also matches a format with a one-bit alpha mask.
    return v[0] == r && v[1] == g && v[2] == b;
  }
  return result;
}

/// \file
/// Pixel-format arithmetic of surfaces: channel descriptors built from a format's masks, pixel
/// values built from 8-bit components, and the short format names that texture searches match.
/// All of it is pure arithmetic on a pixel-format record.
/// \ingroup surfaces
#pragma once

/// \addtogroup surfaces
/// @{

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ddraw_records.h"

/// One colour channel of a pixel format.
struct TVornChannelFormat {
  DWORD Mask = 0;  ///< The channel's bits within a pixel value.
  std::int32_t Drop = 8;    ///< low bits of an 8-bit component dropped to fit the channel
  std::int32_t Shift = 32;  ///< position of the mask's lowest set bit; 32 for an empty mask
};

/// Shift is the position of the lowest set bit (32 for 0); Drop is 8 minus the length of the run
/// of ones that starts there, counted up to 8.
void AnalyzeChannelMask(DWORD Mask, std::int32_t& Shift, std::int32_t& Drop);

/// The descriptor of the channel with this mask (see AnalyzeChannelMask).
TVornChannelFormat ChannelFormatOf(DWORD mask);

/// The four channels of a surface, in the order the surface keeps them.
struct TVornPixelChannels {
  /// \name Channels
  /// @{

  /// The alpha (empty when the format has none), red, green and blue channels.
  TVornChannelFormat FAlpha, FRed, FGreen, FBlue;
  /// @}
};

/// The four channel descriptors of a format, from its masks (alpha only with DDPF_ALPHAPIXELS).
TVornPixelChannels ChannelsOf(const DDPIXELFORMAT& format);

/// The OR over the channels of (component >> Drop) << Shift; an empty channel adds nothing.
DWORD ARGBToPixel(const TVornPixelChannels& channels, BYTE A, BYTE R, BYTE G, BYTE B);

/// "PixelFormat: AMask=%.8X RMask=... GMask=... BMask=...", the detailed-log line of a surface's format.
std::string PixelFormatLogLine(const TVornPixelChannels& channels);

/// Number of set bits in Value.
std::int32_t CountBits(DWORD Value);

/// 1 for an 8-bit palettized format, otherwise whole bytes of dwRGBBitCount.
std::int32_t BytesPerPixel(const DDPIXELFORMAT& format);

/// "PAL8" matches palettized formats; a name containing "ARGB" followed by four digits or "RGB"
/// followed by three matches formats whose masks have those numbers of set bits. Anything else,
/// a non-digit among the digits included, matches nothing.
bool MatchFormatName(std::string_view Name, const DDPIXELFORMAT& Format);

/// @}

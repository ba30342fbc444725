// The choice of a texture pixel format among those a 3D device reports: first the caller's
// wishes, a list of format names ("RGB565;ARGB1555;PAL8"), in the order given; when none is
// met, the recommended format, which aims at the desktop's bit depth without alpha.
#pragma once

#include <cstdint>
#include <string>

#include "framework/string_list.h"
#include "platform/ddraw_records.h"

namespace vorn {

// Shared by the enumeration callbacks through their context pointer.
struct TTextureFormatSearch {
  DDPIXELFORMAT BestFormat{};
  std::int32_t TargetBitCount = 0;  // the recommended search aims at this bit depth
  std::int32_t BestIndex = -1;      // position in Wishes of the wish BestFormat meets; -1: none
  TStringList Wishes;               // most wanted first
};

// Adds the names between the ";" separators of Text to List, each trimmed of spaces and
// control characters, empty ones dropped; gives the number added.
int SplitFormatList(const std::string& Text, TStringList& List);

// IDirect3DDevice7::EnumTextureFormats callbacks (context: a TTextureFormatSearch).
// EnumWishedFormat keeps the format meeting the earliest wish and stops once the first wish is
// met; EnumRecommendedFormat sees every format and keeps the one nearest the target depth.
HRESULT EnumWishedFormat(DDPIXELFORMAT* Format, LPVOID Context);
HRESULT EnumRecommendedFormat(DDPIXELFORMAT* Format, LPVOID Context);

}  // namespace vorn

#include "surfaces/detail/texture_format_search.h"

#include <cstdio>
#include <cstdlib>

#include "surfaces/pixel_format.h"
#include "surfaces/vorn_log.h"

namespace vorn {

namespace {

constexpr DWORD kLuminanceOrBump = DDPF_LUMINANCE | DDPF_BUMPLUMINANCE | DDPF_BUMPDUDV;

// Spaces and control characters: every byte up to and including ' '.
bool Blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

void AddTrimmed(const std::string& Text, std::size_t Begin, std::size_t End, TStringList& List, int& Added) {
  while (Begin < End && Blank(Text[Begin])) ++Begin;
  while (End > Begin && Blank(Text[End - 1])) --End;
  if (Begin == End) return;
  List.Add(Text.substr(Begin, End - Begin));
  ++Added;
}

void LogEnumeratedFormat(const DDPIXELFORMAT& f) {
  char line[128];
  std::snprintf(line, sizeof line, "列挙されたテクスチャフォーマット...BitCount=%u Mask=(%.8X,%.8X,%.8X,%.8X)", f.dwRGBBitCount,
                f.dwRGBAlphaBitMask, f.dwRBitMask, f.dwGBitMask, f.dwBBitMask);
  DetailedLog(line);
}

// Formats the recommended search never considers: luminance and bump maps, alpha, anything of
// fewer than 8 bits, 8 bits that are not palettized, and more than 8 that are not RGB.
bool NotRecommendable(const DDPIXELFORMAT& f) {
  const DWORD bits = f.dwRGBBitCount;
  return (f.dwFlags & kLuminanceOrBump) || (f.dwFlags & (DDPF_ALPHAPIXELS | DDPF_ALPHA)) ||
         (bits <= 8 && !(f.dwFlags & (DDPF_PALETTEINDEXED4 | DDPF_PALETTEINDEXED8))) ||
         (bits > 8 && !(f.dwFlags & DDPF_RGB)) || bits < 8;
}

}  // namespace

int SplitFormatList(const std::string& Text, TStringList& List) {
  int added = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] != ';') continue;
    AddTrimmed(Text, start, i, List, added);
    start = i + 1;
  }
  AddTrimmed(Text, start, Text.size(), List, added);
  return added;
}

HRESULT EnumWishedFormat(DDPIXELFORMAT* Format, LPVOID Context) {
  auto& search = *static_cast<TTextureFormatSearch*>(Context);
  if ((Format->dwFlags & kLuminanceOrBump) || (Format->dwFlags & DDPF_FOURCC)) return D3DENUMRET_OK;
  LogEnumeratedFormat(*Format);
  for (int i = 0; i < search.Wishes.Count(); ++i) {
    if (!MatchFormatName(search.Wishes[i], *Format) || (search.BestIndex != -1 && i >= search.BestIndex)) continue;
    search.BestIndex = i;
    search.BestFormat = *Format;
    DetailedLog("第" + std::to_string(i + 1) + "希望 : " + search.Wishes[i] + " に合致");
  }
  return search.BestIndex == 0 ? D3DENUMRET_CANCEL : D3DENUMRET_OK;
}

HRESULT EnumRecommendedFormat(DDPIXELFORMAT* Format, LPVOID Context) {
  auto& search = *static_cast<TTextureFormatSearch*>(Context);
  if (NotRecommendable(*Format)) return D3DENUMRET_OK;
  LogEnumeratedFormat(*Format);
  const std::int64_t best = search.BestFormat.dwRGBBitCount;
  const std::int64_t bits = Format->dwRGBBitCount;
  const std::int64_t target = search.TargetBitCount;
  // The first acceptable format is taken; later ones only with at least as many bits and
  // strictly nearer the target.
  const bool take = best == 0 || (best <= bits && std::llabs(bits - target) < std::llabs(best - target));
  if (take) search.BestFormat = *Format;
  DetailedLog(take ? "このフォーマットは良さそうですね" : "このフォーマットは不要ですね");
  return D3DENUMRET_OK;
}

}  // namespace vorn

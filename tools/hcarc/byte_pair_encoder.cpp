#include "tools/hcarc/byte_pair_encoder.h"

#include <algorithm>
#include <array>

#include "archive/hca_format.h"

namespace {

constexpr unsigned kCodes = 256;
// A pair entry costs two table bytes and, at worst, a run byte: a pair must occur this often
// to pay for itself.
constexpr std::uint32_t kMinPairCount = 4;

class BlockEncoder {
 public:
  // Appends one block (table, length, codes) for `data` to `out`.
  void Encode(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out) {
    codes_.assign(data.begin(), data.end());
    std::array<bool, kCodes> used{};
    for (const std::uint8_t b : codes_) used[b] = true;
    for (unsigned c = 0; c < kCodes; ++c) left_[c] = std::uint8_t(c);

    for (unsigned code = 0; code < kCodes; ++code) {
      if (used[code]) continue;
      const auto [pair, count] = MostFrequentPair();
      if (count < kMinPairCount) break;
      Replace(pair, std::uint8_t(code));
      left_[code] = std::uint8_t(pair >> 8);
      right_[code] = std::uint8_t(pair);
    }
    WriteTable(out);
    std::uint8_t length[4];
    vorn::hca::PutU32(length, std::uint32_t(codes_.size()));
    out.insert(out.end(), length, length + 4);
    out.insert(out.end(), codes_.begin(), codes_.end());
  }

 private:
  bool IsPair(unsigned code) const { return left_[code] != code; }

  // Occurrences that do not overlap: in a run "aaaa" the pair "aa" is counted twice.
  std::pair<unsigned, std::uint32_t> MostFrequentPair() {
    unsigned best = 0;
    std::uint32_t bestCount = 0;
    bool previousCounted = false;  // the pair at i - 1
    for (std::size_t i = 0; i + 1 < codes_.size(); ++i) {
      const unsigned pair = unsigned(codes_[i]) << 8 | codes_[i + 1];
      // Inside a run of one value the pair at i overlaps the one counted at i - 1.
      previousCounted = !(previousCounted && codes_[i - 1] == codes_[i] && codes_[i] == codes_[i + 1]);
      if (!previousCounted) continue;
      if (++counts_[pair] > bestCount) {
        bestCount = counts_[pair];
        best = pair;
      }
    }
    for (std::size_t i = 0; i + 1 < codes_.size(); ++i) counts_[unsigned(codes_[i]) << 8 | codes_[i + 1]] = 0;
    return {best, bestCount};
  }

  void Replace(unsigned pair, std::uint8_t code) {
    const auto l = std::uint8_t(pair >> 8), r = std::uint8_t(pair);
    std::size_t to = 0;
    for (std::size_t i = 0; i < codes_.size(); ++to) {
      if (i + 1 < codes_.size() && codes_[i] == l && codes_[i + 1] == r) {
        codes_[to] = code;
        i += 2;
      } else {
        codes_[to] = codes_[i++];
      }
    }
    codes_.resize(to);
  }

  // Runs over the codes in ascending order: literals are skipped (up to 128 at a time, and a
  // skip is followed by the next code's entry), pairs are listed in runs of up to 128.
  void WriteTable(std::vector<std::uint8_t>& out) const {
    unsigned c = 0;
    while (c < kCodes) {
      unsigned n = 0;
      while (c + n < kCodes && n < 128 && !IsPair(c + n)) ++n;
      if (n > 0) {
        out.push_back(std::uint8_t(127 + n));
        c += n;
        if (c == kCodes) break;
        WriteEntry(c++, out);
        continue;
      }
      while (c + n < kCodes && n < 128 && IsPair(c + n)) ++n;
      out.push_back(std::uint8_t(n - 1));
      for (; n > 0; --n) WriteEntry(c++, out);
    }
  }

  void WriteEntry(unsigned code, std::vector<std::uint8_t>& out) const {
    out.push_back(left_[code]);
    if (IsPair(code)) out.push_back(right_[code]);
  }

  std::vector<std::uint8_t> codes_;
  std::vector<std::uint32_t> counts_ = std::vector<std::uint32_t>(kCodes * kCodes);
  std::array<std::uint8_t, kCodes> left_{};
  std::array<std::uint8_t, kCodes> right_{};
};

}  // namespace

std::vector<std::uint8_t> EncodeBytePairs(std::span<const std::uint8_t> Data, std::size_t BlockSize) {
  BlockSize = std::max<std::size_t>(BlockSize, 1);
  std::vector<std::uint8_t> out;
  BlockEncoder encoder;
  for (std::size_t at = 0; at < Data.size(); at += BlockSize)
    encoder.Encode(Data.subspan(at, std::min(BlockSize, Data.size() - at)), out);
  return out;
}

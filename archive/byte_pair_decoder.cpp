#include "archive/byte_pair_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "archive/hca_error.h"
#include "archive/hca_format.h"

namespace {

constexpr unsigned kCodes = 256;
// Expansions up to this length are kept whole per block and copied in one go; longer ones
// are walked down to such pieces.
constexpr std::size_t kShort = 16;

[[noreturn]] void Fail(const std::string& what) { throw EHCAError("Byte-pair data: " + what); }

// One block's pair table, with the expanded length of every code (saturated at the caller's
// cap) and the whole expansion of every code no longer than kShort.
struct PairTable {
  std::array<std::uint8_t, kCodes> left;
  std::array<std::uint8_t, kCodes> right;
  std::array<std::uint64_t, kCodes> length;
  std::array<std::array<std::uint8_t, kShort>, kCodes> expansion;

  bool IsLiteral(unsigned code) const { return left[code] == code; }
};

// Reads the packed bytes in order; running out of them inside a block is an error.
class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool AtEnd() const { return at_ == bytes_.size(); }
  void StartBlock() { ++block_; }
  std::string Where() const {
    return "block " + std::to_string(block_) + " (at byte " + std::to_string(at_) + ")";
  }

  std::uint8_t Byte() {
    Need(1);
    return bytes_[at_++];
  }
  std::span<const std::uint8_t> Take(std::size_t n) {
    Need(n);
    at_ += n;
    return bytes_.subspan(at_ - n, n);
  }

 private:
  void Need(std::size_t n) const {
    if (bytes_.size() - at_ < n)
      Fail("the stream ends inside " + Where() + ", " + std::to_string(n) + " more bytes needed");
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  int block_ = 0;
};

// The table as runs over the codes in ascending order: a run byte up to 127 announces that
// many entries plus one; a larger one skips (byte - 127) codes, then gives one entry unless
// the skip reached the end. An entry is the left code, and the right one when it is a pair.
void ReadTable(Cursor& in, PairTable& t) {
  for (unsigned c = 0; c < kCodes; ++c) {
    t.left[c] = std::uint8_t(c);
    t.length[c] = 1;
    t.expansion[c][0] = std::uint8_t(c);
  }
  unsigned code = 0;
  for (;;) {
    const unsigned run = in.Byte();
    unsigned entries = run + 1;
    if (run > 127) {
      code += run - 127;
      entries = 1;
      if (code == kCodes) return;
    }
    if (code + entries > kCodes) Fail("the pair table of " + in.Where() + " runs past code 255");
    for (; entries > 0; --entries, ++code) {
      t.left[code] = in.Byte();
      if (t.left[code] != code) t.right[code] = in.Byte();
    }
    if (code == kCodes) return;
  }
}

// Finds every pair's expanded length, depth-first with an explicit stack; a pair that reaches
// itself has no expansion. Short expansions are assembled from their parts on the way back.
void MeasureTable(const Cursor& in, PairTable& t, std::uint64_t cap) {
  enum State : std::uint8_t { kPending, kOnPath, kDone };
  std::array<State, kCodes> state;
  for (unsigned c = 0; c < kCodes; ++c) state[c] = t.IsLiteral(c) ? kDone : kPending;
  // Every code turns kOnPath once and pushes at most its two parts then.
  std::array<std::uint8_t, 2 * kCodes + 1> stack;
  for (unsigned root = 0; root < kCodes; ++root) {
    if (state[root] != kPending) continue;
    std::size_t top = 0;
    stack[top++] = std::uint8_t(root);
    while (top > 0) {
      const std::uint8_t x = stack[top - 1];
      if (state[x] == kDone) {
        --top;
      } else if (state[x] == kPending) {
        state[x] = kOnPath;
        for (const std::uint8_t part : {t.right[x], t.left[x]}) {
          if (state[part] == kOnPath)
            Fail("code " + std::to_string(x) + " in " + in.Where() + " is part of its own expansion");
          if (state[part] == kPending) stack[top++] = part;
        }
      } else {
        --top;
        state[x] = kDone;
        const std::uint64_t l = t.length[t.left[x]], r = t.length[t.right[x]];
        t.length[x] = std::min(l + r, cap);
        if (t.length[x] <= kShort) {
          std::memcpy(t.expansion[x].data(), t.expansion[t.left[x]].data(), l);
          std::memcpy(t.expansion[x].data() + l, t.expansion[t.right[x]].data(), r);
        }
      }
    }
  }
}

// Calls block(table, data) for every block of the stream, in order, after checking it.
template <class Block>
void ForEachBlock(std::span<const std::uint8_t> packed, std::uint64_t cap, Block&& block) {
  Cursor in(packed);
  PairTable table;
  while (!in.AtEnd()) {
    in.StartBlock();
    ReadTable(in, table);
    MeasureTable(in, table, cap);
    const std::uint32_t count = vorn::hca::GetU32(in.Take(4).data());
    block(table, in.Take(count));
  }
}

// The exact expanded length, or cap when it is cap or more.
std::uint64_t ExpandedLength(std::span<const std::uint8_t> packed, std::uint64_t cap) {
  std::uint64_t total = 0;
  ForEachBlock(packed, cap, [&](const PairTable& t, std::span<const std::uint8_t> data) {
    for (const std::uint8_t code : data) total = std::min(total + t.length[code], cap);
  });
  return total;
}

// Writes the expansion; `out` holds at least ExpandedLength bytes.
void Expand(std::span<const std::uint8_t> packed, std::uint64_t cap, std::uint8_t* out) {
  ForEachBlock(packed, cap, [&](const PairTable& t, std::span<const std::uint8_t> data) {
    // Without cycles a chain of pairs is at most 255 codes deep, and each level leaves at most
    // one right part waiting: 256 places suffice.
    std::array<std::uint8_t, kCodes> stack;
    for (const std::uint8_t code : data) {
      std::size_t top = 0;
      stack[top++] = code;
      while (top > 0) {
        const std::uint8_t x = stack[--top];
        const std::uint64_t n = t.length[x];
        if (n <= kShort) {
          std::memcpy(out, t.expansion[x].data(), n);
          out += n;
        } else {
          stack[top++] = t.right[x];
          stack[top++] = t.left[x];
        }
      }
    }
  });
}

}  // namespace

std::unique_ptr<TMemoryStream> DecodeBytePairs(TStream& Packed, std::int32_t SizeHint, std::int64_t Limit) {
  // A memory stream is read in place; any other stream is read once into a buffer.
  std::vector<std::uint8_t> copy;
  std::span<const std::uint8_t> packed;
  const std::int64_t at = Packed.Position();
  const std::int64_t left = std::max<std::int64_t>(Packed.Size() - at, 0);
  auto* memory = dynamic_cast<TMemoryStream*>(&Packed);
  if (memory && left > 0) {
    packed = {static_cast<const std::uint8_t*>(memory->Memory()) + at, std::size_t(left)};
    Packed.Seek(left, soFromCurrent);
  } else {
    copy.resize(std::size_t(left));
    Packed.ReadBuffer(copy.data(), left);
    packed = copy;
  }
  // Lengths are summed below the cap; keeping it far from 2^64 keeps every sum exact.
  const std::uint64_t cap = std::uint64_t(std::clamp<std::int64_t>(Limit, 0, std::int64_t(1) << 62)) + 1;
  const std::uint64_t total = ExpandedLength(packed, cap);
  if (total == cap) Fail("the stream expands to more than " + std::to_string(cap - 1) + " bytes");
  auto out = std::make_unique<TMemoryStream>();
  out->SetSize(std::max<std::int64_t>(SizeHint, std::int64_t(total)));
  Expand(packed, cap, static_cast<std::uint8_t*>(out->Memory()));
  return out;
}

std::unique_ptr<TMemoryStream> DecodeBytePairsExactly(std::span<const std::uint8_t> Packed, std::int64_t Size) {
  const std::uint64_t size = std::uint64_t(std::max<std::int64_t>(Size, 0));
  const std::uint64_t total = ExpandedLength(Packed, size + 1);
  if (total != size)
    Fail("the entry expands to " + (total > size ? "more than " + std::to_string(size) : std::to_string(total)) +
         " bytes, its directory gives " + std::to_string(size));
  auto out = std::make_unique<TMemoryStream>();
  out->SetSize(std::int64_t(size));
  Expand(Packed, size + 1, static_cast<std::uint8_t*>(out->Memory()));
  return out;
}

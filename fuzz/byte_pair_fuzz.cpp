// Feeds arbitrary bytes to the byte-pair decoder: the first four give the size hint (kept
// below the limit), the rest is the packed stream. Malformed tables, cycles, truncation and
// runaway expansions must end in EHCAError; a decoded stream is at least the hint long and at
// position 0.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>

#include "archive/byte_pair_decoder.h"
#include "archive/hca_error.h"

namespace {

constexpr std::int64_t kLimit = 1 << 14;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const auto hint = std::int32_t(vorn::hca::GetU32(data) % kLimit);
  TMemoryStream packed;
  packed.WriteBuffer(data + 4, std::int64_t(size - 4));
  packed.SetPosition(0);
  try {
    const auto out = DecodeBytePairs(packed, hint, kLimit);
    if (out->Position() != 0 || out->Size() < hint || out->Size() > std::max<std::int64_t>(hint, kLimit)) std::abort();
  } catch (const EHCAError&) {
  }
  return 0;
}

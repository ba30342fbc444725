/// \file
/// Byte-pair decompression. A packed stream is a run of blocks; each block has its own pair
/// table (codes that stand for a pair of codes, the rest literals), a 4-byte data length and
/// that many code bytes, each expanded depth-first, left part first.
///
/// Packed streams come from files and are not trusted. Before anything is allocated or written
/// the whole stream is checked and its exact output length computed: a table that runs past
/// code 255, a cycle of pairs, or a stream that ends inside a block raises EHCAError naming the
/// block, and so does an output longer than the caller's limit (a chain of pairs doubles per
/// level, so a few bytes can claim terabytes). Time and memory are therefore bounded by the
/// packed size plus the limit.
/// \ingroup archive
#pragma once

/// \addtogroup archive
/// @{

#include <cstdint>
#include <memory>
#include <span>

#include "archive/hca_format.h"
#include "framework/streams.h"

/// Expands Packed from its position to its end (where it is left) into a new stream at position
/// 0. Its length is the larger of SizeHint and the expanded length, allocated once; bytes past
/// the expanded end are zero. Raises EHCAError when the stream is malformed or would expand to
/// more than Limit bytes; Packed's position is then unspecified and nothing else has changed.
std::unique_ptr<TMemoryStream> DecodeBytePairs(TStream& Packed, std::int32_t SizeHint,
                                               std::int64_t Limit = vorn::hca::kMaxEntrySize);

/// Expands Packed into a stream of exactly Size bytes, the length an archive directory gives
/// for the entry; any other expanded length raises EHCAError before anything is allocated.
std::unique_ptr<TMemoryStream> DecodeBytePairsExactly(std::span<const std::uint8_t> Packed, std::int64_t Size);

/// @}

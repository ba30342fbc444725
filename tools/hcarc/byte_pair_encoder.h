// Byte-pair packing, the inverse of DecodeBytePairs. Each block of the input gets its own pair
// table: byte values the block does not use become codes for the pair that occurs most often,
// one after another, for as long as a replacement still saves bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Larger blocks share one table over more data, smaller ones leave more byte values unused
// for pairs; 8 KiB lies between. Pictures of a few kilobytes are one block either way.
inline constexpr std::size_t kBytePairBlockSize = 8192;

std::vector<std::uint8_t> EncodeBytePairs(std::span<const std::uint8_t> Data,
                                          std::size_t BlockSize = kBytePairBlockSize);

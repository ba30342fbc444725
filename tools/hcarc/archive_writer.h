// Builds archive files: the header, the directory and every entry's data after it, in the
// order given, stored as is or byte-pair packed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct THCAInput {
  std::string Name;  // CP932 bytes: at most 255, no zero byte
  std::vector<std::uint8_t> Data;
};

struct THCAWritten {
  std::uint32_t DataOffset;
  std::uint32_t PackedSize;  // the bytes in the file, also for a stored entry
  std::uint32_t Size;
};

struct THCABuilt {
  std::vector<std::uint8_t> Bytes;
  std::vector<THCAWritten> Entries;  // in input order
};

// Raises EHCAError for a name that is empty, longer than the name field allows, holds a zero
// byte or repeats an earlier name (without case, as the reader compares: the later one could
// never be found), and for an archive its 32-bit sizes and offsets cannot describe.
THCABuilt BuildArchive(const std::vector<THCAInput>& Inputs, bool Packed);

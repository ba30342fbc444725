/// \file
/// An archive's header and directory, read and checked once, and the data of one entry. The
/// reader and the hcarc tool share these; an archive is an untrusted file, so every count,
/// offset and size it gives is checked against the file before anything is read or allocated.
/// \ingroup archive
#pragma once

/// \addtogroup archive
/// @{

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archive/hca_format.h"
#include "framework/streams.h"

/// The raw 256-byte header.
using THCAHeader = std::array<std::uint8_t, vorn::hca::kHeaderSize>;

/// One directory entry.
struct THCAEntry {
  std::uint32_t DataOffset = 0;  ///< Offset of the data in the file; 0 marks a missing entry.
  std::uint32_t PackedSize = 0;  ///< meaningful in a packed archive only
  std::uint32_t Size = 0;        ///< after unpacking
  std::string Name;              ///< CP932 bytes, without the ending zero
};

/// An archive's directory as read.
struct THCADirectory {
  bool Packed = false;             ///< Entries are byte-pair packed.
  std::vector<THCAEntry> Entries;  ///< In file order.
};

/// True when bytes 4 to 7 are the signature "HCA0"; no other byte is looked at.
bool IsArchiveHeader(const THCAHeader& Header);

/// Reads the header from the stream's position and the directory after it, in one read each.
/// Raises EHCAError for a file without the signature (before the directory is read), a header
/// or directory the file does not hold in full, or a name field without its ending zero.
THCADirectory ReadArchiveDirectory(TStream& Archive);

/// The first entry whose name equals EntryName (UTF-8) after lower-casing both in CP932; nullptr
/// when there is none or EntryName has a character CP932 cannot hold.
const THCAEntry* FindArchiveEntry(const THCADirectory& Directory, std::string_view EntryName);

/// The entry's bytes, unpacked in a packed archive, in a new stream at position 0 holding
/// exactly Size bytes; the archive is left just after the entry's data. Raises EHCAError when
/// the data lies (partly) outside the file, Size exceeds MaxEntrySize, or the packed data is
/// malformed or does not unpack to Size bytes.
std::unique_ptr<TMemoryStream> ReadArchiveEntryData(TStream& Archive, const THCADirectory& Directory,
                                                    const THCAEntry& Entry, std::int64_t MaxEntrySize);

/// The entry's name for messages: UTF-8, or its bytes in hexadecimal when it is not valid CP932.
std::string DisplayName(const THCAEntry& Entry);

/// @}

/*
 * Parses an archive's header and directory into a THCADirectory, finds an entry in it by name and
 * loads that entry's bytes. The steps run in that order: ReadArchiveDirectory keeps names as raw
 * CP932 bytes, FindArchiveEntry converts the wanted name to match them, and ReadArchiveEntryData
 * seeks to the offset the entry gives. Sizes are widened to 64 bits and compared with the file
 * before buffers are sized from them. Inconsistent data raises EHCAError, while an unknown name
 * yields nullptr.
 */
#include "archive/hca_directory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "archive/byte_pair_decoder.h"
#include "archive/detail/cp932_name.h"
#include "archive/hca_error.h"

namespace {

constexpr const char* kNotAnArchive = "Halcyra Archiveの扱えるデータではありません";
constexpr const char* kNotAnArchiveEnglish = "not an archive: bytes 4 to 7 are not the signature \"HCA0\"";

// Reads exactly Count bytes or raises EHCAError saying which part of the archive came up short;
// what() names that part.
template <class What>
void ReadExactly(TStream& Archive, void* Buffer, std::int64_t Count, What&& what) {
  const std::int64_t got = Archive.Read(Buffer, Count);
  // what() runs on a short read alone, so callers can pass a description that is costly to build.
  if (got != Count)
    throw EHCAError("Archive: " + what() + " is cut short: " + std::to_string(Count) + " bytes needed, " +
                    std::to_string(got) + " read");
}

}  // namespace

bool IsArchiveHeader(const THCAHeader& Header) {
  return std::equal(vorn::hca::kSignature.begin(), vorn::hca::kSignature.end(), Header.begin() + vorn::hca::kSignatureAt);
}

THCADirectory ReadArchiveDirectory(TStream& Archive) {
  THCAHeader header{};
  const std::int64_t got = Archive.Read(header.data(), std::int64_t(header.size()));
  // The signature is tested before the byte count. The header starts zeroed, so a file of under 8
  // bytes fails here as not an archive, while a 100-byte file with the signature gets the error
  // below.
  if (!IsArchiveHeader(header)) throw EHCAError(kNotAnArchive, kNotAnArchiveEnglish);
  if (got != std::int64_t(header.size()))
    throw EHCAError("Archive: the file ends inside its " + std::to_string(header.size()) + "-byte header");

  THCADirectory directory;
  directory.Packed = vorn::hca::GetU32(&header[vorn::hca::kPackedFlagAt]) == vorn::hca::kPackedFlag;
  // Read as signed: bytes FF FF FF FF give -1, which like 0 yields an empty directory, not an
  // error.
  const auto count = std::int32_t(vorn::hca::GetU32(&header[vorn::hca::kCountAt]));
  if (count <= 0) return directory;

  // The count is checked against the file before the directory buffer is allocated.
  const std::int64_t bytes = std::int64_t(count) * std::int64_t(vorn::hca::kEntrySize);
  // Negative when the position lies past the end; the signed comparison still rejects the count
  // then. Three entries, for example, need 3 x 268 = 804 bytes here.
  const std::int64_t held = Archive.Size() - Archive.Position();
  if (bytes > held)
    throw EHCAError("Archive: the directory of " + std::to_string(count) + " entries needs " + std::to_string(bytes) +
                    " bytes, the file holds " + std::to_string(std::max<std::int64_t>(held, 0)) + " after its header");
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(bytes));
  ReadExactly(Archive, raw.data(), bytes, [] { return std::string("the directory"); });

  directory.Entries.resize(std::size_t(count));
  for (std::size_t i = 0; i < directory.Entries.size(); ++i) {
    const std::uint8_t* at = raw.data() + i * vorn::hca::kEntrySize;
    THCAEntry& entry = directory.Entries[i];
    entry.DataOffset = vorn::hca::GetU32(at + vorn::hca::kEntryOffsetAt);
    entry.PackedSize = vorn::hca::GetU32(at + vorn::hca::kEntryPackedSizeAt);
    entry.Size = vorn::hca::GetU32(at + vorn::hca::kEntrySizeAt);
    const auto* name = reinterpret_cast<const char*>(at + vorn::hca::kEntryNameAt);
    // The search stays inside the field, so a name has at most 255 bytes; whatever follows its
    // first zero is ignored.
    const auto* end = static_cast<const char*>(std::memchr(name, 0, vorn::hca::kNameFieldSize));
    if (!end)
      throw EHCAError("Archive: the name of entry " + std::to_string(i) + " has no ending zero within its " +
                      std::to_string(vorn::hca::kNameFieldSize) + " bytes");
    entry.Name.assign(name, end);
  }
  return directory;
}

const THCAEntry* FindArchiveEntry(const THCADirectory& Directory, std::string_view EntryName) {
  const std::optional<std::string> wanted = vorn::hca::Utf8ToCp932Exact(EntryName);
  if (!wanted) return nullptr;
  const std::string key = vorn::hca::Cp932LowerCase(*wanted);
  const auto found = std::find_if(Directory.Entries.begin(), Directory.Entries.end(),
                                  [&](const THCAEntry& e) { return vorn::hca::Cp932LowerCase(e.Name) == key; });
  // The pointer refers into Directory.Entries, so it is valid while that directory lives and its
  // vector is unchanged.
  return found == Directory.Entries.end() ? nullptr : &*found;
}

std::unique_ptr<TMemoryStream> ReadArchiveEntryData(TStream& Archive, const THCADirectory& Directory,
                                                    const THCAEntry& Entry, std::int64_t MaxEntrySize) {
  const auto what = [&] { return "the data of entry '" + DisplayName(Entry) + "'"; };
  // In a packed archive the file check below covers the packed bytes alone, so this is what bounds
  // the unpacked output.
  if (std::int64_t(Entry.Size) > MaxEntrySize)
    throw EHCAError("Archive: " + what() + " is " + std::to_string(Entry.Size) + " bytes, more than the " +
                    std::to_string(MaxEntrySize) + " an entry may have");
  const std::int64_t stored = Directory.Packed ? Entry.PackedSize : Entry.Size;
  const std::int64_t fileSize = Archive.Size();
  // The sum is taken in 64 bits: in 32 bits, offset 0xFFFFFFF0 plus 0x20 bytes would wrap to 0x10
  // and pass.
  if (std::int64_t(Entry.DataOffset) + stored > fileSize)
    throw EHCAError("Archive: " + what() + " (" + std::to_string(stored) + " bytes at offset " +
                    std::to_string(Entry.DataOffset) + ") runs past the end of the file (" + std::to_string(fileSize) +
                    " bytes)");
  Archive.SetPosition(Entry.DataOffset);
  if (Directory.Packed) {
    std::vector<std::uint8_t> packed(static_cast<std::size_t>(stored));
    ReadExactly(Archive, packed.data(), stored, what);
    return DecodeBytePairsExactly(packed, Entry.Size);
  }
  auto out = std::make_unique<TMemoryStream>();
  out->SetSize(stored);
  ReadExactly(Archive, out->Memory(), stored, what);
  return out;
}

std::string DisplayName(const THCAEntry& Entry) {
  if (std::optional<std::string> utf8 = vorn::hca::Cp932ToUtf8Exact(Entry.Name)) return *utf8;
  std::string hex = "0x";
  // The bytes must be unsigned, or 0x82 could print as FFFFFF82. A name that is the lone lead byte
  // 0x82 comes out as "0x82".
  for (const unsigned char b : Entry.Name) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", b);
    hex += digits;
  }
  return hex;
}

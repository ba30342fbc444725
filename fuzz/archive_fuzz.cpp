// Feeds arbitrary bytes to the archive reader as an archive: looks up one of the sample names
// (ASCII in other case, or Japanese) and reads every entry the directory lists. Whatever the header and directory claim, reads stay
// inside the file (the sanitizers watch) and an entry comes back at exactly its size; the
// entry limit keeps packed entries small enough for libFuzzer's -rss_limit_mb.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "archive/hcarc.h"

namespace {

constexpr std::int64_t kMaxEntrySize = 1 << 14;

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemoryStream archive;
  archive.WriteBuffer(data, std::int64_t(size));
  archive.SetPosition(0);
  const char* const names[] = {"map01.bmp", "CHAR01.BMP", "表.bmp"};
  try {
    const auto entry = ReadArchiveEntry(archive, names[size % 3], kMaxEntrySize);
    Check(entry->Position() == 0 && entry->Size() <= kMaxEntrySize);
  } catch (const EHCAError&) {
  }
  try {
    archive.SetPosition(0);
    const THCADirectory directory = ReadArchiveDirectory(archive);
    for (const THCAEntry& e : directory.Entries) {
      try {
        const auto entry = ReadArchiveEntryData(archive, directory, e, kMaxEntrySize);
        Check(entry->Position() == 0 && entry->Size() == std::int64_t(e.Size));
        if (!directory.Packed)  // stored bytes come back unchanged
          Check(e.Size == 0 || std::memcmp(entry->Memory(), data + e.DataOffset, e.Size) == 0);
      } catch (const EHCAError&) {
      }
    }
  } catch (const EHCAError&) {
  }
  return 0;
}

/*
 * Chains directory parsing, name search and data read into one call, for an open stream or a named
 * file. Each call parses the directory afresh.
 */
#include "archive/hcarc.h"

std::unique_ptr<TMemoryStream> ReadArchiveEntry(TStream& Archive, const std::string& EntryName,
                                                std::int64_t MaxEntrySize) {
  const THCADirectory directory = ReadArchiveDirectory(Archive);
  const THCAEntry* entry = FindArchiveEntry(directory, EntryName);
  // Offset 0 is where the header lies, so no entry's data can start there.
  if (!entry || entry->DataOffset == 0)
    throw EHCAError("アーカイブ内には指定されたID '" + EntryName + "' を持つデータが見つかりません");
  return ReadArchiveEntryData(Archive, directory, *entry, MaxEntrySize);
}

std::unique_ptr<TMemoryStream> LoadArchiveEntry(const std::string& ArchiveName, const std::string& EntryName) {
  TFileStream archive(ArchiveName, fmOpenRead);
  return ReadArchiveEntry(archive, EntryName);
}

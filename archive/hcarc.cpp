/*
 * Fetches one named entry from an archive given as an open stream or as a file path. Both public
 * functions go through ReadEntry and turn an EHCAError from it into one whose English text names
 * the request.
 */
#include "archive/hcarc.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "framework/last_error.h"

namespace {

// The stream reader's failure, with what the caller asked for, recorded as the last error.
[[noreturn]] void Raise(const EHCAError& error, const std::string& english) {
  VornSetError(english);
  throw EHCAError(error.Message(), english);
}

std::unique_ptr<TMemoryStream> ReadEntry(TStream& Archive, const std::string& EntryName, std::int64_t MaxEntrySize) {
  // The directory is parsed anew on each call, so a caller reusing the stream must first put it
  // back at the header.
  const THCADirectory directory = ReadArchiveDirectory(Archive);
  const THCAEntry* entry = FindArchiveEntry(directory, EntryName);
  // The lookup stops at the first match, so a first match with offset 0 counts as missing even if
  // a later entry has the same name.
  if (!entry || entry->DataOffset == 0)
    throw EHCAError("アーカイブ内には指定されたID '" + EntryName + "' を持つデータが見つかりません",
                    "no such entry (names are compared without case)");
  return ReadArchiveEntryData(Archive, directory, *entry, MaxEntrySize);
}

}  // namespace

std::unique_ptr<TMemoryStream> ReadArchiveEntry(TStream& Archive, const std::string& EntryName,
                                                std::int64_t MaxEntrySize) {
  try {
    return ReadEntry(Archive, EntryName, MaxEntrySize);
  } catch (const EHCAError& e) {
    Raise(e, "archive entry \"" + EntryName + "\": " + e.English());
  }
}

std::unique_ptr<TMemoryStream> LoadArchiveEntry(const std::string& ArchiveName, const std::string& EntryName) {
  const std::string what = "archive \"" + ArchiveName + "\", entry \"" + EntryName + "\": ";
  // Declared outside the try blocks so that opening and reading fail separately; its destructor
  // closes the file on return or throw.
  std::unique_ptr<TFileStream> archive;
  try {
    archive = std::make_unique<TFileStream>(ArchiveName, fmOpenRead);
  } catch (const EFOpenError& e) {
    // Missing and present-but-unreadable need different fixes, so they read differently.
    struct stat st {};
    // errno is meaningful here because stat has just failed; other causes, such as denied access,
    // count as unopenable.
    const bool missing = stat(NativePath(ArchiveName).c_str(), &st) != 0 && errno == ENOENT;
    const std::string english = what + (missing ? "the archive file is not found" : "cannot open the archive file: " + e.Message());
    VornSetError(english);
    throw EFOpenError(e.Message(), english);
  }
  try {
    return ReadEntry(*archive, EntryName, vorn::hca::kMaxEntrySize);
  } catch (const EHCAError& e) {
    Raise(e, what + e.English());
  }
}

/// \file
/// The archive unit: pictures packed into one file, looked up by name. An entry's bytes come
/// back as a memory stream owned by the caller, at position 0, exactly the entry's size.
///
/// Archives are untrusted files. Besides its two errors of the format (not an archive, no such
/// name), the reader raises EHCAError for anything truncated or inconsistent: a header or
/// directory the file does not hold, an entry count the file cannot back, a name without its
/// ending zero, data outside the file, and packed data that is malformed or does not unpack to
/// the size the directory gives. Nothing is read outside the file, and nothing is allocated
/// beyond what the file holds, except a packed entry's output, which is bounded by the entry's
/// size in the directory and by MaxEntrySize.
/// \ingroup archive
#pragma once

/// \addtogroup archive
/// @{

#include <cstdint>
#include <memory>
#include <string>

#include "archive/byte_pair_decoder.h"
#include "archive/hca_directory.h"
#include "archive/hca_error.h"
#include "framework/streams.h"

/// Every failure raises with the message the format fixes (what(), Message(): Japanese for "not
/// an archive" and "no such entry", English for the rest) and an English text beside it
/// (English()) that names the archive and the entry and says which failure it is: the archive
/// file not found, the file not openable, not an archive, damaged, no such entry. The English
/// text is also recorded as the last error (VornGetError).
///
/// Reads the archive from the stream's position and returns the first entry named EntryName
/// (compared without case, in CP932). An entry whose data offset is 0 counts as missing.
std::unique_ptr<TMemoryStream> ReadArchiveEntry(TStream& Archive, const std::string& EntryName,
                                                std::int64_t MaxEntrySize = vorn::hca::kMaxEntrySize);

/// ReadArchiveEntry of the file ArchiveName, which is closed again whatever happens; a file that
/// is missing or cannot be opened raises the framework's EFOpenError, its English text saying
/// which.
std::unique_ptr<TMemoryStream> LoadArchiveEntry(const std::string& ArchiveName, const std::string& EntryName);

/// @}

// The bitmap loader's one link to the archive unit.
#pragma once

#include <memory>
#include <string>

#include "framework/streams.h"

// The bytes of an archive entry as a memory stream at position 0; raises when the entry cannot
// be read. Until the archive reader is part of the library no entry can be read, so this
// raises and loads from archives end as an unreadable entry does. The archive unit replaces
// the body with a call to its LoadArchiveEntry.
std::unique_ptr<TMemoryStream> ReadSurfaceArchiveEntry(const std::string& ArchiveName, const std::string& EntryName);

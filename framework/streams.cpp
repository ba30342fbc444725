/*
 * Implements byte streams over files and memory. The base class builds exact-length transfers,
 * size queries and copying on the virtual Read, Write and Seek, so those helpers work with either
 * kind of stream. Read and Write may return short counts; ReadBuffer and WriteBuffer turn these
 * into exceptions.
 */
#include "framework/streams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/exceptions.h"

// Turns each backslash into a slash, so "data\map.bin" opens data/map.bin.
std::string NativePath(const std::string& FileName) {
  std::string p = FileName;
  std::replace(p.begin(), p.end(), '\\', '/');
  return p;
}

void TStream::ReadBuffer(void* Buffer, std::int64_t Count) {
  if (Count <= 0) return;
  std::int64_t got = Read(Buffer, Count);
  if (got != Count)
    throw EReadError("Stream read error: " + std::to_string(Count) + " bytes asked for, " + std::to_string(got) +
                     " read");
}

void TStream::WriteBuffer(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return;
  if (Write(Buffer, Count) != Count) throw EStreamError("Stream write error");
}

// Measures by seeking to the end, then puts the position back, so callers can ask in the middle of
// reading.
std::int64_t TStream::Size() {
  std::int64_t pos = Seek(0, soFromCurrent);
  std::int64_t size = Seek(0, soFromEnd);
  Seek(pos, soFromBeginning);
  return size;
}

// A Count of 0 copies the whole source from its start; a positive Count copies from the source's
// current position. 20000 bytes go as chunks of 8192, 8192 and 3616. If the source ends early,
// ReadBuffer throws, and the chunks already written stay in this stream.
std::int64_t TStream::CopyFrom(TStream& Source, std::int64_t Count) {
  if (Count == 0) {
    Source.SetPosition(0);
    Count = Source.Size();
  }
  std::uint8_t buffer[8192];
  for (std::int64_t left = Count; left > 0;) {
    std::int64_t n = std::min<std::int64_t>(left, sizeof buffer);
    Source.ReadBuffer(buffer, n);
    WriteBuffer(buffer, n);
    left -= n;
  }
  return Count;
}

namespace {

// Opens an existing file for reading (and writing). Only a regular file is taken: a directory
// would read as empty, and a FIFO or device could block or never end. O_NONBLOCK keeps the open
// itself from waiting for a FIFO's writer; reads block as usual once the file is known to be
// regular. Returns nullptr with the reason in `why`.
std::FILE* OpenExisting(const std::string& path, bool write, std::string& why) {
  const int fd = ::open(path.c_str(), (write ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
  } else if (std::FILE* file = ::fdopen(fd, write ? "r+b" : "rb")) {
    // The FILE now owns the descriptor, so this path must skip the close below, which the failing
    // branches all reach.
    return file;
  } else {
    why = std::strerror(errno);
  }
  ::close(fd);
  return nullptr;
}

}  // namespace

TFileStream::TFileStream(const std::string& FileName, unsigned Mode) : FFileName(FileName) {
  const std::string path = NativePath(FileName);
  std::string why;
  // Creating empties a file that already exists. In the other modes only the low two bits choose
  // the access, and anything but fmOpenRead opens for both reading and writing.
  if (Mode == fmCreate) {
    FFile = std::fopen(path.c_str(), "w+b");
    if (!FFile) why = std::strerror(errno);
  } else {
    FFile = OpenExisting(path, (Mode & 3) != fmOpenRead, why);
  }
  if (!FFile) throw EFOpenError("Cannot open file \"" + FileName + "\". " + why);
}

TFileStream::~TFileStream() {
  if (FFile) std::fclose(FFile);
}

std::int64_t TFileStream::Read(void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  const std::size_t got = std::fread(Buffer, 1, static_cast<std::size_t>(Count), FFile);
  // A short count is either the end of the file or a failure; only the end is a result.
  if (got < static_cast<std::size_t>(Count) && std::ferror(FFile)) {
    // Saved first, because later calls may change errno. Clearing the error flag keeps this
    // failure from being reported again by a later short read at the end of the file.
    const int error = errno;
    std::clearerr(FFile);
    throw EReadError("Cannot read file \"" + FFileName + "\". " + std::strerror(error));
  }
  return static_cast<std::int64_t>(got);
}

std::int64_t TFileStream::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  return static_cast<std::int64_t>(std::fwrite(Buffer, 1, static_cast<std::size_t>(Count), FFile));
}

// An Origin that is neither soFromBeginning nor soFromCurrent counts from the end. This is also
// the positioning call C stdio requires when switching between reading and writing.
std::int64_t TFileStream::Seek(std::int64_t Offset, int Origin) {
  int whence = Origin == soFromBeginning ? SEEK_SET : Origin == soFromCurrent ? SEEK_CUR : SEEK_END;
  if (fseeko(FFile, static_cast<off_t>(Offset), whence) != 0)
    throw EStreamError("Cannot seek in \"" + FFileName + "\". " + std::strerror(errno));
  return static_cast<std::int64_t>(ftello(FFile));
}

std::int64_t TMemoryStream::Read(void* Buffer, std::int64_t Count) {
  // The position may lie past the end, which makes the remainder negative; the clamp then gives 0
  // bytes. A negative Count is raised to 0 because clamp needs an upper bound no lower than its
  // lower one.
  std::int64_t n = std::clamp<std::int64_t>(Size() - FPosition, 0, std::max<std::int64_t>(Count, 0));
  if (n > 0) std::memcpy(Buffer, FData.data() + FPosition, static_cast<std::size_t>(n));
  FPosition += n;
  return n;
}

std::int64_t TMemoryStream::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  // Grows only when the write passes the end: with size 10 and position 15, writing 4 bytes makes
  // the size 19.
  if (FPosition + Count > Size()) FData.resize(static_cast<std::size_t>(FPosition + Count));
  std::memcpy(FData.data() + FPosition, Buffer, static_cast<std::size_t>(Count));
  FPosition += Count;
  return Count;
}

std::int64_t TMemoryStream::Seek(std::int64_t Offset, int Origin) {
  std::int64_t base = Origin == soFromBeginning ? 0 : Origin == soFromCurrent ? FPosition : Size();
  // Only positions before the start are refused. One past the end is kept, and the data does not
  // grow until a Write.
  if (base + Offset < 0) throw EStreamError("Seek before the start of a memory stream");
  FPosition = base + Offset;
  return FPosition;
}

void TMemoryStream::SetSize(std::int64_t NewSize) {
  FData.resize(static_cast<std::size_t>(std::max<std::int64_t>(NewSize, 0)));
  // Shrinking must not leave the position past the new end.
  FPosition = std::min(FPosition, Size());
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

// Replaces the contents with the whole source, wherever its position was, and leaves this stream
// at its start. The old data is gone before the read, so a read error does not bring it back.
void TMemoryStream::LoadFromStream(TStream& Stream) {
  Stream.SetPosition(0);
  std::int64_t n = Stream.Size();
  FData.resize(static_cast<std::size_t>(n));
  FPosition = 0;
  Stream.ReadBuffer(FData.data(), n);
}

void TMemoryStream::LoadFromFile(const std::string& FileName) {
  TFileStream file(FileName, fmOpenRead);
  LoadFromStream(file);
}

/// \file
/// Streams. Positions and sizes are 64-bit; Read returns the bytes read (fewer at the end),
/// ReadBuffer raises EReadError when it gets fewer than asked for. File names may use `\` as
/// separator ("data\map01.mpd"): it is read as `/`.
/// \ingroup framework
#pragma once

/// \addtogroup framework
/// @{

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/object.h"

inline constexpr int soFromBeginning = 0;  ///< Seek origin: the start.
inline constexpr int soFromCurrent = 1;    ///< Seek origin: the current position.
inline constexpr int soFromEnd = 2;        ///< Seek origin: the end.

inline constexpr unsigned fmOpenRead = 0x0000;       ///< Open an existing file for reading.
inline constexpr unsigned fmOpenWrite = 0x0001;      ///< Open an existing file for writing.
inline constexpr unsigned fmOpenReadWrite = 0x0002;  ///< Open an existing file for both.
inline constexpr unsigned fmCreate = 0xFF00;         ///< Create the file (emptied if it exists), for writing.

/// A path as given, with every `\` turned into `/`.
std::string NativePath(const std::string& FileName);

/// A sequence of bytes with a position.
class TStream : public TObject {
 public:
  /// Reads up to Count bytes into Buffer; returns the number read (fewer at the end).
  virtual std::int64_t Read(void* Buffer, std::int64_t Count) = 0;
  /// Writes Count bytes from Buffer; returns the number written.
  virtual std::int64_t Write(const void* Buffer, std::int64_t Count) = 0;
  /// Returns the new position; a position before the start raises EStreamError.
  virtual std::int64_t Seek(std::int64_t Offset, int Origin) = 0;

  /// Reads exactly Count bytes; EReadError when the stream holds fewer.
  void ReadBuffer(void* Buffer, std::int64_t Count);
  /// Writes exactly Count bytes; EStreamError when fewer could be written.
  void WriteBuffer(const void* Buffer, std::int64_t Count);
  /// The current position in bytes from the start.
  std::int64_t Position() { return Seek(0, soFromCurrent); }
  /// Moves to Pos bytes from the start.
  void SetPosition(std::int64_t Pos) { Seek(Pos, soFromBeginning); }
  /// Length in bytes (found by seeking to the end and back).
  virtual std::int64_t Size();
  /// Copies Count bytes (all from position 0 when Count is 0) from Source.
  std::int64_t CopyFrom(TStream& Source, std::int64_t Count);
};

/// A file opened with fmOpenRead, fmOpenWrite, fmOpenReadWrite or fmCreate. A file that cannot
/// be opened raises EFOpenError: "Cannot open file \"<name>\". <reason>"; opening an existing
/// file takes only a regular one (never blocking on a FIFO). A read that fails, rather than
/// reaching the end, raises EReadError: "Cannot read file \"<name>\". <reason>".
class TFileStream : public TStream {
 public:
  /// Opens FileName (either separator) with an fm... mode; EFOpenError when it cannot.
  TFileStream(const std::string& FileName, unsigned Mode);
  /// Closes the file.
  ~TFileStream() override;
  /// Reads from the file; EReadError when the read fails.
  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  /// Writes to the file.
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  /// Moves in the file.
  std::int64_t Seek(std::int64_t Offset, int Origin) override;
  /// The name as given.
  const std::string& FileName() const { return FFileName; }

 private:
  std::string FFileName;
  std::FILE* FFile = nullptr;
};

/// Bytes in memory; writing past the end grows it.
class TMemoryStream : public TStream {
 public:
  /// Reads from the memory.
  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  /// Writes at the position, growing the stream as needed.
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  /// Moves the position (past the end is allowed; a write there grows the stream).
  std::int64_t Seek(std::int64_t Offset, int Origin) override;
  /// Length in bytes.
  std::int64_t Size() override { return static_cast<std::int64_t>(FData.size()); }
  /// Sets the length (new bytes are zero); the position stays within it.
  void SetSize(std::int64_t NewSize);
  /// Empties the stream.
  void Clear();
  /// Replaces the contents with the whole of Stream; the position goes to 0.
  void LoadFromStream(TStream& Stream);
  /// Replaces the contents with the file's; EFOpenError when it cannot be opened.
  void LoadFromFile(const std::string& FileName);
  /// The bytes (Size() of them).
  void* Memory() { return FData.data(); }
  /// The bytes (Size() of them).
  const void* Memory() const { return FData.data(); }

 private:
  std::vector<std::uint8_t> FData;
  std::int64_t FPosition = 0;
};

/// @}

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

inline constexpr int soFromBeginning = 0;
inline constexpr int soFromCurrent = 1;
inline constexpr int soFromEnd = 2;

inline constexpr unsigned fmOpenRead = 0x0000;
inline constexpr unsigned fmOpenWrite = 0x0001;
inline constexpr unsigned fmOpenReadWrite = 0x0002;
inline constexpr unsigned fmCreate = 0xFF00;

/// A path as given, with every `\` turned into `/`.
std::string NativePath(const std::string& FileName);

class TStream : public TObject {
 public:
  virtual std::int64_t Read(void* Buffer, std::int64_t Count) = 0;
  virtual std::int64_t Write(const void* Buffer, std::int64_t Count) = 0;
  /// Returns the new position; a position before the start raises EStreamError.
  virtual std::int64_t Seek(std::int64_t Offset, int Origin) = 0;

  void ReadBuffer(void* Buffer, std::int64_t Count);
  void WriteBuffer(const void* Buffer, std::int64_t Count);
  std::int64_t Position() { return Seek(0, soFromCurrent); }
  void SetPosition(std::int64_t Pos) { Seek(Pos, soFromBeginning); }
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
  TFileStream(const std::string& FileName, unsigned Mode);
  ~TFileStream() override;
  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, int Origin) override;
  const std::string& FileName() const { return FFileName; }

 private:
  std::string FFileName;
  std::FILE* FFile = nullptr;
};

/// Bytes in memory; writing past the end grows it.
class TMemoryStream : public TStream {
 public:
  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, int Origin) override;
  std::int64_t Size() override { return static_cast<std::int64_t>(FData.size()); }
  void SetSize(std::int64_t NewSize);
  void Clear();
  void LoadFromStream(TStream& Stream);
  void LoadFromFile(const std::string& FileName);
  void* Memory() { return FData.data(); }
  const void* Memory() const { return FData.data(); }

 private:
  std::vector<std::uint8_t> FData;
  std::int64_t FPosition = 0;
};

/// @}

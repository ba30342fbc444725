/// \file
/// A numbered debug log beside the executable. Each line reads "debug#%.5d ... %s": the line's
/// number (at least five digits) and the message as given. Lines are CP932 with CR LF; the
/// first line of a run empties the file and later ones are appended. The file is opened and
/// closed for every line, so each line is complete on disk when the call returns.
/// \ingroup framework
#pragma once

/// \addtogroup framework
/// @{

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

/// One numbered debug log file ("vorn.debug", "vnid.debug").
class TDebugLogFile {
 public:
  /// `fileName` is a bare name, placed in the directory of the running executable.
  explicit TDebugLogFile(std::string fileName);

  /// Writes one line. Raises EInOutError when the file cannot be created, opened for
  /// appending, written or closed; a failed open leaves the counter as it was.
  void WriteLine(std::string_view msg);

  /// The file's full path: the executable's directory and the bare name.
  std::string Path() const;

  /// Lines written so far in this run; the next line is numbered FLogCounter + 1.
  std::int32_t FLogCounter = 0;

 private:
  std::string fileName_;
};

/// A program's own receiver of debug-log lines, beside the files (a game console, its own
/// logger). It gets the log's bare file name ("vorn.debug"), the line's number and the message
/// as given (UTF-8), once the line is on disk. One sink serves every log of the program.
using TDebugLogSink = std::function<void(std::string_view LogName, std::int32_t Number, std::string_view Message)>;
/// Installs Sink (an empty one removes it) and returns the one installed before.
TDebugLogSink SetDebugLogSink(TDebugLogSink Sink);

/// The directory of the running executable, with its trailing separator.
std::string ExecutableDirectory();

/// `msg` followed by "(Error Code(%X))": the code's 32 bits in upper-case hexadecimal, read as
/// unsigned and without leading zeros.
std::string WithErrorCode(std::string_view msg, std::int32_t code);

/// @}

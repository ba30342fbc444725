/// \file
/// A numbered debug log. Each line reads "debug#%.5d ... %s": the line's number (at least five
/// digits) and the message as given. Lines are CP932 with CR LF; the first line of a run empties
/// the file and later ones are appended, each complete on disk when the call returns.
///
/// A debug aid never breaks the program, so writing a line raises nothing. Where the file goes:
///  - beside the executable ("vorn.debug");
///  - when that folder cannot be written (an installed game), in the user's state folder,
///    $XDG_STATE_HOME/\<program\>/ or else ~/.local/state/\<program\>/ (made when missing), where
///    \<program\> is the executable's file name;
///  - when neither can be written, nowhere: one line on standard error says so and the run goes
///    on without this log (lines still reach the sink).
/// The file is locked (flock) for the run, so a second instance of the program neither empties
/// nor interleaves the first one's log: it writes "vorn-2.debug" beside it ("vorn-3.debug" for a
/// third, up to "vorn-9.debug"), and says on standard error which file it took. A log file
/// deleted during the run is made again at the next line, numbering going on.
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
  /// `fileName` is a bare name, placed in the directory of the running executable (or in the
  /// places the file's description gives after it).
  explicit TDebugLogFile(std::string fileName);
  ~TDebugLogFile();
  /// Takes over other's file and its lock.
  TDebugLogFile(TDebugLogFile&& other) noexcept;
  /// Closes this log's file (releasing its lock), then takes over other's.
  TDebugLogFile& operator=(TDebugLogFile&& other) noexcept;

  /// Writes one line and counts it; raises nothing. A line the file cannot take (no folder can
  /// be written, the disk is full) is said once on standard error and the log is given up for
  /// the run. \return whether the line reached the file.
  bool WriteLine(std::string_view msg);

  /// The file's full path: the one lines go to, or before the first line (and after it was given
  /// up) the executable's directory and the bare name.
  std::string Path() const;

  /// Lines written so far in this run; the next line is numbered FLogCounter + 1. Setting it to
  /// 0 makes the next line start the file anew.
  std::int32_t FLogCounter = 0;

 private:
  bool Open(bool empty);
  void GiveUp(const std::string& why);
  void Close();

  std::string fileName_;
  std::string path_;       // the file in use; empty while none is open
  int fd_ = -1;            // open and locked for the run
  bool givenUp_ = false;   // no file could be written: the run goes on without one
};

/// A program's own receiver of debug-log lines, beside the files (a game console, its own
/// logger). It gets the log's bare file name ("vorn.debug"), the line's number and the message
/// as given (UTF-8), once the line is on disk (or counted, when the log has no file). One sink
/// serves every log of the program.
using TDebugLogSink = std::function<void(std::string_view LogName, std::int32_t Number, std::string_view Message)>;
/// Installs Sink (an empty one removes it) and returns the one installed before.
TDebugLogSink SetDebugLogSink(TDebugLogSink Sink);

/// The directory of the running executable, with its trailing separator.
std::string ExecutableDirectory();

/// The user's state folder for this program, with its trailing separator: $XDG_STATE_HOME/\<program\>/
/// when that variable holds an absolute path, else $HOME/.local/state/\<program\>/, where \<program\>
/// is the executable's file name; "" when neither variable gives one. Not made here.
std::string StateDirectory();

/// `msg` followed by "(Error Code(%X))": the code's 32 bits in upper-case hexadecimal, read as
/// unsigned and without leading zeros.
std::string WithErrorCode(std::string_view msg, std::int32_t code);

/// @}

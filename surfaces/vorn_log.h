/// \file
/// The display unit's debug log ("vorn.debug") and its check of platform results. The switches
/// are shared by every display component: the option set assigned last governs them all.
/// \ingroup display
#pragma once

/// \addtogroup display
/// @{

#include <cstdint>
#include <string_view>

#include "framework/halt.h"
#include "framework/log_file.h"
#include "framework/set.h"

/// Switches of the display unit's log and result check (TVorn::DebugOption).
enum TVornDebugOptionItem : std::uint8_t {
  ddoHaltOnError,   ///< A failed platform result ends the program (VornHaltExitCode) after it is logged.
  ddoDebugMessage,  ///< Write log lines to "vorn.debug".
  ddoDetailedLog    ///< Also write progress lines (needs ddoDebugMessage too).
};
/// Set of TVornDebugOptionItem; TVorn's default is {ddoHaltOnError}.
using TVornDebugOption = TSet<TVornDebugOptionItem>;

/// The display unit's process-wide switches, set from the option set assigned last.
struct TVornLogSwitches {
  bool HaltOnError = true;  ///< ddoHaltOnError.
  bool DebugMessage = true;  ///< ddoDebugMessage.
  bool DetailedLog = false;  ///< ddoDetailedLog.
};

namespace vorn {
inline TVornLogSwitches Switches;  ///< The display unit's switches.
/// The display unit's log file "vorn.debug" beside the executable, emptied by its first line of a
/// run.
inline TDebugLogFile LogFile{"vorn.debug"};
}  // namespace vorn

/// Copies every member of the set into the unit's switches.
void ApplyVornDebugOption(TVornDebugOption option);

/// Writes a line when DebugMessage is on.
void DebugLog(std::string_view Msg);

/// Reports a failure in both of the library's languages: records English as the last error
/// (VornGetError), whatever the switches, and writes Japanese to the log when DebugMessage is on.
void DebugLog(std::string_view Japanese, std::string_view English);

/// Writes a line only when both DetailedLog and DebugMessage are on.
void DetailedLog(std::string_view Msg);

/// Reports a nonzero Code: logs Msg with "(Error Code(%X))" appended, then ends the program
/// (HaltWithMessage, exit code VornHaltExitCode) when HaltOnError is on; otherwise returns Code.
/// Zero passes silently.
/// \return Code, when the program goes on.
std::int32_t CheckResult(std::int32_t Code, std::string_view Msg);

/// CheckResult with an English text beside the Japanese one: a nonzero Code is also recorded as
/// the last error, English with the same "(Error Code(%X))" suffix, and a halt says both texts
/// on standard error.
/// \return Code, when the program goes on.
std::int32_t CheckResult(std::int32_t Code, std::string_view Japanese, std::string_view English);

/// Whether a failed picture load writes its English line to standard error (on by default). The
/// line is the only sign of a missing sprite a program gets without a log, so it is kept unless
/// the program reports failures itself.
void VornSetLoadErrorOutput(bool On);

/// Reports a failed picture load: DebugLog(Japanese, English), then "vorn: " and English on
/// standard error unless VornSetLoadErrorOutput(false) turned that off.
void LoadFailed(std::string_view Japanese, std::string_view English);

/// CheckResult(Code, Japanese, English) for a step of a picture load: a nonzero Code also goes to
/// standard error as LoadFailed says it, with its code, before a halt ends the program.
/// \return Code, when the program goes on.
std::int32_t LoadCheckResult(std::int32_t Code, std::string_view Japanese, std::string_view English);

/// @}

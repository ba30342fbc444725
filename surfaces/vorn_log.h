/// \file
/// The display unit's debug log ("vorn.debug") and its check of platform results. The switches
/// are shared by every display component: the option set assigned last governs them all.
/// \ingroup display
#pragma once

/// \addtogroup display
/// @{

#include <cstdint>
#include <string_view>

#include "framework/log_file.h"
#include "framework/set.h"

/// Switches of the display unit's log and result check (TVorn::DebugOption).
enum TVornDebugOptionItem : std::uint8_t {
  ddoHaltOnError,   ///< A failed platform result ends the program (exit code 0) after it is logged.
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

/// Writes a line only when both DetailedLog and DebugMessage are on.
void DetailedLog(std::string_view Msg);

/// Reports a nonzero Code: logs Msg with "(Error Code(%X))" appended, then ends the program
/// (exit code 0) when HaltOnError is on; otherwise returns Code. Zero passes silently.
/// \return Code, when the program goes on.
std::int32_t CheckResult(std::int32_t Code, std::string_view Msg);

/// @}

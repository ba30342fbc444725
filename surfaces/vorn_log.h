// The display unit's debug log ("vorn.debug") and its check of platform results. The switches
// are shared by every display component: the option set assigned last governs them all.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/log_file.h"
#include "framework/set.h"

enum TVornDebugOptionItem : std::uint8_t { ddoHaltOnError, ddoDebugMessage, ddoDetailedLog };
using TVornDebugOption = TSet<TVornDebugOptionItem>;

struct TVornLogSwitches {
  bool HaltOnError = true;
  bool DebugMessage = true;
  bool DetailedLog = false;
};

namespace vorn {
inline TVornLogSwitches Switches;
inline TDebugLogFile LogFile{"vorn.debug"};
}  // namespace vorn

// Copies every member of the set into the unit's switches.
void ApplyVornDebugOption(TVornDebugOption option);

// Writes a line when DebugMessage is on.
void DebugLog(std::string_view Msg);

// Writes a line only when both DetailedLog and DebugMessage are on.
void DetailedLog(std::string_view Msg);

// Reports a nonzero Code: logs Msg with the code appended, then ends the program when
// HaltOnError is on; otherwise returns Code. Zero passes silently.
std::int32_t CheckResult(std::int32_t Code, std::string_view Msg);

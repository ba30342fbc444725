// The input unit's debug log ("vnid.debug") and its check of device results. It logs failures
// only; with ExceptOnError a failure raises EVNID. The switches are shared by every input
// component.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/exceptions.h"
#include "framework/log_file.h"
#include "framework/set.h"

enum TVNIDDebugOptionItem : std::uint8_t { dioHaltOnError, dioDebugMessage, dioExceptOnError };
using TVNIDDebugOption = TSet<TVNIDDebugOptionItem>;

class EVNID : public Exception {
 public:
  using Exception::Exception;
};

struct TVNIDLogSwitches {
  bool HaltOnError = false;
  bool DebugMessage = false;
  bool ExceptOnError = false;
};

namespace vorn::vnidex {
inline TVNIDLogSwitches Switches;
inline TDebugLogFile LogFile{"vnid.debug"};
}  // namespace vorn::vnidex

// Copies every member of the set into the unit's switches.
void ApplyVNIDDebugOption(TVNIDDebugOption option);

// Writes a line when DebugMessage is on, then raises EVNID with Msg when ExceptOnError is on.
void InputDebugLog(std::string_view Msg);

// Twin of CheckResult for device results, through InputDebugLog.
std::int32_t InputCheckResult(std::int32_t Code, std::string_view Msg);

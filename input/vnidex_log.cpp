/*
 * Applies the process-wide switches to failed device results: log first, then throw, then halt.
 */
#include "input/vnidex_log.h"

#include <string>

#include "framework/halt.h"

void ApplyVNIDDebugOption(TVNIDDebugOption option) {
  vorn::vnidex::Switches.HaltOnError = option.Contains(dioHaltOnError);
  vorn::vnidex::Switches.DebugMessage = option.Contains(dioDebugMessage);
  vorn::vnidex::Switches.ExceptOnError = option.Contains(dioExceptOnError);
}

void InputDebugLog(std::string_view Msg) {
  // Written before the throw below, which leaves the function.
  if (vorn::vnidex::Switches.DebugMessage) vorn::vnidex::LogFile.WriteLine(Msg);
  if (vorn::vnidex::Switches.ExceptOnError) throw EVNID(std::string(Msg));
}

std::int32_t InputCheckResult(std::int32_t Code, std::string_view Msg) {
  if (Code == 0) return 0;
  const std::string line = WithErrorCode(Msg, Code);
  InputDebugLog(line);
  // Not reached with ExceptOnError on, because InputDebugLog has thrown by then.
  if (vorn::vnidex::Switches.HaltOnError) HaltWithMessage(0, line);
  return Code;
}

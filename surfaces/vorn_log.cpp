/*
 * Detailed lines pass through DebugLog, so both switches gate them, and CheckResult logs a failure
 * before it considers halting.
 */
#include "surfaces/vorn_log.h"

#include <string>

#include "framework/halt.h"

void ApplyVornDebugOption(TVornDebugOption option) {
  vorn::Switches.HaltOnError = option.Contains(ddoHaltOnError);
  vorn::Switches.DebugMessage = option.Contains(ddoDebugMessage);
  vorn::Switches.DetailedLog = option.Contains(ddoDetailedLog);
}

void DebugLog(std::string_view Msg) {
  if (vorn::Switches.DebugMessage) vorn::LogFile.WriteLine(Msg);
}

void DetailedLog(std::string_view Msg) {
  if (vorn::Switches.DetailedLog) DebugLog(Msg);
}

std::int32_t CheckResult(std::int32_t Code, std::string_view Msg) {
  // Success is exactly 0: a positive code such as 1 is reported like a negative one.
  if (Code == 0) return 0;
  const std::string line = WithErrorCode(Msg, Code);
  DebugLog(line);
  if (vorn::Switches.HaltOnError) HaltWithMessage(0, line);
  return Code;
}

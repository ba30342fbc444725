#include "input/vnidex_log.h"

#include <string>

#include "framework/halt.h"

void ApplyVNIDDebugOption(TVNIDDebugOption option) {
  Vnidex::Switches.HaltOnError = option.Contains(dioHaltOnError);
  Vnidex::Switches.DebugMessage = option.Contains(dioDebugMessage);
  Vnidex::Switches.ExceptOnError = option.Contains(dioExceptOnError);
}

void InputDebugLog(std::string_view Msg) {
  if (Vnidex::Switches.DebugMessage) Vnidex::LogFile.WriteLine(Msg);
  if (Vnidex::Switches.ExceptOnError) throw EVNID(std::string(Msg));
}

std::int32_t InputCheckResult(std::int32_t Code, std::string_view Msg) {
  if (Code == 0) return 0;
  const std::string line = WithErrorCode(Msg, Code);
  InputDebugLog(line);
  if (Vnidex::Switches.HaltOnError) HaltWithMessage(0, line);
  return Code;
}

/*
 * Turns failed input results into a log line, an EVNID exception or a halt, as the shared switches
 * choose. InputCheckResult returns zero at once; any other code, positive ones included, is put
 * into the text and handed to InputDebugLog, which logs before it throws. The halt is therefore
 * reached only when nothing was thrown.
 */
#include "input/vnidex_log.h"

#include <string>

#include "framework/halt.h"
#include "framework/last_error.h"

void ApplyVNIDDebugOption(TVNIDDebugOption option) {
  vorn::vnidex::Switches.HaltOnError = option.Contains(dioHaltOnError);
  vorn::vnidex::Switches.DebugMessage = option.Contains(dioDebugMessage);
  vorn::vnidex::Switches.ExceptOnError = option.Contains(dioExceptOnError);
}

void InputDebugLog(std::string_view Msg) {
  if (vorn::vnidex::Switches.DebugMessage) vorn::vnidex::LogFile.WriteLine(Msg);
  if (vorn::vnidex::Switches.ExceptOnError) throw EVNID(std::string(Msg));
}

void InputDebugLog(std::string_view Japanese, std::string_view English) {
  // Recorded before the throw below, so the English text is already the last error when EVNID is
  // caught.
  VornSetError(English);
  if (vorn::vnidex::Switches.DebugMessage) vorn::vnidex::LogFile.WriteLine(Japanese);
  if (vorn::vnidex::Switches.ExceptOnError) throw EVNID(std::string(Japanese), std::string(English));
}

std::int32_t InputCheckResult(std::int32_t Code, std::string_view Msg) {
  if (Code == 0) return 0;
  const std::string line = WithErrorCode(Msg, Code);
  InputDebugLog(line);
  if (vorn::vnidex::Switches.HaltOnError) HaltWithMessage(VornHaltExitCode, line);
  return Code;
}

std::int32_t InputCheckResult(std::int32_t Code, std::string_view Japanese, std::string_view English) {
  if (Code == 0) return 0;
  const std::string line = WithErrorCode(Japanese, Code);
  const std::string english = WithErrorCode(English, Code);
  InputDebugLog(line, english);
  if (vorn::vnidex::Switches.HaltOnError) HaltWithMessage(VornHaltExitCode, line, english);
  return Code;
}

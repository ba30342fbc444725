/*
 * Routes messages and platform result codes to the log file, the last-error record and standard
 * error. Both result checks log before they halt, so the reason is written before the program
 * ends. Picture-load failures take the same path and also print their English text, under a flag
 * that the debug options leave alone.
 */
#include "surfaces/vorn_log.h"

#include <cstdio>
#include <string>

#include "framework/halt.h"
#include "framework/last_error.h"

namespace {

bool loadErrorOutput = true;

}  // namespace

// An option missing from the set turns its switch off: {ddoDetailedLog} alone clears DebugMessage,
// so DetailedLog then writes nothing.
void ApplyVornDebugOption(TVornDebugOption option) {
  vorn::Switches.HaltOnError = option.Contains(ddoHaltOnError);
  vorn::Switches.DebugMessage = option.Contains(ddoDebugMessage);
  vorn::Switches.DetailedLog = option.Contains(ddoDetailedLog);
}

void DebugLog(std::string_view Msg) {
  if (vorn::Switches.DebugMessage) vorn::LogFile.WriteLine(Msg);
}

void DebugLog(std::string_view Japanese, std::string_view English) {
  VornSetError(English);
  DebugLog(Japanese);
}

void DetailedLog(std::string_view Msg) {
  if (vorn::Switches.DetailedLog) DebugLog(Msg);
}

std::int32_t CheckResult(std::int32_t Code, std::string_view Msg) {
  // Positive codes count as failures too: 1 is logged and can halt.
  if (Code == 0) return 0;
  const std::string line = WithErrorCode(Msg, Code);
  DebugLog(line);
  if (vorn::Switches.HaltOnError) HaltWithMessage(VornHaltExitCode, line);
  return Code;
}

std::int32_t CheckResult(std::int32_t Code, std::string_view Japanese, std::string_view English) {
  if (Code == 0) return 0;
  const std::string line = WithErrorCode(Japanese, Code);
  const std::string english = WithErrorCode(English, Code);
  DebugLog(line, english);
  if (vorn::Switches.HaltOnError) HaltWithMessage(VornHaltExitCode, line, english);
  return Code;
}

void VornSetLoadErrorOutput(bool On) { loadErrorOutput = On; }

namespace {

void SayLoadFailure(std::string_view English) {
  // A string_view need not end in a null character, so the precision bounds the read.
  if (loadErrorOutput) std::fprintf(stderr, "vorn: %.*s\n", static_cast<int>(English.size()), English.data());
}

}  // namespace

void LoadFailed(std::string_view Japanese, std::string_view English) {
  DebugLog(Japanese, English);
  SayLoadFailure(English);
}

std::int32_t LoadCheckResult(std::int32_t Code, std::string_view Japanese, std::string_view English) {
  // Printed first because CheckResult may not return; it appends the code to the bare texts
  // itself.
  if (Code != 0) SayLoadFailure(WithErrorCode(English, Code));
  return CheckResult(Code, Japanese, English);
}

/// \file
/// The input unit's debug log ("vnid.debug") and its check of device results. It logs failures
/// only; with ExceptOnError a failure raises EVNID. The switches are shared by every input
/// component.
/// \ingroup input
#pragma once

/// \addtogroup input
/// @{

#include <cstdint>
#include <string_view>

#include "framework/exceptions.h"
#include "framework/halt.h"
#include "framework/log_file.h"
#include "framework/set.h"

/// Switches of the input unit's log and result check (TVNIDEX::DebugOption).
enum TVNIDDebugOptionItem : std::uint8_t {
  dioHaltOnError,   ///< A failed device result ends the program (VornHaltExitCode).
  dioDebugMessage,  ///< Write failures to "vnid.debug".
  dioExceptOnError  ///< Throw EVNID with the failure's text (before any halt).
};
/// Set of TVNIDDebugOptionItem; TVNIDEX's default is {dioHaltOnError}.
using TVNIDDebugOption = TSet<TVNIDDebugOptionItem>;

/// Thrown by the input unit's checks with dioExceptOnError; what() is the failure's text as the
/// log has it, English() its English text when the check gave one.
class EVNID : public Exception {
 public:
  /// Takes the message text.
  using Exception::Exception;
};

/// The input unit's process-wide switches, set from the option set assigned last.
struct TVNIDLogSwitches {
  bool HaltOnError = false;  ///< dioHaltOnError.
  bool DebugMessage = false;  ///< dioDebugMessage.
  bool ExceptOnError = false;  ///< dioExceptOnError.
};

namespace vorn::vnidex {
inline TVNIDLogSwitches Switches;  ///< The input unit's switches.
/// The input unit's log file "vnid.debug" beside the executable, emptied by its first line of a
/// run.
inline TDebugLogFile LogFile{"vnid.debug"};
}  // namespace vorn::vnidex

/// Copies every member of the set into the unit's switches.
void ApplyVNIDDebugOption(TVNIDDebugOption option);

/// Writes a line when DebugMessage is on, then raises EVNID with Msg when ExceptOnError is on.
void InputDebugLog(std::string_view Msg);

/// InputDebugLog in both languages: records English as the last error (VornGetError) whatever the
/// switches, writes Japanese to the log when DebugMessage is on, and raises EVNID with the Japanese
/// text, as the one-language form does, and the English one beside it when ExceptOnError is on.
void InputDebugLog(std::string_view Japanese, std::string_view English);

/// Twin of CheckResult for device results, through InputDebugLog.
std::int32_t InputCheckResult(std::int32_t Code, std::string_view Msg);

/// InputCheckResult with an English text beside the Japanese one, as CheckResult has.
std::int32_t InputCheckResult(std::int32_t Code, std::string_view Japanese, std::string_view English);

/// @}

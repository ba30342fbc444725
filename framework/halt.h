/// \file
/// The orderly halt: the program ends as it does at a normal end (forms and their components
/// are destroyed in the usual order) with the given exit code, and the call never returns.
/// \ingroup framework
#pragma once

/// \addtogroup framework
/// @{

#include <string_view>

/// Ends the program in order with ExitCode; never returns.
[[noreturn]] void Halt(int ExitCode = 0);

/// A halt that says why: one line on standard error ("vorn: halted: " and the message, UTF-8),
/// then Halt. The debug logs only record the reason when messages are on; this line is what a
/// user sees in a terminal or a crash report either way.
[[noreturn]] void HaltWithMessage(int ExitCode, std::string_view Message);

/// @}

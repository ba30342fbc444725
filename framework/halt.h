/// \file
/// The orderly halt: the program ends as it does at a normal end (forms and their components
/// are destroyed in the usual order) with the given exit code, and the call never returns.
/// \ingroup framework
#pragma once

/// \addtogroup framework
/// @{

#include <string_view>

/// The exit code of a program the library halted because a platform or device call failed
/// (HaltOnError, the display component's default): 70, EX_SOFTWARE of <sysexits.h>. Never 0, so a
/// script or CI job sees the failure; distinct from 1 (an exception that escaped main) and from
/// 128 + n (ended by signal n, see TApplication::Run).
inline constexpr int VornHaltExitCode = 70;

/// Ends the program in order with ExitCode; never returns.
[[noreturn]] void Halt(int ExitCode = 0);

/// A halt that says why: one line on standard error ("vorn: halted: " and the message, UTF-8),
/// then Halt. The debug logs only record the reason when messages are on; this line is what a
/// user sees in a terminal or a crash report either way.
[[noreturn]] void HaltWithMessage(int ExitCode, std::string_view Message);

/// HaltWithMessage in both languages: "vorn: halted: " and English, then "vorn: 停止: " and
/// Japanese, one line each, then Halt.
[[noreturn]] void HaltWithMessage(int ExitCode, std::string_view Japanese, std::string_view English);

/// @}

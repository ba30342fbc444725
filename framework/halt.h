// The orderly halt: the program ends as it does at a normal end (forms and their components
// are destroyed in the usual order) with the given exit code, and the call never returns.
#pragma once

[[noreturn]] void Halt(int ExitCode = 0);

#include "framework/last_error.h"

#include <string>

namespace {

// Per thread, as a failure belongs to the call that made it: a loader thread's failure must not
// overwrite what the main loop is about to read.
thread_local std::string lastError;

}  // namespace

const char* VornGetError() { return lastError.c_str(); }

void VornClearError() { lastError.clear(); }

void VornSetError(std::string_view Text) { lastError.assign(Text); }

/// \file
/// The last failure the library reported, as English text a program can read without any debug
/// log (in the manner of SDL_GetError). Every failure the library logs or raises is recorded
/// here too, with the names (file, archive, entry) and the platform code it concerns.
/// \ingroup framework
#pragma once

/// \addtogroup framework
/// @{

#include <string_view>

/// The English text of the last failure reported on the calling thread, or "" when there was
/// none since the thread began or since VornClearError. The pointer stays valid until the next
/// VornSetError or VornClearError on the same thread.
const char* VornGetError();

/// Forgets the last failure: VornGetError returns "" until the next one.
void VornClearError();

/// Records Text as the calling thread's last failure. The library calls it for every failure it
/// reports; a program may use it for its own.
void VornSetError(std::string_view Text);

/// @}

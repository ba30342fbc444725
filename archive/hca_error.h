/// \file
/// The archive unit's exception: a file that is not an archive, a name it does not hold, or an
/// archive or byte-pair stream that is truncated or inconsistent. It carries only its message.
/// \ingroup archive
#pragma once

/// \addtogroup archive
/// @{

#include "framework/exceptions.h"

/// Raised by the archive reader and the byte-pair decoder; what() is the message.
class EHCAError : public Exception {
 public:
  /// Takes the message text.
  using Exception::Exception;
};

/// @}

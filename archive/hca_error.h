/// \file
/// The archive unit's exception: a file that is not an archive, a name it does not hold, or an
/// archive or byte-pair stream that is truncated or inconsistent. It carries only its message.
/// \ingroup archive
#pragma once

/// \addtogroup archive
/// @{

#include "framework/exceptions.h"

class EHCAError : public Exception {
 public:
  using Exception::Exception;
};

/// @}

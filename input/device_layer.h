/// \file
/// The device layer the input component makes its DirectInput object with: the SDL one unless
/// another is installed (tests install the scripted one).
/// \ingroup input
#pragma once

/// \addtogroup input
/// @{

#include "input/devices/dinput.h"

/// Installs factory (an empty one puts the SDL layer back) and returns the one it replaces.
TDirectInputFactory SetDirectInputFactory(TDirectInputFactory factory);
/// Makes a DirectInput object through the installed device layer.
/// \return DI_OK, or the layer's failure (the SDL layer: DIERR_GENERIC when SDL cannot start).
HRESULT DirectInputCreate(DWORD version, TDirectInput& directInput);

/// @}

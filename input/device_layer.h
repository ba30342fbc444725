/// \file
/// The device layer the input component makes its DirectInput object with: the SDL one unless
/// another is installed (tests install the scripted one).
/// \ingroup input
#pragma once

/// \addtogroup input
/// @{

#include <string>
#include <string_view>

#include "input/devices/dinput.h"

/// Installs factory (an empty one puts the SDL layer back) and returns the one it replaces.
TDirectInputFactory SetDirectInputFactory(TDirectInputFactory factory);
/// Makes a DirectInput object through the installed device layer.
/// \return DI_OK, or the layer's failure (the SDL layer: DIERR_GENERIC when SDL cannot start).
HRESULT DirectInputCreate(DWORD version, TDirectInput& directInput);
/// Adds gamepad layouts in SDL's database format to the SDL layer, for every DirectInput object
/// it makes from then on (TVNIDEX::AddGamepadMappingsFromFile reads them from a file).
/// \return the number of layouts added or updated; -1 with the reason in error.
int AddGamepadMappings(std::string_view text, std::string& error);

/// @}

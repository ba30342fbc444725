/*
 * Keeps one replaceable factory behind DirectInputCreate; gamepad layouts go straight to the SDL
 * layer whichever factory is installed.
 */
#include "input/device_layer.h"

#include <utility>

#include "input/devices/sdl/detail/sdl_input.h"

namespace {

// Built on first use, so callers running during static initialisation find it ready.
TDirectInputFactory& Current() {
  static TDirectInputFactory factory = vorn::devices::DirectInputCreateSDL;
  return factory;
}

}  // namespace

TDirectInputFactory SetDirectInputFactory(TDirectInputFactory factory) {
  if (!factory) factory = vorn::devices::DirectInputCreateSDL;
  return std::exchange(Current(), std::move(factory));
}

HRESULT DirectInputCreate(DWORD version, TDirectInput& directInput) { return Current()(version, directInput); }

int AddGamepadMappings(std::string_view text, std::string& error) { return vorn::devices::AddSdlGamepadMappings(text, error); }

/*
 * Reads the keyboard, mouse and joysticks through SDL into the record passed to ReadRaw. Buttons,
 * axes and hats are taken as they stand at the read, whereas mouse motion is summed by an event
 * watch and handed over once. The keyboard may instead come from the X server, until SDL's own key
 * state is seen to agree with it.
 */
#include "input/devices/sdl/sdl_devices.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "input/devices/sdl/sdl_keymap.h"
#include "input/devices/sdl/x11_keymap.h"

TSdlSubsystems::TSdlSubsystems() {
  // Starting the video subsystem switches the screen saver off unless told otherwise; the
  // display component owns that switch, so the input layer must leave it as it is.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_GetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER) == nullptr)
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  started_ = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) == 0;
  // Haptics start separately so that a system without them still has working input.
  haptics_ = started_ && SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
}

// SDL counts subsystem starts, so undoing only the successful ones leaves running what other
// components started.
TSdlSubsystems::~TSdlSubsystems() {
  if (haptics_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
}

bool TSdlDevice::HasFocus(HWND hwnd) const {
  SDL_Window* window = SDL_GetWindowFromID(static_cast<Uint32>(hwnd));
  // Without the null test an unknown window id would count as focused whenever no window has the
  // focus, since both pointers would be null.
  return window != nullptr && SDL_GetKeyboardFocus() == window;
}

namespace {

// Writes only the keys that are down, so the caller must pass a zeroed buffer.
void ReadSdlKeyboard(BYTE* keys) {
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  for (const TScancodeKey& k : ScancodeKeyTable())
    if (k.Scancode < count && state[k.Scancode]) keys[k.Key] = 0x80;
}

}  // namespace

void TSdlKeyboard::ReadRaw(void* data) {
  auto* keys = static_cast<BYTE*>(data);
  std::memset(keys, 0, DIKEYBOARDSTATE_SIZE);
  const bool focused = HasFocus(Window());
  // A read without focus clears the flag, so agreement has to be shown anew after a refocus.
  sdlStateExact_ = sdlStateExact_ && focused;
  // On X, until SDL's state is known exact, the server's key map: it holds in the background
  // too, and is right at once after a refocus (x11_keymap.h).
  if (!sdlStateExact_ && ReadX11Keyboard(Window(), keys)) {
    if (focused) {
      std::array<BYTE, DIKEYBOARDSTATE_SIZE> sdl{};
      ReadSdlKeyboard(sdl.data());
      // This read still returns the server's map; a match only lets later focused reads use SDL
      // alone.
      sdlStateExact_ = std::memcmp(sdl.data(), keys, sdl.size()) == 0;
    }
    return;
  }
  ReadSdlKeyboard(keys);
}

TSdlMouse::TSdlMouse(TSdlSubsystemsRef sdl) : TSdlDevice(DIDEVTYPE_MOUSE, std::move(sdl)) {
  SDL_AddEventWatch(&TSdlMouse::Watch, this);
}

TSdlMouse::~TSdlMouse() { SDL_DelEventWatch(&TSdlMouse::Watch, this); }

int TSdlMouse::Watch(void* self, SDL_Event* event) {
  auto& mouse = *static_cast<TSdlMouse*>(self);
  if (event->type == SDL_MOUSEMOTION) {
    mouse.x_ += event->motion.xrel;
    mouse.y_ += event->motion.yrel;
  } else if (event->type == SDL_MOUSEWHEEL) {
    // One notch is 120 units, positive away from the user.
    const int notches = event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event->wheel.y : event->wheel.y;
    mouse.z_ += notches * 120;
  }
  return 1;
}

void TSdlMouse::ReadRaw(void* data) {
  DIMOUSESTATE state{};
  state.lX = std::exchange(x_, 0);
  state.lY = std::exchange(y_, 0);
  state.lZ = std::exchange(z_, 0);
  const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
  // The order is that of rgbButtons; SDL's own bits run left, middle, right, so shifting by index
  // would swap two buttons.
  constexpr Uint32 masks[4] = {SDL_BUTTON_LMASK, SDL_BUTTON_RMASK, SDL_BUTTON_MMASK, SDL_BUTTON_X1MASK};
  for (int i = 0; i < 4; ++i) state.rgbButtons[i] = (buttons & masks[i]) ? 0x80 : 0;
  std::memcpy(data, &state, sizeof state);
}

void TSdlJoystick::ReadRaw(void* data) {
  SDL_Joystick* js = joystick_.get();
  DIJOYSTATE state{};
  LONG* axes[8] = {&state.lX,  &state.lY,  &state.lZ,           &state.lRx,
                   &state.lRy, &state.lRz, &state.rglSlider[0], &state.rglSlider[1]};
  // The clamp also turns SDL's negative error count into 0; missing axes stay at 0, the middle of
  // the raw range.
  const int axisCount = std::clamp(SDL_JoystickNumAxes(js), 0, 8);
  for (int i = 0; i < axisCount; ++i) *axes[i] = SDL_JoystickGetAxis(js, i);
  const int hatCount = std::clamp(SDL_JoystickNumHats(js), 0, 4);
  // Missing hats must be marked centred, since the 0 of the cleared record would mean north.
  for (int i = 0; i < 4; ++i)
    state.rgdwPOV[i] = i < hatCount ? PovFromHat(SDL_JoystickGetHat(js, i)) : DIJOYSTATE_POVCENTERED;
  const int buttonCount = std::clamp(SDL_JoystickNumButtons(js), 0, 32);
  for (int i = 0; i < buttonCount; ++i) state.rgbButtons[i] = SDL_JoystickGetButton(js, i) ? 0x80 : 0;
  std::memcpy(data, &state, sizeof state);
}

// Runs before the level is checked, so the hint is set even if the base then refuses the call.
HRESULT TSdlJoystick::Intercept(TDeviceCall call, DWORD arg) {
  // SDL drops joystick events while none of its windows has the focus unless asked not to.
  if (call == TDeviceCall::SetCooperativeLevel && (arg & DISCL_BACKGROUND))
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  return DI_OK;
}

// A diagonal is two SDL bits together, RIGHT | UP giving 4500; the centre and impossible pairs
// such as UP | DOWN take the default.
DWORD PovFromHat(Uint8 hat) {
  switch (hat) {
    case SDL_HAT_UP:
      return 0;
    case SDL_HAT_RIGHTUP:
      return 4500;
    case SDL_HAT_RIGHT:
      return 9000;
    case SDL_HAT_RIGHTDOWN:
      return 13500;
    case SDL_HAT_DOWN:
      return 18000;
    case SDL_HAT_LEFTDOWN:
      return 22500;
    case SDL_HAT_LEFT:
      return 27000;
    case SDL_HAT_LEFTUP:
      return 31500;
    default:
      return DIJOYSTATE_POVCENTERED;
  }
}

#include "input/devices/sdl/detail/sdl_devices.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "input/devices/sdl/detail/sdl_input.h"
#include "input/devices/sdl/detail/sdl_keymap.h"
#include "input/devices/sdl/detail/x11_keymap.h"

namespace vorn::devices {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;

// Every mapping text added, in order: SDL drops its mappings whenever its game-controller
// subsystem ends, and each start puts these back.
std::vector<std::string>& AddedMappings() {
  static std::vector<std::string> texts;
  return texts;
}

int ApplyMappings(std::string_view text) {
  return SDL_GameControllerAddMappingsFromRW(SDL_RWFromConstMem(text.data(), static_cast<int>(text.size())), 1);
}

}  // namespace

TSdlSubsystems::TSdlSubsystems() {
  // Starting the video subsystem switches the screen saver off unless told otherwise; the
  // display component owns that switch, so the input layer must leave it as it is.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_GetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER) == nullptr)
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Face buttons by position (south, east, west, north) on every pad, also where a pad prints
  // other letters on them, unless the program asked for SDL's labels.
  if (SDL_GetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS) == nullptr)
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  started_ = SDL_InitSubSystem(kSubsystems) == 0;
  if (started_)
    for (const std::string& text : AddedMappings()) ApplyMappings(text);
  haptics_ = started_ && SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
}

TSdlSubsystems::~TSdlSubsystems() {
  if (haptics_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  if (started_) SDL_QuitSubSystem(kSubsystems);
}

int AddSdlGamepadMappings(std::string_view text, std::string& error) {
  if (text.size() > static_cast<std::size_t>(INT32_MAX)) {
    error = "the mapping text is too long";
    return -1;
  }
  // Parsed by a started subsystem (held just for this when none is), so that the count is
  // SDL's own and a text SDL refuses is not kept.
  int added = -1;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    added = ApplyMappings(text);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  if (added < 0) {
    error = SDL_GetError();
    return -1;
  }
  AddedMappings().emplace_back(text);
  return added;
}

bool TSdlDevice::HasFocus(HWND hwnd) const {
  SDL_Window* window = SDL_GetWindowFromID(static_cast<Uint32>(hwnd));
  if (window == nullptr) return false;
  // SDL learns of a focus that came back only at its next pump; the X server (one round trip,
  // asked only while SDL says the focus is elsewhere) knows at once, so the first read after
  // the focus returns already sees the keys held.
  return SDL_GetKeyboardFocus() == window || X11WindowHasFocus(hwnd);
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

namespace {

// The buttons of a game controller, by the button number they read as.
constexpr SDL_GameControllerButton kGamepadButtons[] = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,          SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_START,      SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,  SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_BUTTON_MISC1,
    SDL_CONTROLLER_BUTTON_PADDLE1,    SDL_CONTROLLER_BUTTON_PADDLE2,    SDL_CONTROLLER_BUTTON_PADDLE3,
    SDL_CONTROLLER_BUTTON_PADDLE4,    SDL_CONTROLLER_BUTTON_TOUCHPAD,
};

// The axes of a game controller in the order of DIJOYSTATE's axes: sticks on X/Y and RX/RY,
// triggers (0 at rest, 32767 pressed) on Z and RZ; no sliders.
constexpr SDL_GameControllerAxis kGamepadAxes[] = {
    SDL_CONTROLLER_AXIS_LEFTX,  SDL_CONTROLLER_AXIS_LEFTY,  SDL_CONTROLLER_AXIS_TRIGGERLEFT,
    SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
};

LONG* StateAxes(DIJOYSTATE& state, std::size_t i) {
  LONG* axes[8] = {&state.lX,  &state.lY,  &state.lZ,           &state.lRx,
                   &state.lRy, &state.lRz, &state.rglSlider[0], &state.rglSlider[1]};
  return axes[i];
}

}  // namespace

std::unique_ptr<TSdlJoystick> TSdlJoystick::Open(TSdlSubsystemsRef sdl, int index) {
  if (SDL_IsGameController(index)) {
    TSdlControllerHandle controller(SDL_GameControllerOpen(index));
    if (!controller) return nullptr;
    return std::make_unique<TSdlJoystick>(std::move(sdl), nullptr, std::move(controller));
  }
  TSdlJoystickHandle raw(SDL_JoystickOpen(index));
  if (!raw) return nullptr;
  return std::make_unique<TSdlJoystick>(std::move(sdl), std::move(raw), nullptr);
}

TSdlJoystick::TSdlJoystick(TSdlSubsystemsRef sdl, TSdlJoystickHandle raw, TSdlControllerHandle controller)
    : TSdlDevice(DIDEVTYPE_JOYSTICK, std::move(sdl)),
      raw_(std::move(raw)),
      controller_(std::move(controller)),
      joystick_(controller_ ? SDL_GameControllerGetJoystick(controller_.get()) : raw_.get()) {}

void TSdlJoystick::ReadRaw(void* data) {
  DIJOYSTATE state{};
  for (DWORD& pov : state.rgdwPOV) pov = DIJOYSTATE_POVCENTERED;
  controller_ ? ReadMapped(state) : ReadUnmapped(state);
  std::memcpy(data, &state, sizeof state);
}

void TSdlJoystick::ReadMapped(DIJOYSTATE& state) const {
  SDL_GameController* c = controller_.get();
  for (std::size_t i = 0; i < std::size(kGamepadAxes); ++i)
    *StateAxes(state, i) = SDL_GameControllerGetAxis(c, kGamepadAxes[i]);
  for (std::size_t i = 0; i < std::size(kGamepadButtons); ++i)
    state.rgbButtons[i] = SDL_GameControllerGetButton(c, kGamepadButtons[i]) ? 0x80 : 0;
  // The pad as a hat; opposite directions held together cancel.
  auto held = [c](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c, b) == 1; };
  const bool up = held(SDL_CONTROLLER_BUTTON_DPAD_UP), down = held(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  const bool left = held(SDL_CONTROLLER_BUTTON_DPAD_LEFT), right = held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  Uint8 hat = SDL_HAT_CENTERED;
  if (up != down) hat |= up ? SDL_HAT_UP : SDL_HAT_DOWN;
  if (left != right) hat |= left ? SDL_HAT_LEFT : SDL_HAT_RIGHT;
  state.rgdwPOV[0] = PovFromHat(hat);
}

void TSdlJoystick::ReadUnmapped(DIJOYSTATE& state) const {
  SDL_Joystick* js = joystick_;
  const int axisCount = std::clamp(SDL_JoystickNumAxes(js), 0, 8);
  for (int i = 0; i < axisCount; ++i) *StateAxes(state, std::size_t(i)) = SDL_JoystickGetAxis(js, i);
  const int hatCount = std::clamp(SDL_JoystickNumHats(js), 0, 4);
  for (int i = 0; i < hatCount; ++i) state.rgdwPOV[i] = PovFromHat(SDL_JoystickGetHat(js, i));
  const int buttonCount = std::clamp(SDL_JoystickNumButtons(js), 0, 32);
  for (int i = 0; i < buttonCount; ++i) state.rgbButtons[i] = SDL_JoystickGetButton(js, i) ? 0x80 : 0;
}

HRESULT TSdlJoystick::StartRumble(DWORD strength, DWORD durationMs) {
  if (SDL_JoystickHasRumble(joystick_) != SDL_TRUE) return DIERR_UNSUPPORTED;
  const auto motor = static_cast<Uint16>(std::uint64_t{strength} * 0xFFFF / DI_FFNOMINALMAX);
  return SDL_JoystickRumble(joystick_, motor, motor, durationMs) == 0 ? DI_OK : DIERR_UNSUPPORTED;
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

}  // namespace vorn::devices

/// \file
/// The input device layer: the records, codes and interfaces through which the input component
/// creates, configures, acquires and reads the keyboard, the mouse and joysticks. Results are
/// HRESULTs with the published values (0 = DI_OK); records keep their published layouts and
/// sizes. Two layers implement it: the SDL one (devices/sdl) for real devices and a scripted
/// one (devices/scripted) for tests. Devices are owned through std::unique_ptr: releasing a
/// device is destroying it.
/// \ingroup input
#pragma once

/// \addtogroup input
/// @{

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/wintypes.h"

/// Results.
inline constexpr HRESULT DI_OK = 0;
inline constexpr HRESULT DI_NOEFFECT = 1;  ///< S_FALSE: nothing to do (already acquired, not acquired)
inline constexpr HRESULT DIERR_GENERIC = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT DIERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT DIERR_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT DIERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT DIERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x8007000Cu);
inline constexpr HRESULT DIERR_NOTINITIALIZED = static_cast<HRESULT>(0x80070015u);
inline constexpr HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x8007001Eu);
inline constexpr HRESULT DIERR_ACQUIRED = static_cast<HRESULT>(0x800700AAu);
inline constexpr HRESULT DIERR_OTHERAPPHASPRIO = static_cast<HRESULT>(0x80070005u);
inline constexpr HRESULT DIERR_DEVICENOTREG = static_cast<HRESULT>(0x80040154u);
inline constexpr HRESULT DIERR_NOTFOUND = static_cast<HRESULT>(0x80070002u);
inline constexpr HRESULT DIERR_OLDDIRECTINPUTVERSION = static_cast<HRESULT>(0x8007047Eu);

inline constexpr DWORD DIRECTINPUT_VERSION = 0x0500;

/// Device types and enumeration.
inline constexpr DWORD DIDEVTYPE_DEVICE = 1;
inline constexpr DWORD DIDEVTYPE_MOUSE = 2;
inline constexpr DWORD DIDEVTYPE_KEYBOARD = 3;
inline constexpr DWORD DIDEVTYPE_JOYSTICK = 4;
inline constexpr DWORD DIEDFL_ALLDEVICES = 0x000;
inline constexpr DWORD DIEDFL_ATTACHEDONLY = 0x001;
inline constexpr DWORD DIEDFL_FORCEFEEDBACK = 0x100;
inline constexpr BOOL DIENUM_STOP = 0;
inline constexpr BOOL DIENUM_CONTINUE = 1;

/// Cooperative levels: exactly one of EXCLUSIVE/NONEXCLUSIVE and one of FOREGROUND/BACKGROUND.
inline constexpr DWORD DISCL_EXCLUSIVE = 1;
inline constexpr DWORD DISCL_NONEXCLUSIVE = 2;
inline constexpr DWORD DISCL_FOREGROUND = 4;
inline constexpr DWORD DISCL_BACKGROUND = 8;

/// The system devices.
inline constexpr GUID GUID_SysMouse{0x6F1D2B60, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_SysKeyboard{0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

/// State records.
inline constexpr DWORD DIKEYBOARDSTATE_SIZE = 256;  ///< one byte per key code, bit 7 = down

struct DIMOUSESTATE {
  LONG lX;  ///< motion since the last read
  LONG lY;
  LONG lZ;  ///< wheel
  BYTE rgbButtons[4];
};
static_assert(sizeof(DIMOUSESTATE) == 16);

/// Point-of-view value of a centred (or absent) hat; others are hundredths of a degree
/// clockwise from north.
inline constexpr DWORD DIJOYSTATE_POVCENTERED = 0xFFFFFFFFu;

struct DIJOYSTATE {
  LONG lX;
  LONG lY;
  LONG lZ;
  LONG lRx;
  LONG lRy;
  LONG lRz;
  LONG rglSlider[2];
  DWORD rgdwPOV[4];
  BYTE rgbButtons[32];
};
static_assert(sizeof(DIJOYSTATE) == 80);
static_assert(offsetof(DIJOYSTATE, rglSlider) == 24 && offsetof(DIJOYSTATE, rgdwPOV) == 32 &&
              offsetof(DIJOYSTATE, rgbButtons) == 48);

/// The predefined data formats; SetDataFormat takes one of these three, as the device's kind
/// requires. Only the record size is carried: the layer fills the records above directly.
struct DIDATAFORMAT {
  DWORD dwDevType;
  DWORD dwDataSize;
};
inline constexpr DIDATAFORMAT c_dfDIKeyboard{DIDEVTYPE_KEYBOARD, DIKEYBOARDSTATE_SIZE};
inline constexpr DIDATAFORMAT c_dfDIMouse{DIDEVTYPE_MOUSE, sizeof(DIMOUSESTATE)};
inline constexpr DIDATAFORMAT c_dfDIJoystick{DIDEVTYPE_JOYSTICK, sizeof(DIJOYSTATE)};

/// Properties. An axis is named by its byte offset in DIJOYSTATE (DIPH_BYOFFSET) or the
/// whole device is meant (DIPH_DEVICE, object 0).
using DIPROPID = DWORD;
inline constexpr DIPROPID DIPROP_RANGE = 4;
inline constexpr DWORD DIPH_DEVICE = 0;
inline constexpr DWORD DIPH_BYOFFSET = 1;

struct DIPROPHEADER {
  DWORD dwSize;
  DWORD dwHeaderSize;
  DWORD dwObj;
  DWORD dwHow;
};
struct DIPROPRANGE {
  DIPROPHEADER diph;
  LONG lMin;
  LONG lMax;
};
static_assert(sizeof(DIPROPHEADER) == 16 && sizeof(DIPROPRANGE) == 24);

/// One device reported by EnumDevices. Names are UTF-8, NUL-terminated, cut to fit.
inline constexpr std::size_t MAX_PATH = 260;
struct DIDEVICEINSTANCEA {
  DWORD dwSize;
  GUID guidInstance;
  GUID guidProduct;
  DWORD dwDevType;
  char tszInstanceName[MAX_PATH];
  char tszProductName[MAX_PATH];
};
using LPDIENUMDEVICESCALLBACKA = BOOL (*)(const DIDEVICEINSTANCEA* instance, void* ref);

/// A device; every device of this layer offers polling, so there is no separate interface to
/// ask for.
class IDirectInputDevice2A {
 public:
  virtual ~IDirectInputDevice2A() = default;
  virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
  virtual HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) = 0;
  virtual HRESULT SetProperty(DIPROPID property, const DIPROPHEADER* header) = 0;
  virtual HRESULT Acquire() = 0;
  virtual HRESULT Unacquire() = 0;
  virtual HRESULT Poll() = 0;
  /// cbData must be the set format's record size.
  virtual HRESULT GetDeviceState(DWORD cbData, void* data) = 0;
};
using TDirectInputDevice = std::unique_ptr<IDirectInputDevice2A>;

class IDirectInputA {
 public:
  virtual ~IDirectInputA() = default;
  /// GUID_SysKeyboard, GUID_SysMouse or a joystick's guidInstance from EnumDevices.
  virtual HRESULT CreateDevice(const GUID& guid, TDirectInputDevice& device) = 0;
  /// Calls back once per device of the type until the callback returns DIENUM_STOP.
  virtual HRESULT EnumDevices(DWORD devType, LPDIENUMDEVICESCALLBACKA callback, void* ref, DWORD flags) = 0;
};
using TDirectInput = std::unique_ptr<IDirectInputA>;

/// Makes the DirectInput object of a layer (the version the caller was written for).
using TDirectInputFactory = std::function<HRESULT(DWORD version, TDirectInput& directInput)>;

/// @}

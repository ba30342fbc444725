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

/// \name Results
/// @{

/// Success.
inline constexpr HRESULT DI_OK = 0;
inline constexpr HRESULT DI_NOEFFECT = 1;  ///< S_FALSE: nothing to do (already acquired, not acquired)
/// Failures, with their published values; the layer's own documentation says which call gives which.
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

/// @}

/// The interface version the input component asks for (5.0).
inline constexpr DWORD DIRECTINPUT_VERSION = 0x0500;

/// \name Device types
/// @{

/// Device types of EnumDevices and DIDATAFORMAT::dwDevType.
inline constexpr DWORD DIDEVTYPE_DEVICE = 1;
inline constexpr DWORD DIDEVTYPE_MOUSE = 2;
inline constexpr DWORD DIDEVTYPE_KEYBOARD = 3;
inline constexpr DWORD DIDEVTYPE_JOYSTICK = 4;
/// @}

/// \name Enumeration
/// @{

/// Flags of EnumDevices: every device, attached ones only, or force-feedback ones only.
inline constexpr DWORD DIEDFL_ALLDEVICES = 0x000;
inline constexpr DWORD DIEDFL_ATTACHEDONLY = 0x001;
inline constexpr DWORD DIEDFL_FORCEFEEDBACK = 0x100;
/// What an EnumDevices callback returns: stop, or go on with the next device.
inline constexpr BOOL DIENUM_STOP = 0;
inline constexpr BOOL DIENUM_CONTINUE = 1;
/// @}

/// \name Cooperative levels
/// @{

/// Flags of SetCooperativeLevel: exactly one of EXCLUSIVE/NONEXCLUSIVE and one of
/// FOREGROUND/BACKGROUND (foreground devices read only while the window is in front).
inline constexpr DWORD DISCL_EXCLUSIVE = 1;
inline constexpr DWORD DISCL_NONEXCLUSIVE = 2;
inline constexpr DWORD DISCL_FOREGROUND = 4;
inline constexpr DWORD DISCL_BACKGROUND = 8;
/// @}

/// Full strength of a force-feedback effect (TVNIDEX::Rumble, IDirectInputDevice2A::Rumble).
inline constexpr DWORD DI_FFNOMINALMAX = 10000;

/// The system mouse, for CreateDevice.
inline constexpr GUID GUID_SysMouse{0x6F1D2B60, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
/// The system keyboard, for CreateDevice.
inline constexpr GUID GUID_SysKeyboard{0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

/// Size of the keyboard state: one byte per key code, bit 7 set while the key is down.
inline constexpr DWORD DIKEYBOARDSTATE_SIZE = 256;

/// The mouse state a read fills (c_dfDIMouse).
struct DIMOUSESTATE {
  LONG lX;              ///< Horizontal motion since the last read.
  LONG lY;              ///< Vertical motion since the last read.
  LONG lZ;              ///< Wheel motion since the last read.
  BYTE rgbButtons[4];   ///< Buttons: bit 7 set while pressed.
};
static_assert(sizeof(DIMOUSESTATE) == 16);

/// Point-of-view value of a centred (or absent) hat; others are hundredths of a degree
/// clockwise from north.
inline constexpr DWORD DIJOYSTATE_POVCENTERED = 0xFFFFFFFFu;

/// The joystick state a read fills (c_dfDIJoystick); axes in the range set with DIPROP_RANGE.
struct DIJOYSTATE {
  LONG lX;              ///< X axis.
  LONG lY;              ///< Y axis.
  LONG lZ;              ///< Z axis.
  LONG lRx;             ///< Rotation about X.
  LONG lRy;             ///< Rotation about Y.
  LONG lRz;             ///< Rotation about Z.
  LONG rglSlider[2];    ///< Sliders.
  DWORD rgdwPOV[4];     ///< Hats (DIJOYSTATE_POVCENTERED when centred or absent).
  BYTE rgbButtons[32];  ///< Buttons: bit 7 set while pressed.
};
static_assert(sizeof(DIJOYSTATE) == 80);
static_assert(offsetof(DIJOYSTATE, rglSlider) == 24 && offsetof(DIJOYSTATE, rgdwPOV) == 32 &&
              offsetof(DIJOYSTATE, rgbButtons) == 48);

/// The predefined data formats; SetDataFormat takes one of these three, as the device's kind
/// requires. Only the record size is carried: the layer fills the records above directly.
struct DIDATAFORMAT {
  DWORD dwDevType;   ///< DIDEVTYPE_ kind the format is for.
  DWORD dwDataSize;  ///< Size of the state record GetDeviceState fills.
};
/// The keyboard format: a 256-byte key state.
inline constexpr DIDATAFORMAT c_dfDIKeyboard{DIDEVTYPE_KEYBOARD, DIKEYBOARDSTATE_SIZE};
/// The mouse format: DIMOUSESTATE.
inline constexpr DIDATAFORMAT c_dfDIMouse{DIDEVTYPE_MOUSE, sizeof(DIMOUSESTATE)};
/// The joystick format: DIJOYSTATE.
inline constexpr DIDATAFORMAT c_dfDIJoystick{DIDEVTYPE_JOYSTICK, sizeof(DIJOYSTATE)};

/// Properties. An axis is named by its byte offset in DIJOYSTATE (DIPH_BYOFFSET) or the
/// whole device is meant (DIPH_DEVICE, object 0).
using DIPROPID = DWORD;
/// The range property (DIPROPRANGE) of an axis.
inline constexpr DIPROPID DIPROP_RANGE = 4;
/// DIPROPHEADER::dwHow: the whole device.
inline constexpr DWORD DIPH_DEVICE = 0;
/// DIPROPHEADER::dwHow: the axis at byte offset dwObj of DIJOYSTATE.
inline constexpr DWORD DIPH_BYOFFSET = 1;

/// Head of every property record.
struct DIPROPHEADER {
  DWORD dwSize;        ///< Size of the whole property record (24 for DIPROPRANGE).
  DWORD dwHeaderSize;  ///< Size of this header (16).
  DWORD dwObj;         ///< The object: 0 with DIPH_DEVICE, a byte offset with DIPH_BYOFFSET.
  DWORD dwHow;         ///< DIPH_DEVICE or DIPH_BYOFFSET.
};
/// An axis range for DIPROP_RANGE: readings are scaled onto lMin..lMax.
struct DIPROPRANGE {
  DIPROPHEADER diph;  ///< Header; dwSize 24.
  LONG lMin;          ///< Reading of the axis at one end.
  LONG lMax;          ///< Reading of the axis at the other end.
};
static_assert(sizeof(DIPROPHEADER) == 16 && sizeof(DIPROPRANGE) == 24);

inline constexpr std::size_t MAX_PATH = 260;  ///< Size of the name fields.
/// One device reported by EnumDevices. Names are UTF-8, NUL-terminated, cut to fit.
struct DIDEVICEINSTANCEA {
  DWORD dwSize;                    ///< Size of the record.
  GUID guidInstance;               ///< This device; pass it to CreateDevice.
  GUID guidProduct;                ///< The device's product.
  DWORD dwDevType;                 ///< DIDEVTYPE_ kind.
  char tszInstanceName[MAX_PATH];  ///< Name of this device.
  char tszProductName[MAX_PATH];   ///< Name of the product.
};
/// EnumDevices callback: returns DIENUM_CONTINUE or DIENUM_STOP; ref is the caller's pointer.
using LPDIENUMDEVICESCALLBACKA = BOOL (*)(const DIDEVICEINSTANCEA* instance, void* ref);

/// A device; every device of this layer offers polling, so there is no separate interface to
/// ask for.
class IDirectInputDevice2A {
 public:
  virtual ~IDirectInputDevice2A() = default;
  /// Sets the state record reads fill: c_dfDIKeyboard, c_dfDIMouse or c_dfDIJoystick, as the
  /// device's kind requires (DIERR_INVALIDPARAM otherwise; DIERR_ACQUIRED while acquired).
  virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
  /// Sets how the device is shared (DISCL_ flags) with the window hwnd. DIERR_INVALIDPARAM for
  /// a bad combination (without a window only NONEXCLUSIVE | BACKGROUND), DIERR_UNSUPPORTED for
  /// an exclusive background keyboard or mouse, DIERR_ACQUIRED while acquired.
  virtual HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) = 0;
  /// Sets a property: only a joystick axis range (DIPROP_RANGE with a DIPROPRANGE, lMin < lMax)
  /// is supported (DIERR_UNSUPPORTED otherwise); DIERR_NOTFOUND for an offset that is no axis.
  virtual HRESULT SetProperty(DIPROPID property, const DIPROPHEADER* header) = 0;
  /// Starts delivering input; DI_NOEFFECT when already acquired. DIERR_INVALIDPARAM before
  /// SetDataFormat, DIERR_INPUTLOST for an unplugged device, DIERR_OTHERAPPHASPRIO for a
  /// foreground device while the window is not in front.
  virtual HRESULT Acquire() = 0;
  /// Stops delivering input; DI_NOEFFECT when not acquired.
  virtual HRESULT Unacquire() = 0;
  /// Takes a fresh reading of a polled device (joysticks); DIERR_NOTACQUIRED when not acquired.
  virtual HRESULT Poll() = 0;
  /// cbData must be the set format's record size.
  virtual HRESULT GetDeviceState(DWORD cbData, void* data) = 0;
  /// Makes a joystick rumble at Strength (0 stops it, up to DI_FFNOMINALMAX) for DurationMs
  /// milliseconds, replacing any rumble still running. DIERR_UNSUPPORTED for a device that
  /// cannot rumble (nothing happens), DIERR_INVALIDPARAM for a strength above DI_FFNOMINALMAX,
  /// DIERR_INPUTLOST for an unplugged joystick.
  virtual HRESULT Rumble(DWORD Strength, DWORD DurationMs) = 0;
};
/// Owning handle of a device: releasing it is destroying it.
using TDirectInputDevice = std::unique_ptr<IDirectInputDevice2A>;

/// The DirectInput object of a layer: makes and enumerates devices.
class IDirectInputA {
 public:
  virtual ~IDirectInputA() = default;
  /// GUID_SysKeyboard, GUID_SysMouse or a joystick's guidInstance from EnumDevices.
  virtual HRESULT CreateDevice(const GUID& guid, TDirectInputDevice& device) = 0;
  /// Calls back once per device of the type until the callback returns DIENUM_STOP.
  virtual HRESULT EnumDevices(DWORD devType, LPDIENUMDEVICESCALLBACKA callback, void* ref, DWORD flags) = 0;
  /// A number that changes whenever a joystick is plugged in or out (as far as the layer has
  /// learnt of it), so that a caller enumerates again only then. Reading it is cheap.
  virtual DWORD DeviceListVersion() const = 0;
};
/// Owning handle of a DirectInput object.
using TDirectInput = std::unique_ptr<IDirectInputA>;

/// Makes the DirectInput object of a layer (the version the caller was written for).
using TDirectInputFactory = std::function<HRESULT(DWORD version, TDirectInput& directInput)>;

/// @}

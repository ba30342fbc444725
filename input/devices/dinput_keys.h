/// \file
/// Key codes of the 256-byte keyboard state, for TVNIDEX::KeyDown and the key tables
/// (TVNIDEX::SetPrimaryKey): the keyboard's set-1 scan code, plus 0x80 for the extended
/// (E0-prefixed) keys. A code names a key by its place on the keyboard, not by the letter a
/// layout prints on it (DIK_Z is the key right of left Shift on a US keyboard, Y on a German
/// one). Code 0 is never reported.
/// \ingroup input
#pragma once

/// \addtogroup input
/// @{

#include <cstdint>

inline constexpr std::uint8_t DIK_ESCAPE = 0x01;  ///< Escape
inline constexpr std::uint8_t DIK_1 = 0x02;  ///< 1
inline constexpr std::uint8_t DIK_2 = 0x03;  ///< 2
inline constexpr std::uint8_t DIK_3 = 0x04;  ///< 3
inline constexpr std::uint8_t DIK_4 = 0x05;  ///< 4
inline constexpr std::uint8_t DIK_5 = 0x06;  ///< 5
inline constexpr std::uint8_t DIK_6 = 0x07;  ///< 6
inline constexpr std::uint8_t DIK_7 = 0x08;  ///< 7
inline constexpr std::uint8_t DIK_8 = 0x09;  ///< 8
inline constexpr std::uint8_t DIK_9 = 0x0A;  ///< 9
inline constexpr std::uint8_t DIK_0 = 0x0B;  ///< 0
inline constexpr std::uint8_t DIK_MINUS = 0x0C;  ///< - (main block)
inline constexpr std::uint8_t DIK_EQUALS = 0x0D;  ///< =
inline constexpr std::uint8_t DIK_BACK = 0x0E;  ///< Backspace
inline constexpr std::uint8_t DIK_TAB = 0x0F;  ///< Tab
inline constexpr std::uint8_t DIK_Q = 0x10;  ///< Q
inline constexpr std::uint8_t DIK_W = 0x11;  ///< W
inline constexpr std::uint8_t DIK_E = 0x12;  ///< E
inline constexpr std::uint8_t DIK_R = 0x13;  ///< R
inline constexpr std::uint8_t DIK_T = 0x14;  ///< T
inline constexpr std::uint8_t DIK_Y = 0x15;  ///< Y
inline constexpr std::uint8_t DIK_U = 0x16;  ///< U
inline constexpr std::uint8_t DIK_I = 0x17;  ///< I
inline constexpr std::uint8_t DIK_O = 0x18;  ///< O
inline constexpr std::uint8_t DIK_P = 0x19;  ///< P
inline constexpr std::uint8_t DIK_LBRACKET = 0x1A;  ///< [
inline constexpr std::uint8_t DIK_RBRACKET = 0x1B;  ///< ]
inline constexpr std::uint8_t DIK_RETURN = 0x1C;  ///< Enter (main block)
inline constexpr std::uint8_t DIK_LCONTROL = 0x1D;  ///< Left Ctrl
inline constexpr std::uint8_t DIK_A = 0x1E;  ///< A
inline constexpr std::uint8_t DIK_S = 0x1F;  ///< S
inline constexpr std::uint8_t DIK_D = 0x20;  ///< D
inline constexpr std::uint8_t DIK_F = 0x21;  ///< F
inline constexpr std::uint8_t DIK_G = 0x22;  ///< G
inline constexpr std::uint8_t DIK_H = 0x23;  ///< H
inline constexpr std::uint8_t DIK_J = 0x24;  ///< J
inline constexpr std::uint8_t DIK_K = 0x25;  ///< K
inline constexpr std::uint8_t DIK_L = 0x26;  ///< L
inline constexpr std::uint8_t DIK_SEMICOLON = 0x27;  ///< ;
inline constexpr std::uint8_t DIK_APOSTROPHE = 0x28;  ///< ' (apostrophe)
inline constexpr std::uint8_t DIK_GRAVE = 0x29;  ///< ` (grave accent)
inline constexpr std::uint8_t DIK_LSHIFT = 0x2A;  ///< Left Shift
inline constexpr std::uint8_t DIK_BACKSLASH = 0x2B;  ///< \\ (backslash)
inline constexpr std::uint8_t DIK_Z = 0x2C;  ///< Z
inline constexpr std::uint8_t DIK_X = 0x2D;  ///< X
inline constexpr std::uint8_t DIK_C = 0x2E;  ///< C
inline constexpr std::uint8_t DIK_V = 0x2F;  ///< V
inline constexpr std::uint8_t DIK_B = 0x30;  ///< B
inline constexpr std::uint8_t DIK_N = 0x31;  ///< N
inline constexpr std::uint8_t DIK_M = 0x32;  ///< M
inline constexpr std::uint8_t DIK_COMMA = 0x33;  ///< , (comma)
inline constexpr std::uint8_t DIK_PERIOD = 0x34;  ///< . (full stop)
inline constexpr std::uint8_t DIK_SLASH = 0x35;  ///< / (main block)
inline constexpr std::uint8_t DIK_RSHIFT = 0x36;  ///< Right Shift
inline constexpr std::uint8_t DIK_MULTIPLY = 0x37;  ///< Numeric pad *
inline constexpr std::uint8_t DIK_LMENU = 0x38;  ///< Left Alt
inline constexpr std::uint8_t DIK_SPACE = 0x39;  ///< Space bar
inline constexpr std::uint8_t DIK_CAPITAL = 0x3A;  ///< Caps Lock
inline constexpr std::uint8_t DIK_F1 = 0x3B;  ///< F1
inline constexpr std::uint8_t DIK_F2 = 0x3C;  ///< F2
inline constexpr std::uint8_t DIK_F3 = 0x3D;  ///< F3
inline constexpr std::uint8_t DIK_F4 = 0x3E;  ///< F4
inline constexpr std::uint8_t DIK_F5 = 0x3F;  ///< F5
inline constexpr std::uint8_t DIK_F6 = 0x40;  ///< F6
inline constexpr std::uint8_t DIK_F7 = 0x41;  ///< F7
inline constexpr std::uint8_t DIK_F8 = 0x42;  ///< F8
inline constexpr std::uint8_t DIK_F9 = 0x43;  ///< F9
inline constexpr std::uint8_t DIK_F10 = 0x44;  ///< F10
inline constexpr std::uint8_t DIK_NUMLOCK = 0x45;  ///< Num Lock
inline constexpr std::uint8_t DIK_SCROLL = 0x46;  ///< Scroll Lock
inline constexpr std::uint8_t DIK_NUMPAD7 = 0x47;  ///< Numeric pad 7
inline constexpr std::uint8_t DIK_NUMPAD8 = 0x48;  ///< Numeric pad 8
inline constexpr std::uint8_t DIK_NUMPAD9 = 0x49;  ///< Numeric pad 9
inline constexpr std::uint8_t DIK_SUBTRACT = 0x4A;  ///< Numeric pad -
inline constexpr std::uint8_t DIK_NUMPAD4 = 0x4B;  ///< Numeric pad 4
inline constexpr std::uint8_t DIK_NUMPAD5 = 0x4C;  ///< Numeric pad 5
inline constexpr std::uint8_t DIK_NUMPAD6 = 0x4D;  ///< Numeric pad 6
inline constexpr std::uint8_t DIK_ADD = 0x4E;  ///< Numeric pad +
inline constexpr std::uint8_t DIK_NUMPAD1 = 0x4F;  ///< Numeric pad 1
inline constexpr std::uint8_t DIK_NUMPAD2 = 0x50;  ///< Numeric pad 2
inline constexpr std::uint8_t DIK_NUMPAD3 = 0x51;  ///< Numeric pad 3
inline constexpr std::uint8_t DIK_NUMPAD0 = 0x52;  ///< Numeric pad 0
inline constexpr std::uint8_t DIK_DECIMAL = 0x53;  ///< Numeric pad .
inline constexpr std::uint8_t DIK_OEM_102 = 0x56;  ///< The extra key beside left Shift
inline constexpr std::uint8_t DIK_F11 = 0x57;  ///< F11
inline constexpr std::uint8_t DIK_F12 = 0x58;  ///< F12
inline constexpr std::uint8_t DIK_F13 = 0x64;  ///< F13
inline constexpr std::uint8_t DIK_F14 = 0x65;  ///< F14
inline constexpr std::uint8_t DIK_F15 = 0x66;  ///< F15
inline constexpr std::uint8_t DIK_KANA = 0x70;  ///< Kana (Japanese keyboards)
inline constexpr std::uint8_t DIK_ABNT_C1 = 0x73;  ///< The key left of right Shift on Japanese keyboards
inline constexpr std::uint8_t DIK_CONVERT = 0x79;  ///< Convert (Japanese keyboards)
inline constexpr std::uint8_t DIK_NOCONVERT = 0x7B;  ///< No convert (Japanese keyboards)
inline constexpr std::uint8_t DIK_YEN = 0x7D;  ///< Yen (Japanese keyboards)
inline constexpr std::uint8_t DIK_NUMPADEQUALS = 0x8D;  ///< Numeric pad =
inline constexpr std::uint8_t DIK_PREVTRACK = 0x90;  ///< Previous track
inline constexpr std::uint8_t DIK_KANJI = 0x94;  ///< Kanji (Japanese keyboards)
inline constexpr std::uint8_t DIK_NEXTTRACK = 0x99;  ///< Next track
inline constexpr std::uint8_t DIK_NUMPADENTER = 0x9C;  ///< Numeric pad Enter
inline constexpr std::uint8_t DIK_RCONTROL = 0x9D;  ///< Right Ctrl
inline constexpr std::uint8_t DIK_MUTE = 0xA0;  ///< Mute
inline constexpr std::uint8_t DIK_CALCULATOR = 0xA1;  ///< Calculator
inline constexpr std::uint8_t DIK_PLAYPAUSE = 0xA2;  ///< Play/pause
inline constexpr std::uint8_t DIK_MEDIASTOP = 0xA4;  ///< Media stop
inline constexpr std::uint8_t DIK_VOLUMEDOWN = 0xAE;  ///< Volume down
inline constexpr std::uint8_t DIK_VOLUMEUP = 0xB0;  ///< Volume up
inline constexpr std::uint8_t DIK_WEBHOME = 0xB2;  ///< Web home
inline constexpr std::uint8_t DIK_NUMPADCOMMA = 0xB3;  ///< Numeric pad ,
inline constexpr std::uint8_t DIK_DIVIDE = 0xB5;  ///< Numeric pad /
inline constexpr std::uint8_t DIK_SYSRQ = 0xB7;  ///< Print Screen / SysRq
inline constexpr std::uint8_t DIK_RMENU = 0xB8;  ///< Right Alt
inline constexpr std::uint8_t DIK_PAUSE = 0xC5;  ///< Pause
inline constexpr std::uint8_t DIK_HOME = 0xC7;  ///< Home
inline constexpr std::uint8_t DIK_UP = 0xC8;  ///< Up arrow
inline constexpr std::uint8_t DIK_PRIOR = 0xC9;  ///< Page Up
inline constexpr std::uint8_t DIK_LEFT = 0xCB;  ///< Left arrow
inline constexpr std::uint8_t DIK_RIGHT = 0xCD;  ///< Right arrow
inline constexpr std::uint8_t DIK_END = 0xCF;  ///< End
inline constexpr std::uint8_t DIK_DOWN = 0xD0;  ///< Down arrow
inline constexpr std::uint8_t DIK_NEXT = 0xD1;  ///< Page Down
inline constexpr std::uint8_t DIK_INSERT = 0xD2;  ///< Insert
inline constexpr std::uint8_t DIK_DELETE = 0xD3;  ///< Delete
inline constexpr std::uint8_t DIK_LWIN = 0xDB;  ///< Left Windows key
inline constexpr std::uint8_t DIK_RWIN = 0xDC;  ///< Right Windows key
inline constexpr std::uint8_t DIK_APPS = 0xDD;  ///< Menu (application) key
inline constexpr std::uint8_t DIK_POWER = 0xDE;  ///< Power
inline constexpr std::uint8_t DIK_SLEEP = 0xDF;  ///< Sleep
inline constexpr std::uint8_t DIK_WAKE = 0xE3;  ///< Wake
inline constexpr std::uint8_t DIK_WEBSEARCH = 0xE5;  ///< Web search
inline constexpr std::uint8_t DIK_WEBFAVORITES = 0xE6;  ///< Web favourites
inline constexpr std::uint8_t DIK_WEBREFRESH = 0xE7;  ///< Web refresh
inline constexpr std::uint8_t DIK_WEBSTOP = 0xE8;  ///< Web stop
inline constexpr std::uint8_t DIK_WEBFORWARD = 0xE9;  ///< Web forward
inline constexpr std::uint8_t DIK_WEBBACK = 0xEA;  ///< Web back
inline constexpr std::uint8_t DIK_MYCOMPUTER = 0xEB;  ///< My computer
inline constexpr std::uint8_t DIK_MAIL = 0xEC;  ///< Mail
inline constexpr std::uint8_t DIK_MEDIASELECT = 0xED;  ///< Media select

/// @}

// Key and text events of SDL's stream as window messages, watched with SDL_AddEventWatch beside
// the loop's translation of window events (sdl_events.cpp) and posted to the window that has
// the keyboard focus:
//   key pressed / released  -> WM_KEYDOWN / WM_KEYUP (WM_SYSKEYDOWN / WM_SYSKEYUP with Alt or
//                              F10); Enter, Backspace, Tab and Escape also post their WM_CHAR
//   text input              -> WM_IME_COMPOSITION (GCS_RESULTSTR), then one WM_CHAR per character
//   text editing            -> WM_IME_COMPOSITION (GCS_COMPSTR): an input method's composition,
//                              where SDL has one (IBus, Fcitx or XIM on X)
// Not given: scan codes in the key data, WM_CHAR for Ctrl with a letter, dead keys by themselves.
#include "framework/detail/key_events.h"

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <string_view>

#include "framework/messages.h"
#include "framework/wndproc.h"
#include "platform/gdi/detail/utf8.h"

namespace vorn::ws {
namespace {

struct TScancodeVk {
  SDL_Scancode Scancode;
  WORD Vk;
};

// Keys that are neither letters, digits, function keys nor numeric-pad digits.
constexpr TScancodeVk kKeys[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN},       {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},       {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_TAB, VK_TAB},             {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS},     {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},   {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5},     {SDL_SCANCODE_NONUSHASH, VK_OEM_5},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},     {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},         {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},   {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102}, {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT}, {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},         {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_HOME, VK_HOME},           {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_DELETE, VK_DELETE},       {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},       {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_LEFT, VK_LEFT},           {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_UP, VK_UP},               {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},   {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0},        {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
    {SDL_SCANCODE_APPLICATION, VK_APPS},    {SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDL_SCANCODE_RCTRL, VK_CONTROL},       {SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT},        {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_RALT, VK_MENU},           {SDL_SCANCODE_LGUI, VK_LWIN},
    {SDL_SCANCODE_RGUI, VK_RWIN},
};

WORD VirtualKey(const SDL_Keysym& key) {
  // Letters and digits as the layout prints them; by their place where it prints none (a
  // Cyrillic layout's letters).
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return static_cast<WORD>('A' + (key.sym - SDLK_a));
  if (key.sym >= SDLK_0 && key.sym <= SDLK_9) return static_cast<WORD>(key.sym);
  const SDL_Scancode sc = key.scancode;
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return static_cast<WORD>('A' + (sc - SDL_SCANCODE_A));
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return static_cast<WORD>('1' + (sc - SDL_SCANCODE_1));
  if (sc == SDL_SCANCODE_0) return '0';
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return static_cast<WORD>(VK_F1 + (sc - SDL_SCANCODE_F1));
  if (sc >= SDL_SCANCODE_F13 && sc <= SDL_SCANCODE_F24) return static_cast<WORD>(VK_F1 + 12 + (sc - SDL_SCANCODE_F13));
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
    return static_cast<WORD>(VK_NUMPAD0 + 1 + (sc - SDL_SCANCODE_KP_1));
  for (const TScancodeVk& k : kKeys)
    if (k.Scancode == sc) return k.Vk;
  return 0;
}

// The character the system types for a key that gives no text.
char32_t ControlCharacter(WORD vk) {
  switch (vk) {
    case VK_RETURN:
    case VK_BACK:
    case VK_TAB:
    case VK_ESCAPE:
      return vk;
    default:
      return 0;
  }
}

struct TTextEntry {
  WPARAM Id;
  TPostedText Text;
};
constexpr std::size_t kKeptTexts = 64;

struct TTexts {
  std::deque<TTextEntry> Entries;
  WPARAM NextId = 1;
};
TTexts& Texts() {
  static TTexts texts;
  return texts;
}

void PostText(HWND hwnd, TPostedText text, LPARAM kind) {
  TTexts& texts = Texts();
  const WPARAM id = texts.NextId++;
  texts.Entries.push_back({id, std::move(text)});
  if (texts.Entries.size() > kKeptTexts) texts.Entries.pop_front();
  PostMessageA(hwnd, WM_IME_COMPOSITION, id, kind);
}

void PostKey(HWND hwnd, const SDL_KeyboardEvent& e) {
  const WORD vk = VirtualKey(e.keysym);
  if (vk == 0) return;
  const bool down = e.type == SDL_KEYDOWN;
  LPARAM data = 1;
  if (e.keysym.mod & KMOD_SHIFT) data |= KF_SHIFT;
  if (e.keysym.mod & KMOD_CTRL) data |= KF_CONTROL;
  const bool alt = (e.keysym.mod & KMOD_ALT) != 0;
  if (alt) data |= KF_ALTDOWN;
  if (e.repeat) data |= KF_REPEAT;
  if (!down) data |= KF_UP | KF_REPEAT;
  const bool sys = alt || vk == VK_F1 + 9;
  PostMessageA(hwnd, down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP), vk, data);
  if (const char32_t c = ControlCharacter(vk); down && c != 0 && !alt) PostMessageA(hwnd, WM_CHAR, c, 1);
}

int Watch(void* userdata, SDL_Event* e) {
  const auto hwnd = HWND{reinterpret_cast<std::uintptr_t>(userdata)};
  const auto mine = [hwnd](Uint32 windowId) { return HWND{windowId} == hwnd; };
  switch (e->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (mine(e->key.windowID)) PostKey(hwnd, e->key);
      break;
    case SDL_TEXTINPUT:
      if (mine(e->text.windowID)) {
        PostText(hwnd, {e->text.text}, GCS_RESULTSTR);
        // One WM_CHAR per character; a malformed byte is one U+FFFD, as text drawing reads it.
        for (std::string_view rest = e->text.text; !rest.empty();)
          PostMessageA(hwnd, WM_CHAR, plat::gdi::NextCodePoint(rest), 1);
      }
      break;
    case SDL_TEXTEDITING:
      if (mine(e->edit.windowID)) PostText(hwnd, {e->edit.text, e->edit.start, e->edit.length}, GCS_COMPSTR);
      break;
    default:
      break;
  }
  return 1;
}

void* UserData(HWND hwnd) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(hwnd)); }

}  // namespace

void WatchKeyEvents(HWND hwnd) { SDL_AddEventWatch(&Watch, UserData(hwnd)); }

void UnwatchKeyEvents(HWND hwnd) { SDL_DelEventWatch(&Watch, UserData(hwnd)); }

TPostedText TakePostedText(WPARAM id) {
  auto& entries = Texts().Entries;
  // Posted messages arrive in order: texts before this one will never be asked for.
  while (!entries.empty() && entries.front().Id < id) entries.pop_front();
  if (entries.empty() || entries.front().Id != id) return {};
  TPostedText text = std::move(entries.front().Text);
  entries.pop_front();
  return text;
}

}  // namespace vorn::ws

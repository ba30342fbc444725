// Key and text events of SDL's stream reach a form's OnKeyDown, OnKeyUp, OnKeyPress,
// OnTextInput and OnTextEditing through the message loop, with the virtual-key codes and
// modifier keys of the key messages; a description assigns them like any other event.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/application.h"
#include "framework/class_registry.h"
#include "framework/form.h"
#include "framework/wndproc.h"

namespace {

// Writes the held modifiers as letters in the fixed order S, C, A, so each combination has one
// spelling: Shift with Ctrl and Alt gives "SCA", no modifier gives "".
std::string Shift(TShiftState s) {
  return std::string(s.Contains(ssShift) ? "S" : "") + (s.Contains(ssCtrl) ? "C" : "") + (s.Contains(ssAlt) ? "A" : "");
}

// Each handler appends a line of text to seen, so comparing one vector checks which events
// arrived, in what order and with what values. The tests queue events first and collect the lines
// with Delivered.
class KeyEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.Initialize();
    app.CreateForm(form);
    handle = form->Handle();
    form->OnKeyDown = [this](TObject*, WORD& key, TShiftState s) { seen.push_back("down " + std::to_string(key) + Shift(s)); };
    form->OnKeyUp = [this](TObject*, WORD& key, TShiftState s) { seen.push_back("up " + std::to_string(key) + Shift(s)); };
    form->OnKeyPress = [this](TObject*, char32_t& c) { seen.push_back("press " + std::to_string(c)); };
    form->OnTextInput = [this](TObject*, const std::string& t) { seen.push_back("text " + t); };
    form->OnTextEditing = [this](TObject*, const std::string& t, int start, int length) {
      seen.push_back("editing " + t + " " + std::to_string(start) + " " + std::to_string(length));
    };
  }

  // Only queues the event; the form sees it when Delivered runs the loop. A window of 0 stands for
  // the form's own handle, and other values address the event elsewhere.
  void Key(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false,
           Uint32 window = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = window ? window : static_cast<Uint32>(handle);
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = static_cast<Uint32>(handle);
    // Copies at most one byte less than the array holds. The event was zeroed, so the last byte
    // stays the terminator even when the text is cut.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void Editing(const char* utf8, int start, int length) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    e.edit.windowID = static_cast<Uint32>(handle);
    std::strncpy(e.edit.text, utf8, sizeof e.edit.text - 1);
    e.edit.start = start;
    e.edit.length = length;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  // Clears seen before running the loop, so the result holds only what this call delivered and
  // nothing recorded while the form was being set up.
  std::vector<std::string> Delivered() {
    seen.clear();
    app.ProcessMessages();
    return seen;
  }

  TApplication app{nullptr};
  TForm* form = nullptr;
  HWND handle = NullHWND;
  std::vector<std::string> seen;
};

// Letters and digits have their ASCII codes, upper case for letters (A is 65, 7 is 55); the others
// are F1 112, keypad 4 100, Shift 16 and Left 37. No "press" line is expected for A or 7, because
// printing characters come with text events.
TEST_F(KeyEventsTest, KeysArriveWithTheirVirtualKeyCodesAndModifiers) {
  Key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT);
  Key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, true);
  Key(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a);
  Key(SDL_KEYDOWN, SDL_SCANCODE_F1, SDLK_F1, KMOD_LCTRL);
  Key(SDL_KEYDOWN, SDL_SCANCODE_KP_4, SDLK_KP_4);
  Key(SDL_KEYDOWN, SDL_SCANCODE_7, SDLK_7);
  Key(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT);
  // A key of a layout without Latin letters by its place.
  Key(SDL_KEYDOWN, SDL_SCANCODE_Q, 0x439);
  Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_SHIFT | KMOD_CTRL | KMOD_ALT);
  // Another window's keys are not this form's.
  Key(SDL_KEYDOWN, SDL_SCANCODE_B, SDLK_b, KMOD_NONE, false, static_cast<Uint32>(handle) + 1000);
  // Ten events were queued and nine lines are expected: the auto-repeat of A counts as a second
  // key down, and the B sent to the other window leaves no line.
  EXPECT_EQ(Delivered(), (std::vector<std::string>{"down 65S", "down 65S", "up 65", "down 112C", "down 100", "down 55",
                                                   "down 16S", "down 81", "down 37SCA"}));
}

TEST_F(KeyEventsTest, EnterBackspaceTabAndEscapeAreTypedAndAltMakesSystemKeys) {
  std::vector<UINT> messages;
  const WNDPROC old = GetWindowProc(handle);
  // The spy records each message and hands it to the former procedure, so the form's handlers
  // still run and one delivery can be checked both as messages and as events. It holds messages,
  // old and handle by reference, so it must be out of use before this test returns.
  const WNDPROC spy = MakeObjectInstance([&](TMessage& m) {
    messages.push_back(m.Msg);
    m.Result = CallWindowProcA(old, handle, m.Msg, m.WParam, m.LParam);
  });
  SetWindowProc(handle, spy);
  Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN);
  Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
  Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  // With Alt held, Return comes as WM_SYSKEYDOWN and WM_SYSKEYUP, and no WM_CHAR follows: "down
  // 13A" has no "press 13" after it.
  Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
  Key(SDL_KEYUP, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
  // F10 is a system key even without Alt, so its message is WM_SYSKEYDOWN while the line "down
  // 121" carries no A.
  Key(SDL_KEYDOWN, SDL_SCANCODE_F10, SDLK_F10);
  EXPECT_EQ(Delivered(), (std::vector<std::string>{"down 13", "press 13", "down 8", "press 8", "down 27", "press 27",
                                                   "down 13A", "up 13A", "down 121"}));
  EXPECT_EQ(messages, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYDOWN, WM_CHAR, WM_KEYDOWN, WM_CHAR, WM_SYSKEYDOWN,
                                         WM_SYSKEYUP, WM_SYSKEYDOWN}));
  // The old procedure goes back before the spy is freed; in the other order the window would still
  // point at a freed procedure.
  SetWindowProc(handle, old);
  FreeObjectInstance(spy);
}

TEST_F(KeyEventsTest, TextArrivesWholeInUtf8ThenCharacterByCharacterAndCompositionsAsTheyChange) {
  // One text event gives one "text" line, then a "press" for each code point and not for each
  // byte: C3 A9 is 233, E6 97 A5 is 26085, and the four emoji bytes are 128512, which needs more
  // than 16 bits.
  Text("a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80");  // a, e acute, a kanji, an emoji
  Editing("\xE3\x81\xAB\xE3\x81\xBB", 1, 0);
  // An empty composition is reported too. Its line has two spaces after "editing" because the text
  // between them is empty.
  Editing("", 0, 0);
  EXPECT_EQ(Delivered(), (std::vector<std::string>{"text a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80", "press 97",
                                                   "press 233", "press 26085", "press 128512",
                                                   "editing \xE3\x81\xAB\xE3\x81\xBB 1 0", "editing  0 0"}));
}

// A form whose description assigns the key events to its published methods.
class TKeyForm : public TForm {
 public:
  explicit TKeyForm(TComponent* AOwner) : TForm(AOwner) {}
  // The parameter Shift hides the function of that name, so the call needs the leading "::".
  void FormKeyDown(TObject*, WORD& Key, TShiftState Shift) { Seen += "down " + std::to_string(Key) + ::Shift(Shift) + ";"; }
  void FormKeyUp(TObject*, WORD& Key, TShiftState) { Seen += "up " + std::to_string(Key) + ";"; }
  void FormKeyPress(TObject*, char32_t& Key) { Seen += "press " + std::to_string(Key) + ";"; }
  void FormTextInput(TObject*, const std::string& Text) { Seen += "text " + Text + ";"; }
  void FormTextEditing(TObject*, const std::string& Text, int, int) { Seen += "editing " + Text + ";"; }
  std::string Seen;
};

// Initialising this constant registers the class before main runs, so the form's description is in
// place when a test calls CreateForm. The method names in the description must match the strings
// given to Method.
const bool registered = [] {
  RegisterComponentClass<TKeyForm>("TKeyForm", "TForm")
      .Description(R"(object KeyForm: TKeyForm
  OnKeyDown = FormKeyDown
  OnKeyUp = FormKeyUp
  OnKeyPress = FormKeyPress
  OnTextInput = FormTextInput
  OnTextEditing = FormTextEditing
end
)",
                   "keyform.dfm")
      .Method("FormKeyDown", &TKeyForm::FormKeyDown)
      .Method("FormKeyUp", &TKeyForm::FormKeyUp)
      .Method("FormKeyPress", &TKeyForm::FormKeyPress)
      .Method("FormTextInput", &TKeyForm::FormTextInput)
      .Method("FormTextEditing", &TKeyForm::FormTextEditing);
  return true;
}();

TEST(KeyEventsDescription, ADescriptionAssignsTheKeyEvents) {
  TApplication app{nullptr};
  app.Initialize();
  TKeyForm* form = nullptr;
  app.CreateForm(form);
  const HWND h = form->Handle();
  // These three messages go straight to the window and are handled before SendMessageA returns,
  // without SDL's queue. Shift is read from the KF_SHIFT bit beside the repeat count of 1, which
  // gives "down 80S".
  SendMessageA(h, WM_KEYDOWN, 'P', 1 | KF_SHIFT);
  SendMessageA(h, WM_KEYUP, 'P', 1 | KF_UP);
  SendMessageA(h, WM_CHAR, 'p', 1);
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = static_cast<Uint32>(h);
  std::strcpy(e.text.text, "q");
  // Only this event needs the loop. It yields both "text q" and "press 113", whereas the WM_CHAR
  // above gave a press alone.
  SDL_PushEvent(&e);
  app.ProcessMessages();
  EXPECT_EQ(form->Seen, "down 80S;up 80;press 112;text q;press 113;");
}

}  // namespace

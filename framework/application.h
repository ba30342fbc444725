/// \file
/// TApplication and the message loop.
///
/// \code
///   int main() {
///     Application.Initialize();
///     Application.CreateForm(Form1);   // TForm1* Form1; the first form made is the main form
///     Application.Run();
///   }
/// \endcode
///
/// Initialize starts SDL's video (the screen saver is left as the
/// system has it, SDL installs no signal handlers), installs SIGINT/SIGTERM handlers that ask
/// the loop to end, and arranges for the forms to be freed when the program ends (an atexit
/// handler, so unit state that destructors use must not be a function-local static made later
/// than Initialize). Run shows the main form and runs the loop until the main form is closed
/// (WM_CLOSE -> Close -> Terminate), Terminate is called, SDL reports a quit, or a signal came;
/// Terminate takes effect when the loop next runs. Forms stay alive after Run returns and are
/// freed at the end of the program (or by Halt). A loop ended by SIGINT or SIGTERM ends the
/// program in order (Halt) with exit code 128 + the signal's number (130, 143), as a shell
/// reports a program that signal ended, so a script sees that it did not finish by itself.
///
/// One pass of the loop (ProcessMessages): SDL's events are translated and sent (form.h), the
/// messages posted before the pass are dispatched, invalidated windows get WM_PAINT, then each
/// timer that is due gets one WM_TIMER. Run repeats passes and, when a pass
/// found nothing to do, sleeps in SDL_WaitEventTimeout until the next timer is due (at most
/// 10 ms). An exception escaping a message handler goes to HandleException and the loop goes on.
/// \ingroup framework
#pragma once

/// \addtogroup framework
/// @{

#include <exception>
#include <string>

#include "framework/component.h"
#include "framework/events.h"

class TForm;

/// The application: makes the forms and runs the message loop. Use the one object Application.
class TApplication : public TComponent {
 public:
  /// \param AOwner nullptr for the program's Application.
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  /// Starts SDL's video, the signal handlers and the end-of-program clean-up; call it first.
  /// \throws Exception "Cannot start the window system: ..." when SDL's video cannot start or,
  /// with no video driver named (SDL_VIDEODRIVER), no display answers.
  void Initialize();
  /// Makes a form of class T owned by the application: constructor, Reference := the form,
  /// then AfterConstruction (streaming, OnCreate). The first form made becomes MainForm. An
  /// error while streaming frees the form, sets Reference to nullptr and propagates.
  template <class T>
  void CreateForm(T*& Reference);

  /// Shows the main form and runs the message loop until the main form closes, Terminate is
  /// called, SDL reports a quit or SIGINT/SIGTERM arrives. After a signal it does not return:
  /// the program ends in order with exit code 128 + the signal's number.
  void Run();
  /// Asks the loop to end; it does at its next pass.
  void Terminate();
  /// Terminate was called (or the loop ended).
  bool Terminated() const { return FTerminated; }
  /// One pass of the message loop; returns the number of messages dispatched.
  int ProcessMessages();
  /// One pass, or, when it found nothing, a wait for the next event or due timer.
  void HandleMessage();

  /// The first form made by CreateForm; nullptr before.
  TForm* MainForm() const { return FMainForm; }
  /// The application's title (UTF-8).
  std::string Title;

  /// Called inside a catch block: records the exception's English text as the last error
  /// (VornGetError), then hands the exception to OnException when assigned, otherwise shows its
  /// message (ShowException).
  void HandleException(TObject* Sender);
  /// Shows E's message in an error message box (MessageDlg).
  void ShowException(const std::exception& E);
  /// Receives exceptions that escape message handlers, instead of ShowException.
  TEvent<TObject*, const std::exception&> OnException;

  /// For the framework: a form owned by the application is being freed.
  void FormDestroyed(TForm* Form);

 private:
  void CreateFormInstance(TForm* Instance, void (*assign)(void*, TForm*), void* reference);

  TForm* FMainForm = nullptr;
  bool FTerminated = false;
};

/// The program's application object.
extern TApplication Application;

/// Frees the forms of every application and shuts SDL down; runs at the end of the program
/// (registered by Initialize) and in Halt. Safe to call more than once.
void DoneApplication();

namespace vorn {
/// Makes SIGINT and SIGTERM ask the application to end in order, as closing the main form does.
/// TApplication::Initialize calls it first of all; a program that wants signals caught while its
/// libraries still start up calls it earlier, from its own `.preinit_array` entry (the game test
/// does). It touches only async-signal-safe state, so it may run before any static initialiser.
void CatchTerminationSignals();

/// The number of the termination signal (SIGINT, SIGTERM) caught last, 0 when none came. A
/// program with a loop of its own (ProcessMessages) ends with 128 + this number after one came.
int TerminationSignal();
}  // namespace vorn

template <class T>
void TApplication::CreateForm(T*& Reference) {
  vorn::detail::ConstructionGuard guard;
  T* instance = new T(this);
  guard.Done();
  CreateFormInstance(
      instance, [](void* ref, TForm* f) { *static_cast<T**>(ref) = static_cast<T*>(f); }, &Reference);
}

/// @}

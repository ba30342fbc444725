/*
 * Carries a program from start-up through its message loop to an orderly end. Initialize hooks
 * signals and process exit before video starts, forms are then created, and Run pumps messages
 * until FTerminated is set. A signal becomes a quit request that the pump turns into Terminate, so
 * clean-up runs outside the handler. The list of live applications lets the exit path destroy
 * their components before video shuts down.
 */
#include "framework/application.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "framework/dialogs.h"
#include "framework/form.h"
#include "framework/exceptions.h"
#include "framework/halt.h"
#include "framework/last_error.h"
#include "framework/window_system.h"

TApplication Application(nullptr);

namespace vorn::detail {
void NoteProgramEnding();  // halt.cpp
}

namespace {

// Live applications, for DoneApplication and Halt. Never destroyed.
std::vector<TApplication*>& Applications() {
  // Built on first use because the global Application registers itself during static
  // initialisation.
  static auto* list = new std::vector<TApplication*>;
  return *list;
}

// Written by the handler and read by Run once the loop has ended: the handler itself only sets
// flags, everything else waits for the orderly end.
volatile std::sig_atomic_t caughtSignal = 0;

extern "C" void OnTerminationSignal(int Signal) {
  // Stored before the quit is requested, so that Run finds the number once the loop ends.
  caughtSignal = Signal;
  vorn::ws::RequestQuit();
}

extern "C" void DoneApplicationAtExit() {
  vorn::detail::NoteProgramEnding();
  DoneApplication();
}

}  // namespace

void vorn::CatchTerminationSignals() {
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) { Applications().push_back(this); }

TApplication::~TApplication() {
  DestroyComponents();  // while the forms can still see their application
  auto& apps = Applications();
  apps.erase(std::remove(apps.begin(), apps.end(), this), apps.end());
}

void TApplication::Initialize() {
  static bool once = false;
  if (!once) {
    once = true;
    // First: starting the window system takes a while, and a SIGTERM meanwhile must still end
    // the program in order.
    vorn::CatchTerminationSignals();
    std::atexit(DoneApplicationAtExit);
  }
  vorn::ws::EnsureVideo();
}

void TApplication::CreateFormInstance(TForm* Instance, void (*assign)(void*, TForm*), void* reference) {
  // Assigned before AfterConstruction so that code run from there can already use the form's
  // variable; a failure sets it back to null and frees the form.
  assign(reference, Instance);
  if (!FMainForm) FMainForm = Instance;
  try {
    Instance->AfterConstruction();
  } catch (...) {
    assign(reference, nullptr);
    Instance->Free();
    throw;
  }
}

void TApplication::FormDestroyed(TForm* Form) {
  if (FMainForm == Form) FMainForm = nullptr;
}

void TApplication::Terminate() { FTerminated = true; }

int TApplication::ProcessMessages() {
  vorn::ws::SetDispatchExceptionHandler([this] { HandleException(this); });
  int n = vorn::ws::PumpOnce();
  if (vorn::ws::TakeQuitRequest()) Terminate();
  return n;
}

// Sleeps only when nothing was processed. A timer due in 4 ms gives a wait of 4, one due in 250 or
// a negative result gives 10, and 0 returns at once.
void TApplication::HandleMessage() {
  if (ProcessMessages() > 0 || FTerminated) return;
  int wait = vorn::ws::MillisecondsToNextTimer();
  if (wait < 0 || wait > 10) wait = 10;
  if (wait > 0) vorn::ws::WaitSdlEvent(wait);
}

void TApplication::Run() {
  if (FMainForm) FMainForm->Show();
  while (!FTerminated) HandleMessage();
  // Zero means no signal and a plain return; SIGTERM, 15, exits with 143.
  if (const int signal = vorn::TerminationSignal()) Halt(128 + signal);
}

int vorn::TerminationSignal() { return caughtSignal; }

// Must be called while an exception is being handled: the bare throw raises that one again to
// recover its type.
void TApplication::HandleException(TObject*) {
  try {
    throw;
  } catch (const std::exception& e) {
    VornSetError(EnglishMessage(e));
    if (OnException.Assigned())
      OnException(this, e);
    else
      ShowException(e);
  }
}

void TApplication::ShowException(const std::exception& E) { MessageDlg(E.what(), mtError, TMsgDlgButtons{mbOK}, 0); }

void DoneApplication() {
  static bool running = false;
  if (running) return;
  running = true;
  // A copy, so the loop stays valid if an application leaves the list meanwhile; the newest goes
  // first.
  auto apps = Applications();
  for (auto it = apps.rbegin(); it != apps.rend(); ++it) (*it)->DestroyComponents();
  vorn::ws::ShutdownVideo();
  running = false;
}

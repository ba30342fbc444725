// The orderly halt. What is destroyed, in this order:
//  1. a component whose constructor is still running (CreateComponent, CreateForm) is taken
//     out of its owner's list and left alone: its destructor must not run on a half-made object;
//  2. components whose freeing of their own components was under way when Halt came (Halt
//     from a destructor) go on freeing what they still own, innermost first;
//  3. every application's forms and their components, last created first (DoneApplication).
// Then the process exits with the code. A Halt during that destruction ends the process at
// once with its code.
#include "framework/halt.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "framework/application.h"
#include "framework/component.h"

namespace {

struct Construction {
  TComponent* object = nullptr;
  bool done = false;
};

// Plain arrays of fixed size keep this usable from static initialisation onwards.
constexpr int kMaxDepth = 64;
Construction constructions[kMaxDepth];
int constructionDepth = 0;
TComponent* destroying[kMaxDepth];
int destroyingDepth = 0;
bool halting = false;
bool programEnding = false;

// One line of a halt's reason ("vorn: halted: ..."), UTF-8.
void SayOnStandardError(std::string_view Prefix, std::string_view Text) {
  std::fprintf(stderr, "vorn: %.*s: %.*s\n", static_cast<int>(Prefix.size()), Prefix.data(),
               static_cast<int>(Text.size()), Text.data());
}

}  // namespace

namespace vorn::detail {

ConstructionGuard::ConstructionGuard() {
  if (constructionDepth < kMaxDepth) constructions[constructionDepth] = Construction{};
  constructionDepth++;
}

ConstructionGuard::~ConstructionGuard() { constructionDepth--; }

void ConstructionGuard::Done() {
  if (constructionDepth <= kMaxDepth) constructions[constructionDepth - 1].done = true;
}

void NoteConstructed(TComponent* component) {
  if (constructionDepth == 0 || constructionDepth > kMaxDepth) return;
  Construction& c = constructions[constructionDepth - 1];
  if (!c.object) c.object = component;  // the outermost object of this construction
}

void EnterDestroyComponents(TComponent* component) {
  if (destroyingDepth < kMaxDepth) destroying[destroyingDepth] = component;
  destroyingDepth++;
}

void LeaveDestroyComponents(TComponent*) { destroyingDepth--; }

void NoteProgramEnding() { programEnding = true; }

}  // namespace vorn::detail

void Halt(int ExitCode) {
  std::fflush(nullptr);
  if (halting) std::_Exit(ExitCode);
  halting = true;

  for (int i = std::min(constructionDepth, kMaxDepth) - 1; i >= 0; --i) {
    Construction& c = constructions[i];
    if (c.object && !c.done && c.object->Owner()) c.object->Owner()->RemoveComponent(c.object);
  }
  for (int i = std::min(destroyingDepth, kMaxDepth) - 1; i >= 0; --i) destroying[i]->DestroyComponents();
  DoneApplication();

  std::fflush(nullptr);
  // From the end-of-program handlers exit may not be called again.
  if (programEnding) std::_Exit(ExitCode);
  std::exit(ExitCode);
}

void HaltWithMessage(int ExitCode, std::string_view Message) {
  SayOnStandardError("halted", Message);
  Halt(ExitCode);
}

void HaltWithMessage(int ExitCode, std::string_view Japanese, std::string_view English) {
  SayOnStandardError("halted", English);
  SayOnStandardError("停止", Japanese);
  Halt(ExitCode);
}

/*
 * Ties components into a tree of owners, in which freeing a component also frees what it owns. The
 * constructor enters a new object in its owner's list and the destructor takes it out again.
 * Normal destruction empties the list in BeforeDestruction, while the derived parts of the object
 * still exist; the destructor repeats the step for a bare delete and normally finds the list
 * empty.
 */
#include "framework/component.h"

#include <algorithm>
#include <cctype>

namespace {

bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

namespace vorn::detail {
// halt.cpp: what an orderly halt must know about objects being made or freed.
void NoteConstructed(TComponent* component);
void EnterDestroyComponents(TComponent* component);
void LeaveDestroyComponents(TComponent* component);
}  // namespace vorn::detail

TComponent::TComponent(TComponent* AOwner) {
  vorn::detail::NoteConstructed(this);
  if (AOwner) AOwner->InsertComponent(this);
}

void TComponent::BeforeDestruction() {
  FComponentState.Include(csDestroying);
  DestroyComponents();
}

TComponent::~TComponent() {
  FComponentState.Include(csDestroying);
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::SetName(const std::string& NewName) { FName = NewName; }

TComponent* TComponent::FindComponent(const std::string& AName) const {
  if (AName.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (SameText(c->FName, AName)) return c;
  return nullptr;
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
  SetComponentStateFlag(csDesigning, Value);
  if (SetChildren)
    for (TComponent* c : FComponents) c->SetDesigning(Value, true);
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::DestroyComponents() {
  if (FComponents.empty()) return;
  vorn::detail::EnterDestroyComponents(this);
  while (!FComponents.empty()) {
    // The component leaves the list first but keeps its Owner while it is freed.
    TComponent* last = FComponents.back();
    // Popping first means that the child's destructor, which calls RemoveComponent on this owner,
    // no longer finds it in the list and only clears FOwner. With A, B and C owned, C goes first,
    // then B, then A.
    FComponents.pop_back();
    last->Free();
  }
  vorn::detail::LeaveDestroyComponents(this);
}

void TComponent::SetComponentStateFlag(TComponentStateFlag Flag, bool On) {
  if (On)
    FComponentState.Include(Flag);
  else
    FComponentState.Exclude(Flag);
}

void TComponent::InsertComponent(TComponent* AComponent) {
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
  // This only switches the flag on: a designing component put under an owner that is not designing
  // keeps its flag.
  if (IsDesigning()) AComponent->SetDesigning(true);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  auto it = std::find(FComponents.begin(), FComponents.end(), AComponent);
  if (it != FComponents.end()) FComponents.erase(it);
  AComponent->FOwner = nullptr;
}

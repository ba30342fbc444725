/*
 * Checks who frees a component and in what order, how the designing state spreads from an owner,
 * how names are looked up, and how events are assigned and copied. TProbe writes its life to the
 * shared journal, which lets a test compare a whole sequence at once. The journal outlives each
 * test, so a test that reads it clears it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/component.h"
#include "framework/events.h"

namespace {

std::vector<std::string> journal;

class TProbe : public TComponent {
 public:
  TProbe(TComponent* owner, std::string tag) : TComponent(owner), tag_(std::move(tag)) {
    // The owner's designing state is already visible here because the base constructor has
    // finished.
    journal.push_back(tag_ + (IsDesigning() ? " made designing" : " made"));
  }
  void BeforeDestruction() override {
    journal.push_back(tag_ + " before destruction, owner " + (Owner() ? Owner()->Name() : "none"));
    TComponent::BeforeDestruction();
  }
  ~TProbe() override { journal.push_back(tag_ + " destroyed"); }

 private:
  std::string tag_;
};

TEST(Component, FreesOwnedComponentsLastCreatedFirstWhileTheOwnerIsWhole) {
  journal.clear();
  auto* owner = new TProbe(nullptr, "owner");
  owner->SetName("Owner");
  new TProbe(owner, "a");
  auto* b = new TProbe(owner, "b");
  new TProbe(b, "b1");
  new TProbe(owner, "c");
  ASSERT_EQ(owner->ComponentCount(), 3);
  EXPECT_EQ(owner->Components(1), b);
  EXPECT_EQ(b->Owner(), owner);

  // Drops the "made" lines, leaving only what Free causes.
  journal.clear();
  owner->Free();
  // b has a tag but was never given a name, so b1's line ends right after "owner ".
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "owner before destruction, owner none",
                         "c before destruction, owner Owner", "c destroyed",
                         "b before destruction, owner Owner", "b1 before destruction, owner ",
                         "b1 destroyed", "b destroyed",
                         "a before destruction, owner Owner", "a destroyed",
                         "owner destroyed"}));
}

TEST(Component, FreeingOneComponentTakesItOutOfItsOwner) {
  TComponent owner(nullptr);
  auto* a = new TProbe(&owner, "a");
  auto* b = new TProbe(&owner, "b");
  a->Free();
  // b moves from index 1 to 0, so no gap stays behind.
  ASSERT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0), b);
}

TEST(Component, DesigningOwnerMakesDesigningComponentsFromTheirConstructorOn) {
  journal.clear();
  TComponent owner(nullptr);
  owner.SetDesigning(true);
  auto* child = new TProbe(&owner, "child");
  EXPECT_TRUE(child->ComponentState().Contains(csDesigning));
  EXPECT_EQ(journal.front(), "child made designing");
  // Clearing the state reaches children that already exist.
  owner.SetDesigning(false);
  EXPECT_FALSE(child->IsDesigning());
}

TEST(Component, FindComponentIgnoresAsciiCase) {
  TComponent owner(nullptr);
  auto* t = new TComponent(&owner);
  t->SetName("Timer1");
  EXPECT_EQ(owner.FindComponent("timer1"), t);
  EXPECT_EQ(owner.FindComponent("Timer2"), nullptr);
  EXPECT_EQ(owner.FindComponent(""), nullptr);
}

TEST(Event, AssignedTestCallAndCopy) {
  TNotifyEvent e;
  EXPECT_FALSE(e.Assigned());
  e(nullptr);  // an unassigned event does nothing
  TComponent sender(nullptr);
  TObject* seen = nullptr;
  e = [&seen](TObject* s) { seen = s; };
  ASSERT_TRUE(Assigned(e));
  TNotifyEvent saved = e;
  // Clearing e must leave the copy callable, since saved holds its own target.
  e = nullptr;
  EXPECT_FALSE(e.Assigned());
  saved(&sender);
  EXPECT_EQ(seen, &sender);
}

}  // namespace

// The orderly halt ends the process with the code given, after freeing what a normal end
// frees; destructors here write to stderr so that the death tests can see them run.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "framework/application.h"
#include "framework/class_registry.h"
#include "framework/form.h"
#include "framework/halt.h"
#include "framework/timer.h"

namespace {

class TNoisy : public TComponent {
 public:
  explicit TNoisy(TComponent* owner) : TComponent(owner) {
    if (constructionsUntilHalt > 0 && --constructionsUntilHalt == 0) Halt(0);
  }
  ~TNoisy() override {
    std::fprintf(stderr, "freed %s\n", Name().c_str());
    if (haltInDestructor) Halt(std::exchange(haltInDestructor, 0) - 1);
  }
  static inline int constructionsUntilHalt = 0;  // the n-th construction from now halts
  static inline int haltInDestructor = 0;  // n > 0: the next destructor calls Halt(n - 1)
};

class THaltForm : public TForm {
 public:
  using TForm::TForm;
  ~THaltForm() override { std::fprintf(stderr, "freed form\n"); }
  void FormCreate(TObject*) {
    if (haltInCreate) Halt(0);
  }
  void Tick(TObject*) { Halt(0); }
  static inline bool haltInCreate = false;
};

const bool registered = [] {
  RegisterComponentClass<TNoisy>("TNoisy", "TComponent");
  RegisterComponentClass<THaltForm>("THaltForm", "TForm")
      .Description(R"(object HaltForm: THaltForm
  OnCreate = FormCreate
  object A: TNoisy
  end
  object B: TNoisy
  end
  object T: TTimer
    Interval = 1
    OnTimer = Tick
  end
end
)",
                   "halt.dfm")
      .Method("FormCreate", &THaltForm::FormCreate)
      .Method("Tick", &THaltForm::Tick);
  return true;
}();

class HaltDeathTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(HaltDeathTest, FromOnCreateFreesTheFormAndItsComponentsLastFirst) {
  EXPECT_EXIT(
      {
        THaltForm::haltInCreate = true;
        THaltForm* form = nullptr;
        Application.Initialize();
        Application.CreateForm(form);
        std::fprintf(stderr, "Halt returned\n");
      },
      ::testing::ExitedWithCode(0), "^freed B\nfreed A\nfreed form\n$");
}

TEST_F(HaltDeathTest, FromAComponentConstructorLeavesTheHalfMadeOneAlone) {
  EXPECT_EXIT(
      {
        THaltForm* form = nullptr;
        TNoisy::constructionsUntilHalt = 2;  // A is made, B halts in its constructor
        Application.Initialize();
        Application.CreateForm(form);
      },
      ::testing::ExitedWithCode(0), "^freed A\nfreed form\n$");
}

TEST_F(HaltDeathTest, FromATimerTickInsideTheLoopEndsWithTheCodeGiven) {
  EXPECT_EXIT(
      {
        THaltForm* form = nullptr;
        Application.Initialize();
        Application.CreateForm(form);
        Application.Run();
        std::fprintf(stderr, "Run returned\n");
      },
      ::testing::ExitedWithCode(0), "^freed B\nfreed A\nfreed form\n$");
}

TEST_F(HaltDeathTest, ExitCodeIsTheOneGiven) {
  EXPECT_EXIT(Halt(7), ::testing::ExitedWithCode(7), "");
}

TEST_F(HaltDeathTest, FromADestructorDuringANormalFreeStillFreesTheRest) {
  EXPECT_EXIT(
      {
        TNoisy owner(nullptr);
        owner.SetName("owner");
        for (const char* n : {"x", "y", "z"}) CreateComponent<TNoisy>(&owner)->SetName(n);
        TNoisy::haltInDestructor = 1;  // z's destructor halts; y and x must still be freed
        owner.DestroyComponents();
      },
      ::testing::ExitedWithCode(0), "^freed z\nfreed y\nfreed x\n$");
}

TEST_F(HaltDeathTest, ASecondHaltWhileHaltingEndsAtOnceWithItsCode) {
  EXPECT_EXIT(
      {
        THaltForm* form = nullptr;
        Application.Initialize();
        Application.CreateForm(form);
        TNoisy::haltInDestructor = 4;  // the first destructor the halt runs calls Halt(3)
        Halt(0);
      },
      ::testing::ExitedWithCode(3), "^freed B\n$");
}

}  // namespace

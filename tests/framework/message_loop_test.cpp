/*
 * Checks that timer ticks run only from the message loop, how the loop treats late ticks and
 * handlers that throw, and what ends it. The fixture makes an application, a plain form and a
 * timer owned by that form. Tests set the timer's handler and then drive the loop by
 * ProcessMessages, by repeated HandleMessage calls in RunUntil, or by Run. Handlers report through
 * locals they capture by reference, so what they counted can be read once the loop call returns.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "framework/application.h"
#include "framework/exceptions.h"
#include "framework/form.h"
#include "framework/last_error.h"
#include "framework/timer.h"
#include "tests/support/allocation_counter.h"

namespace {

using namespace std::chrono_literals;

class LoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.Initialize();
    app.CreateForm(form);
    timer = CreateComponent<TTimer>(form);
  }
  // Passes of the loop until the condition holds or two seconds went by.
  template <class F>
  bool RunUntil(F done) {
    // The deadline keeps a timer that fails to tick from hanging the test. It is looked at only
    // between passes, so a slow handler can outlast it.
    auto end = std::chrono::steady_clock::now() + 2s;
    while (!done() && std::chrono::steady_clock::now() < end) app.HandleMessage();
    // Asks once more, so a condition met by the last pass counts even if the time ran out during
    // it.
    return done();
  }

  TApplication app{nullptr};
  TForm* form = nullptr;
  TTimer* timer = nullptr;
};

TEST_F(LoopTest, TimerDefaultsAndTicksOnlyThroughTheLoop) {
  EXPECT_EQ(timer->Interval(), 1000u);
  EXPECT_TRUE(timer->Enabled());
  int ticks = 0;
  TObject* sender = nullptr;
  timer->SetInterval(5);
  timer->SetOnTimer([&](TObject* s) {
    ticks++;
    sender = s;
  });
  // Thirty milliseconds cover several 5 ms intervals, yet the single ProcessMessages below
  // delivers one tick.
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(ticks, 0);  // due, but nothing runs outside the loop
  app.ProcessMessages();
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(sender, timer);
}

TEST_F(LoopTest, TicksThatFallDueDuringASlowHandlerCollapseIntoOne) {
  int ticks = 0;
  bool inside = false, overlapped = false;
  timer->SetInterval(50);
  timer->SetOnTimer([&](TObject*) {
    // Would become true if a second tick entered the handler while the first was still sleeping in
    // it.
    overlapped |= inside;
    inside = true;
    ticks++;
    if (ticks == 1) std::this_thread::sleep_for(300ms);  // six intervals
    inside = false;
  });
  ASSERT_TRUE(RunUntil([&] { return ticks == 1; }));
  app.ProcessMessages();
  EXPECT_EQ(ticks, 2);  // one pending tick, not six
  app.ProcessMessages();
  EXPECT_EQ(ticks, 2);  // the next one is an interval away
  EXPECT_FALSE(overlapped);
}

TEST_F(LoopTest, ATickAllocatesNothingAndEveryDueTimerTicks) {
  // A game's frame is a timer tick: the loop's own part of it takes no memory.
  int ticks = 0;
  timer->SetInterval(1);
  timer->SetOnTimer([&](TObject*) { ticks++; });
  // Two ticks pass before counting starts, so memory taken on first use is left out; the four
  // ticks after it must leave the count unchanged.
  ASSERT_TRUE(RunUntil([&] { return ticks == 2; }));
  const long before = AllocationCount();
  ASSERT_TRUE(RunUntil([&] { return ticks == 6; }));
  EXPECT_EQ(AllocationCount(), before);

  // More timers due at once than one pass takes: each still ticks once.
  timer->SetEnabled(false);
  constexpr int kTimers = 40;
  int counts[kTimers] = {};
  for (int& count : counts) {
    TTimer* t = CreateComponent<TTimer>(form);
    t->SetInterval(100);
    t->SetOnTimer([&count](TObject*) { count++; });
  }
  // 120 ms is more than one interval of 100 and less than two, so each timer is due for exactly
  // one tick.
  std::this_thread::sleep_for(120ms);
  app.ProcessMessages();
  for (int i = 0; i < kTimers; ++i) EXPECT_EQ(counts[i], 1) << "timer " << i;
}

TEST_F(LoopTest, DisabledOrZeroIntervalOrUnassignedTimerDoesNotTick) {
  int ticks = 0;
  timer->SetInterval(1);
  timer->SetEnabled(false);
  timer->SetOnTimer([&](TObject*) { ticks++; });
  std::this_thread::sleep_for(10ms);
  app.ProcessMessages();
  timer->SetEnabled(true);
  timer->SetInterval(0);
  std::this_thread::sleep_for(10ms);
  app.ProcessMessages();
  EXPECT_EQ(ticks, 0);
  // A tick here shows that the timer still works, so the zero above came from its being disabled
  // or having no interval.
  timer->SetInterval(1);
  ASSERT_TRUE(RunUntil([&] { return ticks > 0; }));
  timer->SetOnTimer(nullptr);
  int before = ticks;
  std::this_thread::sleep_for(10ms);
  app.ProcessMessages();
  EXPECT_EQ(ticks, before);
}

TEST_F(LoopTest, RunEndsWhenTerminateIsCalledAndTerminateWaitsForTheLoop) {
  int ticks = 0;
  timer->SetInterval(1);
  timer->SetOnTimer([&](TObject*) {
    // Terminate is called from inside a handler. Run must then return without a sixth tick.
    if (++ticks == 5) app.Terminate();
  });
  app.Run();
  EXPECT_EQ(ticks, 5);
  // SetUp never shows the form, so it is Run that made it visible.
  EXPECT_TRUE(form->Visible());
  EXPECT_TRUE(app.Terminated());
}

TEST_F(LoopTest, AnExceptionInAHandlerGoesToTheApplicationAndTheLoopGoesOn) {
  std::string caught;
  app.OnException = [&](TObject*, const std::exception& e) { caught = e.what(); };
  int ticks = 0;
  timer->SetInterval(1);
  timer->SetOnTimer([&](TObject*) {
    if (++ticks == 1) throw EReadError("bad tick");
  });
  ASSERT_TRUE(RunUntil([&] { return ticks >= 3; }));
  EXPECT_EQ(caught, "bad tick");
}

TEST_F(LoopTest, AnExceptionInAHandlerIsTheLastErrorInEnglish) {
  app.OnException = [](TObject*, const std::exception&) {};
  // Clears any earlier error, so the text read at the end can only come from this exception.
  VornClearError();
  timer->SetInterval(1);
  bool thrown = false;
  timer->SetOnTimer([&](TObject*) {
    if (!thrown) {
      thrown = true;
      // Of the two texts the exception carries, the second, English one is what VornGetError must
      // return.
      throw Exception("表示できません", "cannot show it");
    }
  });
  ASSERT_TRUE(RunUntil([&] { return thrown; }));
  EXPECT_STREQ(VornGetError(), "cannot show it");
}

TEST_F(LoopTest, AnExceptionInOnCreateIsShownAndTheFormIsCreatedAllTheSame) {
  class TFailingForm : public TForm {
   public:
    explicit TFailingForm(TComponent* owner) : TForm(owner) {
      // Assigned in the constructor, so the handler is already in place when CreateForm fires
      // OnCreate.
      OnCreate = [](TObject*) { throw EFOpenError("Cannot open file \"data/map01.mpd\""); };
    }
  };
  std::string caught;
  app.OnException = [&](TObject*, const std::exception& e) { caught = e.what(); };
  TFailingForm* failing = nullptr;
  app.CreateForm(failing);
  EXPECT_NE(failing, nullptr);
  EXPECT_EQ(caught, "Cannot open file \"data/map01.mpd\"");
}

// The loop ends as a close does, then the program ends with 128 + the signal's number, as a
// shell reports a program the signal ended.
TEST_F(LoopTest, ATerminationSignalEndsRunAndTheProgramWith128PlusItsNumber) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  timer->SetInterval(20);
  for (const int signal : {SIGTERM, SIGINT}) {
    timer->SetOnTimer([signal](TObject*) { std::raise(signal); });
    // SIGTERM is 15 and SIGINT is 2, so the codes are 143 and 130. The pattern "^$" demands an
    // empty stderr, which proves that Run never returned to print its line.
    EXPECT_EXIT(
        {
          app.Run();
          std::fprintf(stderr, "Run returned\n");
        },
        ::testing::ExitedWithCode(128 + signal), "^$");
  }
}

}  // namespace

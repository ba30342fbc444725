/*
 * Checks the debug log from the written bytes up to the error helpers built on it: numbering,
 * CP932 text, switches, the choice of folder, the sink, the last error and the halt. A message
 * passes the switches, gets the next number, is written to the file and then reaches the sink;
 * CheckResult first adds the failing code to its text and hands the code back. The log file,
 * switches, sink, last error and environment variables are shared by the whole process, so tests
 * set what they need and undo what the fixture does not.
 */
#include "surfaces/vorn_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "framework/exceptions.h"
#include "framework/last_error.h"
#include "tests/log_reader.h"

namespace {

// Each test writes its own file beside the test program, so parallel runs never share one.
class VornLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A new log object also starts its count at zero, so the first line of each test is number 1.
    vorn::LogFile = TDebugLogFile(std::string("vorn-") + info->name() + ".debug");
    // The defaults include HaltOnError, so a test that passes a failing code to CheckResult must
    // first call ApplyVornDebugOption without it, or the test program itself ends.
    vorn::Switches = TVornLogSwitches{};
  }
  void TearDown() override {
    // The path has to be asked for before LogFile is replaced, since the new object no longer
    // knows this test's file.
    std::remove(vorn::LogFile.Path().c_str());
    vorn::LogFile = TDebugLogFile("vorn.debug");
  }

  std::vector<std::string> Lines() const { return ReadLogLines(vorn::LogFile.Path()); }
};

TEST_F(VornLogTest, SwitchesStartWithHaltAndMessagesOn) {
  EXPECT_TRUE(vorn::Switches.HaltOnError);
  EXPECT_TRUE(vorn::Switches.DebugMessage);
  EXPECT_FALSE(vorn::Switches.DetailedLog);
}

TEST_F(VornLogTest, FirstLineOfARunEmptiesTheFileAndLaterLinesAppend) {
  {
    // The stale text is put there before the first DebugLog, because it is that first write, not
    // the construction of the log object, that empties the file.
    std::FILE* f = std::fopen(vorn::LogFile.Path().c_str(), "wb");
    std::fputs("left over from an earlier run\r\n", f);
    std::fclose(f);
  }
  DebugLog("one");
  DebugLog("two");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"debug#00001 ... one", "debug#00002 ... two"}));
}

TEST_F(VornLogTest, LinesAreCp932WithCrLfAndMessagesPassUnformatted) {
  // The second CP932 byte of both 表 (95 5C) and ソ (83 5C) is the ASCII backslash, and the percent
  // signs look like format directives. Code that treats the message as a format or escapes it byte
  // by byte would change this line.
  DebugLog("表示ソ%\\%d%s");
  EXPECT_EQ(ReadFileBytes(vorn::LogFile.Path()),
            "debug#00001 ... \x95\x5C\x8E\xA6\x83\x5C%\\%d%s\r\n");
}

TEST_F(VornLogTest, CharacterOutsideCp932OrMalformedByteBecomesQuestionMark) {
  DebugLog("a😀b");
  // Malformed bytes count one by one, as text drawing counts them.
  DebugLog("a\xC0\xAF" "b\xC3(c\xE3\x81");
  // The emoji is one character of four bytes and gives one mark. C0 AF gives two, C3 before '('
  // gives one and leaves the '(' intact, and the cut-off E3 81 gives two.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"debug#00001 ... a?b", "debug#00002 ... a??b?(c??"}));
}

TEST_F(VornLogTest, LineNumberGrowsPastFiveDigits) {
  DebugLog("first");
  // Sets the count just below the limit, so the next line gets 100000: five digits are a minimum
  // width, and the number is not cut.
  vorn::LogFile.FLogCounter = 99999;
  DebugLog("x");
  EXPECT_EQ(Lines().back(), "debug#100000 ... x");
}

TEST_F(VornLogTest, DetailedLineNeedsBothSwitches) {
  struct Case {
    bool debugMessage, detailed;
    bool written;
  };
  for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
    // Count and file are both reset, so that each case is judged by its own line alone.
    vorn::LogFile.FLogCounter = 0;
    std::remove(vorn::LogFile.Path().c_str());
    vorn::Switches.DebugMessage = c.debugMessage;
    vorn::Switches.DetailedLog = c.detailed;
    DetailedLog("detail");
    // A line that is held back must not use up a number either, so the count is checked along with
    // the file.
    EXPECT_EQ(vorn::LogFile.FLogCounter, c.written ? 1 : 0) << c.debugMessage << c.detailed;
    EXPECT_EQ(Lines().size(), c.written ? 1u : 0u) << c.debugMessage << c.detailed;
  }
}

TEST_F(VornLogTest, DebugOptionSetsEverySwitch) {
  // The set replaces all three switches: an option left out turns its switch off, even one that is
  // on by default.
  ApplyVornDebugOption({ddoDetailedLog});
  EXPECT_FALSE(vorn::Switches.HaltOnError);
  EXPECT_FALSE(vorn::Switches.DebugMessage);
  EXPECT_TRUE(vorn::Switches.DetailedLog);
  ApplyVornDebugOption({ddoHaltOnError, ddoDebugMessage});
  EXPECT_TRUE(vorn::Switches.HaltOnError);
  EXPECT_TRUE(vorn::Switches.DebugMessage);
  EXPECT_FALSE(vorn::Switches.DetailedLog);
}

TEST_F(VornLogTest, CheckResultOfZeroDoesNothingUnderEveryOptionSet) {
  // The values 0 to 7 cover the eight combinations of the three options. Half of them include the
  // halt, so taking 0 for a failure would end the test program.
  for (std::uint32_t bits = 0; bits < 8; ++bits) {
    ApplyVornDebugOption(TVornDebugOption::FromBits(bits));
    EXPECT_EQ(CheckResult(0, "never"), 0);
  }
  EXPECT_EQ(vorn::LogFile.FLogCounter, 0);
}

TEST_F(VornLogTest, FailureIsLoggedWithUnsignedUpperCaseCodeAndReturned) {
  ApplyVornDebugOption({ddoDebugMessage});
  DebugLog("a");
  DebugLog("b");
  // The code does not fit a signed 32-bit literal, so it is cast and becomes negative; the log
  // must still show it as unsigned.
  const std::int32_t surfaceLost = static_cast<std::int32_t>(0x887601C2u);
  EXPECT_EQ(CheckResult(surfaceLost, "サーフェスを作れませんでした"), surfaceLost);
  // A positive code is a failure too, as anything but 0 is. 0x1F is printed as 1F, without leading
  // zeros.
  EXPECT_EQ(CheckResult(0x1F, "small"), 0x1F);
  EXPECT_EQ(CheckResult(-1, "minus one"), -1);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2],
            "debug#00003 ... \x83\x54\x81\x5B\x83\x74\x83\x46\x83\x58\x82\xF0\x8D\xEC\x82\xEA\x82\xDC\x82\xB9"
            "\x82\xF1\x82\xC5\x82\xB5\x82\xBD(Error Code(887601C2))");
  EXPECT_EQ(lines[3], "debug#00004 ... small(Error Code(1F))");
  EXPECT_EQ(lines[4], "debug#00005 ... minus one(Error Code(FFFFFFFF))");
}

TEST_F(VornLogTest, FailureWithoutOptionsWritesNothing) {
  ApplyVornDebugOption({});
  EXPECT_EQ(CheckResult(5, "quiet"), 5);
  // The count stays at 0 as well, so a silent failure leaves no gap in the numbering.
  EXPECT_EQ(vorn::LogFile.FLogCounter, 0);
}

TEST_F(VornLogTest, FailureWithHaltEndsTheProgramWithTheHaltCode) {
  ApplyVornDebugOption({ddoHaltOnError});
  // The reason reaches standard error whether or not the log records it.
  EXPECT_EXIT(CheckResult(5, "halt quietly"), ::testing::ExitedWithCode(VornHaltExitCode),
              "vorn: halted: halt quietly\\(Error Code\\(5\\)\\)\n");
  EXPECT_TRUE(Lines().empty());

  ApplyVornDebugOption({ddoHaltOnError, ddoDebugMessage});
  EXPECT_EXIT(CheckResult(5, "halt loudly"), ::testing::ExitedWithCode(VornHaltExitCode), "vorn: halted: halt loudly");
  EXPECT_EQ(Lines(), std::vector<std::string>{"debug#00001 ... halt loudly(Error Code(5))"});
  // Both texts, English first; the log keeps the Japanese one.
  EXPECT_EXIT(CheckResult(5, "作れません", "cannot make"), ::testing::ExitedWithCode(VornHaltExitCode),
              "^vorn: halted: cannot make\\(Error Code\\(5\\)\\)\nvorn: 停止: 作れません\\(Error Code\\(5\\)\\)\n$");
}

// The executable's folder stands in for an unwritable one by naming a sub-folder it lacks.
class VornLogPlaceTest : public VornLogTest {
 protected:
  void SetUp() override {
    VornLogTest::SetUp();
    // mkdtemp writes the final name over the X characters, so this must be an array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/vorn-state-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    state_ = pattern;
    // An empty optional records that the variable was not set, which TearDown must tell apart from
    // one set to an empty text.
    if (const char* old = std::getenv("XDG_STATE_HOME")) oldState_ = old;
    setenv("XDG_STATE_HOME", state_.c_str(), 1);
  }
  void TearDown() override {
    vorn::LogFile = TDebugLogFile("vorn.debug");  // closes the file before it is removed
    std::filesystem::remove_all(state_);
    if (oldState_) setenv("XDG_STATE_HOME", oldState_->c_str(), 1); else unsetenv("XDG_STATE_HOME");
    VornLogTest::TearDown();
  }
  // The state folder is named after the running program, which is read from the link the system
  // keeps to the executable.
  static std::string Program() { return std::filesystem::read_symlink("/proc/self/exe").filename().string(); }
  std::string state_;
  std::optional<std::string> oldState_;
};

TEST_F(VornLogPlaceTest, StateFolderIsXdgStateHomeWhenAbsoluteElseUnderHome) {
  // HOME is copied into a string, since the pointer from getenv may not survive the setenv calls
  // below.
  const std::optional<std::string> home = std::getenv("HOME") ? std::optional<std::string>(std::getenv("HOME")) : std::nullopt;
  // A null pointer stands for a variable that is not set. "/s" and "/s/" must give the same folder
  // with a single slash, and with neither variable usable the result is empty.
  const struct {
    const char* xdg;
    const char* home;
    std::string expected;
  } cases[] = {
      {"/s", "/h", "/s/" + Program() + "/"},
      {"/s/", "/h", "/s/" + Program() + "/"},
      {"relative", "/h", "/h/.local/state/" + Program() + "/"},  // a relative one is not used
      {nullptr, "/h", "/h/.local/state/" + Program() + "/"},
      {nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    if (c.xdg) setenv("XDG_STATE_HOME", c.xdg, 1); else unsetenv("XDG_STATE_HOME");
    if (c.home) setenv("HOME", c.home, 1); else unsetenv("HOME");
    EXPECT_EQ(StateDirectory(), c.expected) << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
  }
  // TearDown restores XDG_STATE_HOME but not HOME, so HOME is put back here.
  if (home) setenv("HOME", home->c_str(), 1); else unsetenv("HOME");
}

TEST_F(VornLogPlaceTest, AnUnwritableFolderSendsTheLogToTheStateFolderAndNoPlaceAtAllGoesOnWithout) {
  ASSERT_EQ(StateDirectory(), state_ + "/" + Program() + "/");
  // The sub-folder is made under the state folder alone, so opening the log beside the executable
  // fails and the second place works.
  std::filesystem::create_directories(StateDirectory() + "sub");
  vorn::LogFile = TDebugLogFile("sub/vorn.debug");
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(vorn::LogFile.WriteLine("one"));
  EXPECT_TRUE(vorn::LogFile.WriteLine("two"));
  const std::string said = ::testing::internal::GetCapturedStderr();
  // Path follows the log to the place where it was really opened, so it is compared after the
  // first write.
  EXPECT_EQ(vorn::LogFile.Path(), StateDirectory() + "sub/vorn.debug");
  // Searching backwards from position 0 can match just at the start, so this tests for a prefix.
  EXPECT_EQ(said.rfind("vorn: the debug log sub/vorn.debug is written to " + vorn::LogFile.Path() + " (", 0), 0u) << said;
  EXPECT_NE(said.find(ExecutableDirectory() + "sub/vorn.debug: No such file or directory"), std::string::npos) << said;
  EXPECT_EQ(Lines(), (std::vector<std::string>{"debug#00001 ... one", "debug#00002 ... two"}));

  // Nowhere to write: said once, the program goes on, lines are still counted for the sink.
  vorn::LogFile = TDebugLogFile("nowhere/vorn.debug");
  // Halt is left out, so the failing CheckResult below returns instead of ending the program.
  ApplyVornDebugOption({ddoDebugMessage});
  ::testing::internal::CaptureStderr();
  DebugLog("lost");
  EXPECT_EQ(CheckResult(1, "lost too"), 1);
  const std::string once = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(once.rfind("vorn: cannot write the debug log nowhere/vorn.debug (", 0), 0u) << once;
  EXPECT_NE(once.find("; the program goes on without it\n"), std::string::npos) << once;
  // The first line break is also the last character: two lost lines give one notice.
  EXPECT_EQ(once.find('\n'), once.size() - 1) << once;
  EXPECT_EQ(vorn::LogFile.FLogCounter, 2);
}

TEST_F(VornLogTest, ASecondInstanceWritesASecondFileAndLeavesTheFirstAlone) {
  DebugLog("first instance");
  // A second open of the same log stands in for a second program: the lock is per open file.
  TDebugLogFile second(std::string("vorn-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".debug");
  ::testing::internal::CaptureStderr();
  // The first log holds its file open, so this one cannot have it and moves to a name with "-2"
  // before the extension.
  EXPECT_TRUE(second.WriteLine("second instance"));
  const std::string said = ::testing::internal::GetCapturedStderr();
  const std::string secondPath = ExecutableDirectory() + "vorn-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-2.debug";
  EXPECT_EQ(second.Path(), secondPath);
  EXPECT_NE(said.find("is written to " + secondPath + " (" + vorn::LogFile.Path() + ": in use by another instance)"),
            std::string::npos)
      << said;
  // The first log must go on in its own file with its own count, untouched by the second.
  DebugLog("first again");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"debug#00001 ... first instance", "debug#00002 ... first again"}));
  EXPECT_EQ(ReadLogLines(secondPath), std::vector<std::string>{"debug#00001 ... second instance"});
  // The fixture removes just the file of vorn::LogFile, so the second one is removed here.
  std::remove(secondPath.c_str());
}

TEST_F(VornLogTest, LogDeletedDuringTheRunIsMadeAgainAndNumberingGoesOn) {
  DebugLog("first");
  std::remove(vorn::LogFile.Path().c_str());
  DebugLog("second");
  // The new file starts with number 2: making the file again does not restart the count.
  EXPECT_EQ(Lines(), std::vector<std::string>{"debug#00002 ... second"});
}

TEST_F(VornLogTest, SinkGetsEachWrittenLineInUtf8AndCanBeRemoved) {
  struct Seen {
    std::string log;
    std::int32_t number;
    std::string message;
  };
  std::vector<Seen> seen;
  // Setting a sink returns the one it replaces; the check below finds that none was set.
  const TDebugLogSink previous = SetDebugLogSink([&](std::string_view log, std::int32_t number, std::string_view message) {
    // The sink runs once the line is on disk, so it may read the file back.
    EXPECT_EQ(Lines().size(), std::size_t(number));
    seen.push_back({std::string(log), number, std::string(message)});
  });
  EXPECT_FALSE(previous);
  ApplyVornDebugOption({ddoDebugMessage});
  DebugLog("表示");
  DetailedLog("not written, so not seen");
  EXPECT_EQ(CheckResult(7, "failed"), 7);
  // The sink refers to the local `seen`, so it must be removed before this test returns.
  SetDebugLogSink({});
  DebugLog("after removal");

  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].log, std::string("vorn-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".debug");
  EXPECT_EQ(seen[0].number, 1);
  EXPECT_EQ(seen[0].message, "表示");
  EXPECT_EQ(seen[1].number, 2);
  EXPECT_EQ(seen[1].message, "failed(Error Code(7))");
}

TEST(VornLogFile, LivesBesideTheExecutable) {
  EXPECT_EQ(TDebugLogFile("vorn.debug").Path(), ExecutableDirectory() + "vorn.debug");
  // This test has no fixture and relies on the default log name that the other fixtures restore in
  // TearDown.
  EXPECT_EQ(vorn::LogFile.Path(), ExecutableDirectory() + "vorn.debug");
  EXPECT_EQ(ExecutableDirectory().back(), '/');
}

// The English text is what a program sees without a log; the log keeps the Japanese line.
TEST_F(VornLogTest, BilingualFailureRecordsEnglishWhateverTheSwitchesAndLogsJapanese) {
  for (const bool messages : {false, true}) {
    SCOPED_TRACE(messages);
    std::remove(vorn::LogFile.Path().c_str());
    vorn::LogFile.FLogCounter = 0;
    ApplyVornDebugOption(messages ? TVornDebugOption{ddoDebugMessage} : TVornDebugOption{});
    // The last error outlives a test and a pass of this loop, so it is cleared before checking
    // that a result of 0 leaves it empty.
    VornClearError();
    // Log text in ASCII stands in for the Japanese: the file is CP932.
    EXPECT_EQ(CheckResult(0, "ja", "failed"), 0);
    EXPECT_STREQ(VornGetError(), "");
    EXPECT_EQ(CheckResult(static_cast<std::int32_t>(0x80070057), "ja", "failed"), static_cast<std::int32_t>(0x80070057));
    EXPECT_STREQ(VornGetError(), "failed(Error Code(80070057))");
    // DebugLog with two texts records the English one as it stands, with no code added, even when
    // the log is switched off.
    DebugLog("ja2", "cannot read \"a.bmp\"");
    EXPECT_STREQ(VornGetError(), "cannot read \"a.bmp\"");
    if (messages) {
      EXPECT_EQ(Lines(), (std::vector<std::string>{"debug#00001 ... ja(Error Code(80070057))", "debug#00002 ... ja2"}));
    } else {
      EXPECT_TRUE(Lines().empty());
    }
  }
}

TEST_F(VornLogTest, FailedLoadSaysItsEnglishLineOnStandardErrorUnlessTurnedOff) {
  ApplyVornDebugOption({});
  ::testing::internal::CaptureStderr();
  LoadFailed("見つかりません", "cannot find \"x.bmp\"");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "vorn: cannot find \"x.bmp\"\n");
  VornSetLoadErrorOutput(false);
  ::testing::internal::CaptureStderr();
  LoadFailed("見つかりません", "cannot find \"y.bmp\"");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  // The setting holds for the whole process, so it is turned on again for the tests that follow.
  VornSetLoadErrorOutput(true);
  // Turning the output off silences standard error alone; the last error is still recorded.
  EXPECT_STREQ(VornGetError(), "cannot find \"y.bmp\"");
}

}  // namespace

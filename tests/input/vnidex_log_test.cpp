/*
 * Tests how the input unit reports a failure, through InputCheckResult for result codes and
 * InputDebugLog for plain messages. Both follow the unit's global switches, which
 * ApplyVNIDDebugOption sets: a message may be written to the log, raised as EVNID or end the
 * program. A result of 0 counts as success and is handed back silently. The last error is recorded
 * whatever the switches say, in English where a second text is given, while log and exception keep
 * the first text.
 */
#include "input/vnidex_log.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "framework/last_error.h"
#include "surfaces/vorn_log.h"
#include "tests/log_reader.h"

namespace {

// Switches and log files are globals of the two units, so each test starts from cleared switches
// and fresh log objects, whose numbering begins anew. File names carry the test's name to keep
// tests from reading each other's lines.
class VnidexLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    vorn::vnidex::LogFile = TDebugLogFile("vnid-" + name + ".debug");
    vorn::LogFile = TDebugLogFile("vorn-" + name + ".debug");
    vorn::vnidex::Switches = TVNIDLogSwitches{};
    vorn::Switches = TVornLogSwitches{};
  }
  void TearDown() override {
    std::remove(vorn::vnidex::LogFile.Path().c_str());
    std::remove(vorn::LogFile.Path().c_str());
  }
  std::vector<std::string> Lines() const { return ReadLogLines(vorn::vnidex::LogFile.Path()); }
};

TEST_F(VnidexLogTest, SwitchesStartAllOff) {
  EXPECT_FALSE(vorn::vnidex::Switches.HaltOnError);
  EXPECT_FALSE(vorn::vnidex::Switches.DebugMessage);
  EXPECT_FALSE(vorn::vnidex::Switches.ExceptOnError);
  EXPECT_EQ(InputCheckResult(7, "ignored"), 7);
  EXPECT_EQ(vorn::vnidex::LogFile.FLogCounter, 0);
}

TEST_F(VnidexLogTest, FailureIsLoggedAndReturnedWhenOnlyMessagesAreOn) {
  ApplyVNIDDebugOption({dioDebugMessage});
  EXPECT_EQ(InputCheckResult(0, "fine"), 0);
  // The percent sign must come through as it is, so the text may not be used as a format string.
  // The code is printed in hexadecimal, and the success before it took no number.
  EXPECT_EQ(InputCheckResult(static_cast<std::int32_t>(0x80070005u), "100%"), static_cast<std::int32_t>(0x80070005u));
  EXPECT_EQ(Lines(), std::vector<std::string>{"debug#00001 ... 100%(Error Code(80070005))"});
}

TEST_F(VnidexLogTest, ExceptOnErrorRaisesEvnidWithTheText) {
  struct Case {
    TVNIDDebugOption option;
    size_t linesWritten;
  };
  // The third case has halting on as well, and the exception still takes precedence.
  for (const Case c : {Case{{dioExceptOnError}, 0}, Case{{dioExceptOnError, dioDebugMessage}, 1},
                       Case{{dioHaltOnError, dioExceptOnError}, 0}}) {
    ApplyVNIDDebugOption(c.option);
    // Counter and file start over for each case, so the number of lines is that of one case.
    vorn::vnidex::LogFile.FLogCounter = 0;
    std::remove(vorn::vnidex::LogFile.Path().c_str());
    try {
      InputCheckResult(3, "デバイス");
      ADD_FAILURE() << "no EVNID for option bits " << c.option.Bits();
    } catch (const EVNID& e) {
      EXPECT_EQ(e.Message(), "デバイス(Error Code(3))");
    }
    EXPECT_EQ(Lines().size(), c.linesWritten) << "option bits " << c.option.Bits();
  }
}

TEST_F(VnidexLogTest, BilingualFailureRecordsEnglishAndKeepsJapaneseInLogAndException) {
  ApplyVNIDDebugOption({dioDebugMessage, dioExceptOnError});
  VornClearError();
  try {
    InputCheckResult(3, "デバイス", "device");
    ADD_FAILURE() << "no EVNID";
  } catch (const EVNID& e) {
    EXPECT_EQ(e.Message(), "デバイス(Error Code(3))");
    EXPECT_EQ(e.English(), "device(Error Code(3))");
  }
  EXPECT_STREQ(VornGetError(), "device(Error Code(3))");
  EXPECT_EQ(Lines(), std::vector<std::string>{"debug#00001 ... \x83\x66\x83\x6F\x83\x43\x83\x58(Error Code(3))"});  // CP932
  // With all switches off nothing is logged or raised, yet the last error is still set.
  ApplyVNIDDebugOption({});
  InputDebugLog("読めません", "cannot read");
  EXPECT_STREQ(VornGetError(), "cannot read");
}

// Raising does not depend on logging; the counter stays at 0 because no line was numbered.
TEST_F(VnidexLogTest, InputDebugLogRaisesEvenWhenNothingIsWritten) {
  ApplyVNIDDebugOption({dioExceptOnError});
  EXPECT_THROW(InputDebugLog("plain"), EVNID);
  EXPECT_EQ(vorn::vnidex::LogFile.FLogCounter, 0);
}

TEST_F(VnidexLogTest, FailureWithHaltEndsTheProgramWithTheHaltCodeSayingWhyInBothLanguages) {
  ApplyVNIDDebugOption({dioHaltOnError, dioDebugMessage});
  EXPECT_EXIT(InputCheckResult(9, "bye"), ::testing::ExitedWithCode(VornHaltExitCode), "vorn: halted: bye\\(Error Code\\(9\\)\\)");
  // Written by the child process before it ended, and read here from the shared file.
  EXPECT_EQ(Lines(), std::vector<std::string>{"debug#00001 ... bye(Error Code(9))"});
  // The anchors pin the whole error output: the English line first, then the Japanese one, and
  // nothing else.
  EXPECT_EXIT(InputCheckResult(9, "デバイス", "device"), ::testing::ExitedWithCode(VornHaltExitCode),
              "^vorn: halted: device\\(Error Code\\(9\\)\\)\nvorn: 停止: デバイス\\(Error Code\\(9\\)\\)\n$");
}

// The calls alternate between the units, so a shared counter would give the second display line
// number 3.
TEST_F(VnidexLogTest, UnitsKeepSeparateFilesAndNumbering) {
  ApplyVNIDDebugOption({dioDebugMessage});
  DebugLog("display one");
  InputDebugLog("input one");
  DebugLog("display two");
  EXPECT_EQ(ReadLogLines(vorn::LogFile.Path()),
            (std::vector<std::string>{"debug#00001 ... display one", "debug#00002 ... display two"}));
  EXPECT_EQ(Lines(), std::vector<std::string>{"debug#00001 ... input one"});
  // A bare file name is placed beside the executable, not in the current directory.
  EXPECT_EQ(TDebugLogFile("vnid.debug").Path(), ExecutableDirectory() + "vnid.debug");
}

}  // namespace

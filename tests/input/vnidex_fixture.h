// A form carrying input components over the scripted device layer, with the input log in a
// file of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "framework/detail/cp932.h"
#include "framework/form.h"
#include "input/device_layer.h"
#include "input/devices/scripted/detail/scripted_input.h"
#include "input/vnidex.h"
#include "tests/log_reader.h"

class VnidexFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '_';
    vorn::vnidex::LogFile = TDebugLogFile("vnid-" + name + ".debug");
    vorn::vnidex::Switches = TVNIDLogSwitches{};
    std::remove(vorn::vnidex::LogFile.Path().c_str());
    previous_ = SetDirectInputFactory(script.Factory());
    form = CreateComponent<TForm>(nullptr);
  }
  void TearDown() override {
    form->Free();
    SetDirectInputFactory(previous_);
    std::remove(vorn::vnidex::LogFile.Path().c_str());
  }

  // An input component on the form, initialised unless asked not to be.
  TVNIDEX* MakeInput(bool initialize = true) {
    auto* input = CreateComponent<TVNIDEX>(form);
    if (initialize) input->Initialize();
    return input;
  }
  // Exactly these keys are held.
  void Hold(std::initializer_list<std::uint8_t> keys) {
    script.Keys.fill(0);
    for (std::uint8_t k : keys) script.Keys[k] = 0x80;
  }
  // The log's lines as the file holds them (CP932), and the line expected for a message.
  std::vector<std::string> LogLines() const { return ReadLogLines(vorn::vnidex::LogFile.Path()); }
  static std::string LogLine(int number, const std::string& utf8) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "debug#%.5d ... ", number);
    return prefix + vorn::detail::Utf8ToCp932(utf8);
  }

  vorn::devices::TScriptedInput script;
  TForm* form = nullptr;

 private:
  TDirectInputFactory previous_;
};

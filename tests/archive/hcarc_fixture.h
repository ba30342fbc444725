// Runs the hcarc tool as users do, in a temporary folder of its own, and reads back what it
// printed and wrote.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/archive/archive_bytes.h"

namespace vorn::test {

inline bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct HcarcOutcome {
  int status;
  std::string output;  // standard output, and standard error after it unless kept apart
  std::string errors;  // standard error when kept apart
};

class HcarcTool : public testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/hcarc-test-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // `args` as a shell would split them, run in the test's folder.
  HcarcOutcome Hcarc(const std::string& args, bool separateErrors = false) const {
    const std::filesystem::path errors = dir_.parent_path() / (dir_.filename().string() + ".stderr");
    const std::string redirect = separateErrors ? " 2>'" + errors.string() + "'" : " 2>&1";
    const std::string command = "cd '" + dir_.string() + "' && '" HCARC_PATH "' " + args + redirect;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "popen failed", ""};
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int status = pclose(pipe);
    HcarcOutcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, output, ""};
    if (separateErrors) {
      const Bytes text = ReadAt(errors);
      outcome.errors.assign(text.begin(), text.end());
      std::filesystem::remove(errors);
    }
    return outcome;
  }
  void Write(const std::filesystem::path& name, const Bytes& bytes) const {
    std::filesystem::create_directories((dir_ / name).parent_path());
    std::ofstream out(dir_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  Bytes Read(const std::filesystem::path& name) const { return ReadAt(dir_ / name); }
  bool Exists(const std::filesystem::path& name) const {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(dir_ / name, error));
  }

  std::filesystem::path dir_;

 private:
  static Bytes ReadAt(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

}  // namespace vorn::test

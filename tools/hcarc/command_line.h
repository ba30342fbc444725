// hcarc's command line: a command, its operands and options, which may come anywhere ("--"
// ends them), and the help text that describes every one.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A command line hcarc cannot run; the message says what is wrong with it.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct HcarcCommandLine {
  std::string Command;                // pack, list, extract, verify; empty with --help or --version
  std::vector<std::string> Operands;  // in their order
  bool Stored = false;
  bool Force = false;
  bool Help = false;
  bool Version = false;
  std::optional<std::string> Folder;  // -C
};

// Raises UsageError for an unknown option or command, an option the command does not take, or
// -C without its folder. The operands' number is the command's to check.
HcarcCommandLine ParseCommandLine(const std::vector<std::string>& Args);

extern const char* const kHcarcUsage;  // the usage lines
extern const char* const kHcarcHelp;   // the usage lines and what every command and option does

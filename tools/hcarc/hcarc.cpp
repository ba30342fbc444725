// hcarc: makes and inspects archives.
//
//   hcarc pack [--stored] OUT.hca FILE...      byte-pair packed unless --stored; entries are
//                                             named after the files (without their folders)
//   hcarc list ARCHIVE                         size, packed size, data offset and name per entry
//   hcarc extract ARCHIVE [NAME...] [-C DIR]   all entries, or the named ones, into DIR
//   hcarc verify ARCHIVE                       every entry reads back at its size
//
// Names are UTF-8 on the command line and CP932 in the archive. An error is one line on
// standard error and exit status 1; a wrong command line prints the usage and exits with 2.
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <fstream>
#include <string>
#include <vector>

#include "archive/cp932_name.h"
#include "archive/hcarc.h"
#include "tools/hcarc/archive_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: hcarc pack [--stored] OUT.hca FILE...\n"
    "       hcarc list ARCHIVE\n"
    "       hcarc extract ARCHIVE [NAME...] [-C DIR]\n"
    "       hcarc verify ARCHIVE\n";

struct UsageError {};

// A failure of the command, reported as one line.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::error_code error;
  if (fs::exists(path, error) && !fs::is_regular_file(path, error)) throw Failure("'" + path + "' is not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure("cannot open '" + path + "'");
  std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw Failure("cannot read '" + path + "'");
  return data;
}

void WriteFile(const fs::path& path, const void* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), std::streamsize(size));
  out.close();
  if (!out) throw Failure("cannot write '" + path.string() + "'");
}

int Pack(const std::vector<std::string>& args) {
  std::size_t at = 0;
  const bool stored = at < args.size() && args[at] == "--stored";
  if (stored) ++at;
  if (args.size() - at < 2) throw UsageError{};
  const std::string out = args[at++];

  std::vector<THCAInput> inputs;
  for (; at < args.size(); ++at) {
    const std::string name = fs::path(args[at]).filename().string();
    std::optional<std::string> cp932 = Utf8ToCp932Exact(name);
    if (!cp932) throw Failure("the name '" + name + "' cannot be written in CP932");
    inputs.push_back({std::move(*cp932), ReadFile(args[at])});
  }
  const THCABuilt built = BuildArchive(inputs, !stored);
  WriteFile(out, built.Bytes.data(), built.Bytes.size());
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const THCAWritten& e = built.Entries[i];
    const std::string name = *Cp932ToUtf8Exact(inputs[i].Name);
    if (stored)
      std::printf("%s: %u bytes, stored\n", name.c_str(), e.Size);
    else
      std::printf("%s: %u bytes, packed %u bytes (%.1f%%)\n", name.c_str(), e.Size, e.PackedSize,
                  e.Size ? 100.0 * e.PackedSize / e.Size : 100.0);
  }
  return 0;
}

int List(const std::vector<std::string>& args) {
  if (args.size() != 1) throw UsageError{};
  TFileStream archive(args[0], fmOpenRead);
  const THCADirectory directory = ReadArchiveDirectory(archive);
  std::printf("%s archive, %zu entries\n", directory.Packed ? "packed" : "stored", directory.Entries.size());
  std::printf("%10s %10s %10s  %s\n", "size", "packed", "offset", "name");
  for (const THCAEntry& e : directory.Entries) {
    const std::string packed = directory.Packed ? std::to_string(e.PackedSize) : "-";
    std::printf("%10u %10s %10u  %s\n", e.Size, packed.c_str(), e.DataOffset, DisplayName(e).c_str());
  }
  return 0;
}

// An entry's name as a file name inside the target folder; never a path that leads out of it.
fs::path PlainFileName(const THCAEntry& entry) {
  const std::optional<std::string> name = Cp932ToUtf8Exact(entry.Name);
  if (!name || name->empty() || *name == "." || *name == ".." || name->find_first_of("/\\") != std::string::npos)
    throw Failure("refusing to extract entry '" + DisplayName(entry) + "': its name is not a plain file name");
  return *name;
}

int Extract(const std::vector<std::string>& args) {
  std::vector<std::string> names;
  fs::path dir = ".";
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] != "-C") {
      names.push_back(args[i]);
    } else if (++i < args.size()) {
      dir = args[i];
    } else {
      throw UsageError{};
    }
  }
  if (args.empty()) throw UsageError{};
  TFileStream archive(args[0], fmOpenRead);
  const THCADirectory directory = ReadArchiveDirectory(archive);
  std::vector<const THCAEntry*> chosen;
  for (const std::string& name : names) {
    const THCAEntry* e = FindArchiveEntry(directory, name);
    if (!e) throw Failure("no entry named '" + name + "'");
    chosen.push_back(e);
  }
  if (names.empty())
    for (const THCAEntry& e : directory.Entries) chosen.push_back(&e);

  fs::create_directories(dir);
  for (const THCAEntry* e : chosen) {
    const fs::path file = dir / PlainFileName(*e);
    if (e->DataOffset == 0) throw Failure("entry '" + DisplayName(*e) + "' has no data (its offset is 0)");
    const std::unique_ptr<TMemoryStream> data = ReadArchiveEntryData(archive, directory, *e, vorn::hca::kMaxEntrySize);
    WriteFile(file, data->Memory(), std::size_t(data->Size()));
    std::printf("%s\n", file.string().c_str());
  }
  return 0;
}

int Verify(const std::vector<std::string>& args) {
  if (args.size() != 1) throw UsageError{};
  TFileStream archive(args[0], fmOpenRead);
  const THCADirectory directory = ReadArchiveDirectory(archive);
  std::size_t failed = 0;
  for (const THCAEntry& e : directory.Entries) {
    std::string problem;
    try {
      if (e.DataOffset == 0) problem = "no data (its offset is 0)";
      else ReadArchiveEntryData(archive, directory, e, vorn::hca::kMaxEntrySize);
    } catch (const EHCAError& error) {
      problem = error.what();
    }
    if (problem.empty()) {
      std::printf("ok      %s (%u bytes)\n", DisplayName(e).c_str(), e.Size);
    } else {
      ++failed;
      std::printf("FAILED  %s: %s\n", DisplayName(e).c_str(), problem.c_str());
    }
  }
  if (failed > 0) throw Failure(std::to_string(failed) + " of " + std::to_string(directory.Entries.size()) + " entries failed");
  std::printf("%zu entries ok\n", directory.Entries.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + std::min(argc, 2), argv + argc);
  const std::string command = argc > 1 ? argv[1] : "";
  try {
    if (command == "pack") return Pack(args);
    if (command == "list") return List(args);
    if (command == "extract") return Extract(args);
    if (command == "verify") return Verify(args);
    throw UsageError{};
  } catch (const UsageError&) {
    std::fputs(kUsage, stderr);
    return 2;
  } catch (const std::exception& e) {
    std::fflush(stdout);  // what the command printed comes before the error line
    std::fprintf(stderr, "hcarc: %s\n", e.what());
    return 1;
  }
}

// hcarc: makes and inspects archives (pack, list, extract, verify; `hcarc --help` describes
// each). A command that fails says why in one line on standard error and exits with 1; a
// command line that cannot run exits with 2.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "archive/detail/cp932_name.h"
#include "archive/hcarc.h"
#include "framework/exceptions.h"
#include "tools/hcarc/archive_writer.h"
#include "tools/hcarc/command_line.h"
#include "tools/hcarc/tool_files.h"
#include "vorn/version.h"

namespace {

namespace fs = std::filesystem;

// The archive is never written over one of its inputs, and over an existing file only when
// that is an archive already or the user said --force.
void CheckOutput(const fs::path& out, const std::vector<InputFile>& inputs, bool force) {
  // Tested before force is looked at, so --force cannot get past it. The inputs include files
  // found in folders: packing ui into ui/out.hca works once, and the next run is refused because
  // the old archive is now among the inputs.
  for (const InputFile& input : inputs)
    if (SameFile(out, input.Path))
      throw Failure("refusing to write the archive over its input '" + input.Path.string() + "'");
  // The error code keeps a missing file from raising an exception. A path whose status cannot be
  // read also counts as not existing here, and the write later reports what is wrong.
  std::error_code error;
  const fs::file_status status = fs::status(out, error);
  if (!fs::exists(status)) return;
  if (fs::is_directory(status)) throw Failure("'" + out.string() + "' is a folder");
  if (!force && !IsArchiveFile(out))
    throw Failure("'" + out.string() + "' exists and is not an archive; not writing over it (--force would)");
}

int Pack(const HcarcCommandLine& line) {
  // A wrong number of operands is a UsageError, which main turns into exit status 2 and the usage
  // lines; a Failure gives status 1.
  if (line.Operands.size() < 2) throw UsageError("pack needs an archive and at least one file or folder");
  const fs::path out = line.Operands[0];
  const std::vector<InputFile> files = GatherInputs(std::span(line.Operands).subspan(1));
  // Needs the gathered list for the input check, and runs before any file is read whole, so a
  // refused output costs little.
  CheckOutput(out, files, line.Force);

  std::vector<THCAInput> inputs;
  for (const InputFile& file : files) {
    // The directory holds CP932 names, so a name without an exact form there stops the whole pack.
    // Nothing has been written at this point.
    std::optional<std::string> cp932 = vorn::hca::Utf8ToCp932Exact(file.Name);
    if (!cp932) throw Failure("the name '" + file.Name + "' cannot be written in CP932");
    inputs.push_back({std::move(*cp932), ReadWholeFile(file.Path)});
  }
  // The stored form is built even when packing is tried: it is both the size to beat and the
  // result to fall back on. Inputs and both archives are in memory together.
  THCABuilt built = BuildArchive(inputs, false);
  bool packed = false;
  if (!line.Stored) {
    // One flag packs every entry or none: packing is kept only when the whole archive shrinks.
    THCABuilt tried = BuildArchive(inputs, true);
    // Equal sizes stay stored: 5000 packed bytes against 5000 stored ones gain nothing.
    packed = tried.Bytes.size() < built.Bytes.size();
    if (packed)
      built = std::move(tried);
    else
      std::printf("packing would not make the archive smaller (%zu bytes, stored %zu): writing it stored\n",
                  tried.Bytes.size(), built.Bytes.size());
  }
  // The entry lines are printed only after this returns, so they never report an archive that
  // failed to be written.
  WriteReplacing(out, built.Bytes);
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Pairs files and entries by index, which relies on BuildArchive keeping the order of its
    // inputs.
    const THCAWritten& e = built.Entries[i];
    // An entry of 1200 bytes packed into 300 shows 25.0%. An empty one shows 100.0%, which avoids
    // dividing zero by zero.
    if (packed)
      std::printf("%s: %u bytes, packed %u bytes (%.1f%%)\n", files[i].Name.c_str(), e.Size, e.PackedSize,
                  e.Size ? 100.0 * e.PackedSize / e.Size : 100.0);
    else
      std::printf("%s: %u bytes, stored\n", files[i].Name.c_str(), e.Size);
  }
  return 0;
}

int List(const HcarcCommandLine& line) {
  if (line.Operands.size() != 1) throw UsageError("list needs one archive");
  TFileStream archive(line.Operands[0], fmOpenRead);
  const THCADirectory directory = ReadArchiveDirectory(archive);
  std::printf("%s archive, %zu entries\n", directory.Packed ? "packed" : "stored", directory.Entries.size());
  std::printf("%10s %10s %10s  %s\n", "size", "packed", "offset", "name");
  for (const THCAEntry& e : directory.Entries) {
    const std::string packed = directory.Packed ? std::to_string(e.PackedSize) : "-";
    std::printf("%10u %10s %10u  %s\n", e.Size, packed.c_str(), e.DataOffset, DisplayName(e).c_str());
  }
  return 0;
}

// Where an entry goes inside the target folder; never a path that leads out of it.
fs::path ExtractPath(const THCAEntry& entry) {
  // Converted before the name is split into folders, because the second byte of a CP932 character
  // can be 0x5C, the code of '\'. Splitting the raw bytes could cut such a character in two; in
  // UTF-8 that byte is always a real backslash.
  const std::optional<std::string> name = vorn::hca::Cp932ToUtf8Exact(entry.Name);
  if (!name) throw Failure("refusing to extract entry '" + DisplayName(entry) + "': its name is not valid CP932");
  return EntryPath(*name);
}

int Extract(const HcarcCommandLine& line) {
  if (line.Operands.empty()) throw UsageError("extract needs an archive");
  const fs::path archiveName = line.Operands[0];
  const fs::path folder = line.Folder.value_or(".");
  TFileStream archive(archiveName, fmOpenRead);
  const THCADirectory directory = ReadArchiveDirectory(archive);
  std::vector<const THCAEntry*> chosen;
  // Operand 0 is the archive, so the names start at 1. An unknown name ends the command before any
  // output.
  for (std::size_t i = 1; i < line.Operands.size(); ++i) {
    std::string backslashed = line.Operands[i];  // "ui/a.bmp" asks for the entry ui\a.bmp too
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    // The name as typed is tried first, so an entry that really has '/' in its name is found
    // before the backslash form is.
    const THCAEntry* e = FindArchiveEntry(directory, line.Operands[i]);
    if (!e) e = FindArchiveEntry(directory, backslashed);
    if (!e) throw Failure("no entry named '" + line.Operands[i] + "'");
    chosen.push_back(e);
  }
  // Empty only when no names were given, since an unknown name has already raised. The pointers
  // refer into directory.Entries, so directory must stay alive and unchanged until the last write.
  if (chosen.empty())
    for (const THCAEntry& e : directory.Entries) chosen.push_back(&e);

  // Every entry is checked before anything is written, so a refused one leaves no part behind.
  // A later entry of a name already taken is never reached by a lookup either: it is skipped.
  std::vector<std::pair<const THCAEntry*, fs::path>> planned;  // with the path inside the folder
  std::set<fs::path> taken;
  for (const THCAEntry* e : chosen) {
    const fs::path relative = ExtractPath(*e);
    // With false no folder is made, which keeps this first pass free of changes on disk.
    const fs::path file = PathInside(folder, relative, false);
    if (e->DataOffset == 0) throw Failure("entry '" + DisplayName(*e) + "' has no data (its offset is 0)");
    // The archive is still open and is read during the second pass, so this holds even with
    // --force.
    if (SameFile(file, archiveName)) throw Failure("refusing to extract over the archive itself: '" + file.string() + "'");
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is missing still counts as
    // an existing file and is not replaced without --force.
    if (!line.Force && fs::exists(fs::symlink_status(file, error)))
      throw Failure("'" + file.string() + "' exists; not replacing it (--force would)");
    if (taken.insert(file).second) planned.emplace_back(e, relative);
    else std::printf("skipping a second entry named '%s'\n", DisplayName(*e).c_str());
  }
  for (const auto& [entry, relative] : planned) {
    // Makes the missing folders and looks for links again, since the disk may have changed after
    // the first pass.
    const fs::path file = PathInside(folder, relative, true);
    // Entries are read and unpacked one at a time, and the buffer is released at the end of each
    // round, so memory holds one entry's output rather than the whole archive's.
    const std::unique_ptr<TMemoryStream> data = ReadArchiveEntryData(archive, directory, *entry, vorn::hca::kMaxEntrySize);
    WriteReplacing(file, std::span(static_cast<const std::uint8_t*>(data->Memory()), std::size_t(data->Size())));
    std::printf("%s\n", file.string().c_str());
  }
  return 0;
}

int Verify(const HcarcCommandLine& line) {
  if (line.Operands.size() != 1) throw UsageError("verify needs one archive");
  TFileStream archive(line.Operands[0], fmOpenRead);
  // Outside the try below: a broken header or directory ends the command at once, as there are no
  // entries to go through.
  const THCADirectory directory = ReadArchiveDirectory(archive);
  const char* const checked = directory.Packed ? "inside the file, unpacks to its size" : "inside the file";
  std::size_t failed = 0;
  for (const THCAEntry& e : directory.Entries) {
    std::string problem;
    // An EHCAError is noted against its entry and the loop goes on, so one run reports every such
    // entry. Other exceptions end the command.
    try {
      if (e.DataOffset == 0) problem = "no data (its offset is 0)";
      else ReadArchiveEntryData(archive, directory, e, vorn::hca::kMaxEntrySize);
    } catch (const EHCAError& error) {
      problem = EnglishMessage(error);
    }
    if (problem.empty()) {
      std::printf("ok      %s (%u bytes, %s)\n", DisplayName(e).c_str(), e.Size, checked);
    } else {
      ++failed;
      std::printf("FAILED  %s: %s\n", DisplayName(e).c_str(), problem.c_str());
    }
  }
  // Thrown after all lines are printed, so that a script sees exit status 1 while the user still
  // gets the full list, ending for example in "2 of 5 entries failed".
  if (failed > 0) throw Failure(std::to_string(failed) + " of " + std::to_string(directory.Entries.size()) + " entries failed");
  std::printf("%zu entries ok. Checked: the header, the directory, that each entry's data lies inside the file%s.\n",
              directory.Entries.size(), directory.Packed ? " and unpacks to exactly its size" : "");
  std::fputs(directory.Packed ? "Not checked: the format has no checksum, so changed bytes that still unpack to the "
                                 "right size are not found.\n"
                               : "Not checked: the stored bytes themselves; the format has no checksum for them.\n",
             stdout);
  return 0;
}

int Run(const HcarcCommandLine& line) {
  // Help wins when --version is given too. Both come before the dispatch because the command may
  // be empty then.
  if (line.Help) {
    std::fputs(kHcarcHelp, stdout);
    return 0;
  }
  if (line.Version) {
    std::printf("hcarc (vorn) %s\n", VORN_VERSION_STRING);
    return 0;
  }
  if (line.Command == "pack") return Pack(line);
  if (line.Command == "list") return List(line);
  if (line.Command == "extract") return Extract(line);
  // Needs no test of its own, because ParseCommandLine lets only the four known commands through.
  return Verify(line);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // Skips the program name. With argc 0 the minimum is 0, which gives an empty range instead of
    // one that begins past its end.
    return Run(ParseCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc)));
  } catch (const UsageError& e) {
    std::fprintf(stderr, "hcarc: %s\n%sTry 'hcarc --help' for what each command and option does.\n", e.what(),
                 kHcarcUsage);
    return 2;
  } catch (const std::exception& e) {
    std::fflush(stdout);  // what the command printed comes before the error line
    std::fprintf(stderr, "hcarc: %s\n", EnglishMessage(e).c_str());
    return 1;
  }
}

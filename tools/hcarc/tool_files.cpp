/*
 * Finds the files to pack and puts finished output on disk. Folder operands are walked and sorted
 * into InputFile records that pair a path with an entry name. For extraction, EntryPath first
 * turns an entry name into a relative path, and PathInside then walks its folders from the target
 * folder down. WriteReplacing places the bytes through a temporary file and a rename. Errors are
 * raised as Failure.
 */
#include "tools/hcarc/tool_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "archive/hca_directory.h"

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string Reason(std::error_code error) { return error ? ": " + error.message() : ""; }

// A name inside a folder operand: its parts joined with '\', as archive names separate folders.
std::string EntryNameOf(const fs::path& relative) {
  std::string name;
  for (const fs::path& part : relative) name += (name.empty() ? "" : "\\") + part.string();
  return name;
}

void GatherFolder(const fs::path& folder, std::vector<InputFile>& inputs) {
  std::vector<InputFile> found;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    // The iterator does not descend into linked folders, so such a link is refused rather than
    // left out silently. A link to a regular file is accepted, because is_regular_file follows it.
    const bool link = it->is_symlink(error);
    if (it->is_directory(error)) {
      if (link) throw Failure(Quoted(it->path()) + " is a link to a folder; give that folder itself");
      continue;
    }
    if (!it->is_regular_file(error)) throw Failure(Quoted(it->path()) + " is not a file");
    found.push_back({it->path(), EntryNameOf(it->path().lexically_relative(folder))});
  }
  if (error) throw Failure("cannot read the folder " + Quoted(folder) + Reason(error));
  // Directory order is unspecified; sorting gives the same archive order on each run. Only this
  // folder's files are sorted, so operands keep their order.
  std::sort(found.begin(), found.end(), [](const InputFile& a, const InputFile& b) { return a.Name < b.Name; });
  inputs.insert(inputs.end(), found.begin(), found.end());
}

}  // namespace

std::vector<InputFile> GatherInputs(std::span<const std::string> Operands) {
  std::vector<InputFile> inputs;
  for (const std::string& operand : Operands) {
    std::error_code error;
    const fs::file_status status = fs::status(operand, error);
    if (!fs::exists(status)) throw Failure("cannot open " + Quoted(operand) + Reason(error));
    if (fs::is_directory(status)) GatherFolder(operand, inputs);
    else if (fs::is_regular_file(status)) inputs.push_back({operand, fs::path(operand).filename().string()});
    else throw Failure(Quoted(operand) + " is not a file");
  }
  return inputs;
}

std::vector<std::uint8_t> ReadWholeFile(const fs::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  if (!in) throw Failure("cannot open " + Quoted(Path) + ": " + std::strerror(errno));
  std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw Failure("cannot read " + Quoted(Path));
  return data;
}

bool SameFile(const fs::path& A, const fs::path& B) {
  std::error_code error;
  // An error gives false, so an output that does not exist yet differs from every input.
  return fs::equivalent(A, B, error);
}

bool IsArchiveFile(const fs::path& Path) {
  THCAHeader header{};
  std::ifstream in(Path, std::ios::binary);
  // A file shorter than the header fails the read and is no archive, as is one that cannot be
  // opened.
  return in.read(reinterpret_cast<char*>(header.data()), std::streamsize(header.size())) && IsArchiveHeader(header);
}

void WriteReplacing(const fs::path& Path, std::span<const std::uint8_t> Data) {
  // The temporary file must share the target's folder, because rename cannot cross file systems. A
  // bare "out.hca" has an empty parent, hence ".".
  const fs::path folder = Path.parent_path().empty() ? fs::path(".") : Path.parent_path();
  std::string temp = (folder / ("." + Path.filename().string() + ".XXXXXX")).string();
  // mkstemp writes the chosen name over the six X's in temp, which the later unlink and rename
  // use.
  int fd = mkstemp(temp.data());
  const auto fail = [&] {
    // Saved first, because close and unlink may change errno.
    const int saved = errno;
    if (fd >= 0) {
      close(fd);
      unlink(temp.c_str());
    }
    throw Failure("cannot write " + Quoted(Path) + ": " + std::strerror(saved));
  };
  if (fd < 0) fail();
  struct stat old {};
  mode_t mode = 0;
  if (stat(Path.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives
    // 0644; without this a new file would keep mkstemp's 0600.
    mode = umask(0);
    umask(mode);
    mode = 0666 & ~mode;
  }
  // write may take only part of the data, so the loop goes on from what was accepted.
  for (std::size_t at = 0; at < Data.size();) {
    const ssize_t n = write(fd, Data.data() + at, Data.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail();
    at += std::size_t(n);
  }
  // Mode and data are settled before the rename, so Path never names an unfinished file.
  if (fchmod(fd, mode) != 0 || fsync(fd) != 0 || std::rename(temp.c_str(), Path.c_str()) != 0) fail();
  close(fd);
}

fs::path EntryPath(const std::string& Name) {
  const auto refuse = [&] { throw Failure("refusing to extract entry '" + Name + "': its name leads out of the folder"); };
  const bool driveLetter = Name.size() >= 2 && Name[1] == ':' && std::isalpha(static_cast<unsigned char>(Name[0]));
  if (Name.empty() || Name[0] == '/' || Name[0] == '\\' || driveLetter) refuse();
  fs::path path;
  // The <= lets a trailing separator yield one last empty part, so "ui\" is refused; "ui\a.bmp"
  // gives ui, then a.bmp.
  for (std::size_t at = 0; at <= Name.size();) {
    const std::size_t end = std::min(Name.find_first_of("/\\", at), Name.size());
    const std::string part = Name.substr(at, end - at);
    if (part.empty() || part == "." || part == "..") refuse();
    path /= part;
    at = end + 1;
  }
  return path;
}

fs::path PathInside(const fs::path& Root, const fs::path& Relative, bool Make) {
  std::error_code error;
  // create_directories also returns false for a folder that already exists, so the error code
  // decides.
  if (Make && (fs::create_directories(Root, error), error))
    throw Failure("cannot make the folder " + Quoted(Root) + Reason(error));
  fs::path at = Root;
  for (const fs::path& part : Relative.parent_path()) {
    at /= part;
    // Does not follow links, which is what lets the next line see them. Root itself is not tested
    // and may be a link.
    const fs::file_status status = fs::symlink_status(at, error);
    if (fs::is_symlink(status)) throw Failure(Quoted(at) + " is a symbolic link; refusing to extract through it");
    if (!fs::exists(status)) {
      if (!Make) break;  // nothing below a missing folder can be a link yet
      if (!fs::create_directory(at, error) && error) throw Failure("cannot make the folder " + Quoted(at) + Reason(error));
    } else if (!fs::is_directory(status)) {
      throw Failure(Quoted(at) + " is not a folder");
    }
  }
  return at / Relative.filename();
}

// Files as hcarc reads and writes them: the inputs gathered from files and folders, outputs
// that are written in full before they replace anything, and entry names turned into paths
// that cannot lead out of the folder they are extracted into.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// A failure of the command, reported as one line.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct InputFile {
  std::filesystem::path Path;
  std::string Name;  // the entry's name, UTF-8: the file's name, or its path inside a folder operand
};

// Each operand that is a file, and every file in and below each operand that is a folder (in
// the order of their names, named by their path inside it with '\' between folder names).
// Raises Failure for an operand that does not exist and for anything that is not a file.
std::vector<InputFile> GatherInputs(std::span<const std::string> Operands);

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& Path);

// The same file, whatever the names (links, "./", another spelling of the folder).
bool SameFile(const std::filesystem::path& A, const std::filesystem::path& B);

// True when the file starts with an archive's header.
bool IsArchiveFile(const std::filesystem::path& Path);

// Writes a new file beside Path and renames it over Path: the old file (or whatever a link of
// that name points to) stays whole until the new one is complete, and a failure leaves nothing
// behind. An existing file keeps its permissions.
void WriteReplacing(const std::filesystem::path& Path, std::span<const std::uint8_t> Data);

// An entry's name (UTF-8) as a relative path: its parts split at '/' and '\'. Raises Failure
// for a name that is empty, absolute, starts with a drive letter, or has an empty, "." or ".."
// part.
std::filesystem::path EntryPath(const std::string& Name);

// Root / Relative, refusing a path that passes through a symbolic link below Root or through a
// file; with Make, the folders it needs are made.
std::filesystem::path PathInside(const std::filesystem::path& Root, const std::filesystem::path& Relative, bool Make);

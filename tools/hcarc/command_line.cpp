/*
 * Turns the argument list into one HcarcCommandLine in a single pass, then checks what only the
 * whole line can tell. The pass sorts words into command, operands and options, and remembers the
 * options that depend on a command, because the command may come after them. Help and version then
 * return early; otherwise the command must be known and the remembered options must suit it.
 * Errors leave as UsageError.
 */
#include "tools/hcarc/command_line.h"

// A macro rather than a string variable, because the help text below joins these lines to its own
// as adjacent literals, which works only with literals.
#define HCARC_USAGE                                                   \
  "usage: hcarc pack [--stored] [--force] ARCHIVE FILE|FOLDER...\n"   \
  "       hcarc list ARCHIVE\n"                                       \
  "       hcarc extract [--force] [-C FOLDER] ARCHIVE [NAME...]\n"    \
  "       hcarc verify ARCHIVE\n"                                     \
  "       hcarc --help | --version\n"

const char* const kHcarcUsage = HCARC_USAGE;

const char* const kHcarcHelp = HCARC_USAGE
    "\n"
    "Makes and inspects picture archives, which a surface reads with LoadFromArchive.\n"
    "\n"
    "commands:\n"
    "  pack     Writes ARCHIVE with each FILE, named after its file name, and the files of\n"
    "           each FOLDER and its subfolders, named by their path inside FOLDER with '\\'\n"
    "           between folder names (ui\\button.bmp). The data is byte-pair packed when that\n"
    "           makes the archive smaller, and stored as is otherwise. ARCHIVE is never\n"
    "           written over one of the inputs, nor over an existing file that is not an\n"
    "           archive (see --force); it is written in full before it replaces the old one.\n"
    "  list     Shows each entry's size, packed size, data offset and name.\n"
    "  extract  Writes every entry, or the NAMEd ones (compared without case), into FOLDER,\n"
    "           making the subfolders that names with '\\' or '/' ask for. A name that would\n"
    "           lead out of FOLDER (\"..\", an absolute name, a drive letter) is refused, and\n"
    "           an existing file is not replaced (see --force).\n"
    "  verify   Checks the archive's structure: its header and directory, that every entry's\n"
    "           data lies inside the file and, in a packed archive, that it unpacks to exactly\n"
    "           the size the directory gives. The format has no checksum: changed bytes that\n"
    "           keep this structure, such as any change to stored data, are not found.\n"
    "\n"
    "options (anywhere on the command line; \"--\" makes the rest operands):\n"
    "  --stored     pack: store the data as is, without trying to pack it.\n"
    "  --force      pack: write ARCHIVE over an existing file that is not an archive (never\n"
    "               over an input); extract: replace existing files (never the archive).\n"
    "  -C FOLDER    extract: the folder to write into, made when missing (default: the\n"
    "               current folder).\n"
    "  -h, --help   Prints this text.\n"
    "  --version    Prints hcarc's version.\n"
    "\n"
    "Names are UTF-8 on the command line and CP932 in the archive. Exit status: 0 when the\n"
    "command did all it was asked, 1 when it failed (one line on standard error), 2 for a\n"
    "command line it cannot run.\n";

namespace {

// The commands each option applies to.
bool Takes(const std::string& command, const std::string& option) {
  if (option == "--stored") return command == "pack";
  if (option == "--force") return command == "pack" || command == "extract";
  // Only -C gets this far, because the parser records just --stored, --force and -C. An option
  // recorded there without a line here would count as one for extract.
  return command == "extract";  // -C
}

}  // namespace

HcarcCommandLine ParseCommandLine(const std::vector<std::string>& Args) {
  HcarcCommandLine line;
  std::vector<std::string> given;  // the options that depend on the command, for the check below
  bool operandsOnly = false;
  for (std::size_t i = 0; i < Args.size(); ++i) {
    const std::string& arg = Args[i];
    // A lone "-" is not an option. After "--" the first word can still be the command: "-- pack
    // a.hca -x" gives pack with the operands a.hca and -x.
    if (operandsOnly || arg.size() < 2 || arg[0] != '-') {
      (line.Command.empty() ? line.Command : line.Operands.emplace_back()) = arg;
    } else if (arg == "--") {
      operandsOnly = true;
    } else if (arg == "-h" || arg == "--help") {
      line.Help = true;
    } else if (arg == "--version") {
      line.Version = true;
    } else if (arg == "--stored" || arg == "--force") {
      (arg == "--stored" ? line.Stored : line.Force) = true;
      given.push_back(arg);
    } else if (arg == "-C") {
      // Takes the next word whatever it looks like, so "-C --force" names a folder called --force.
      // A repeated -C keeps the last folder.
      if (++i == Args.size()) throw UsageError("-C needs a folder");
      line.Folder = Args[i];
      given.push_back(arg);
    } else {
      throw UsageError("unknown option '" + arg + "'");
    }
  }
  // Comes before the command checks so that --help works alone or beside an unknown command. An
  // unknown option has already raised its error in the loop.
  if (line.Help || line.Version) return line;
  if (line.Command.empty()) throw UsageError("no command given");
  // Run treats whatever is not pack, list or extract as verify, so a command added here needs its
  // own branch there.
  if (line.Command != "pack" && line.Command != "list" && line.Command != "extract" && line.Command != "verify")
    throw UsageError("unknown command '" + line.Command + "'");
  // Waits until the command is known, so "--stored pack" passes and "--stored list" is refused.
  for (const std::string& option : given)
    if (!Takes(line.Command, option)) throw UsageError(option + " does not apply to " + line.Command);
  return line;
}

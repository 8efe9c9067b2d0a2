// SPDX-License-Identifier: GPL-2.0-or-later
// The command line. Help, version and wrong usage are answered before the
// window system is touched, so they work with no display at all; without a
// display the program says so in one line instead of starting.
#include "shell/command_line.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "dialogs/product_info.h"
#include "pm/desktop.h"
#include "shell/seed_folder.h"
#include "shell/settings.h"
#include "shell/startup.h"

namespace fs = std::filesystem;

namespace {

constexpr int ExitWrongUsage = 2;
// The exit code when no display can be reached or the folder cannot be prepared or entered;
// arguments that cannot be parsed end with 2 instead.
constexpr int ExitCannotStart = 1;

constexpr const char* Usage = "Usage: quillday [--dir DIR | --reading-folder] [--help] [--version]\n";

constexpr const char* Help =
    "Shows one reading a day from each package (*.QDP) in the folder it runs in;\n"
    "its settings (QUILLDAY.INI), the text copy (QUILLDAY.TXT) and the picture\n"
    "references (*.DLL) are kept in the same folder.\n"
    "\n"
    "  --dir DIR          run in DIR instead of the current folder\n"
    "  --reading-folder   run in your reading folder,\n"
    "                     ${XDG_DATA_HOME:-~/.local/share}/quillday\n"
    "  --help             show this help and end\n"
    "  --version          show the version and end\n"
    "\n"
    "A folder chosen by --dir or --reading-folder that is missing or empty is\n"
    "created and filled with the sample packages first; a folder that holds\n"
    "anything is left as it is.\n";

// The value of `--name VALUE` or `--name=VALUE` at args[i]; moves i past it.
bool TakeValue(const std::vector<std::string>& args, size_t& i, const std::string& name, std::string& value) {
  const std::string& arg = args[i];
  // The joined form may carry an empty value: "--dir=/a" gives "/a", while "--dir=" gives "" and
  // still returns true, so the caller has to check for it.
  if (arg.starts_with(name + "=")) {
    value = arg.substr(name.size() + 1);
    return true;
  }
  // Also false when the name is the last argument; i then stays put, and ParseCommandLine reports
  // the missing folder through its own test for "--dir".
  if (arg != name || i + 1 >= args.size()) return false;
  // The next argument is taken whatever it looks like, so "--dir --help" names a folder called
  // "--help".
  value = args[++i];
  return true;
}

StartRequest OnlyAction(StartAction action, std::string error = std::string()) {
  StartRequest request;
  request.action = action;
  request.error = std::move(error);
  return request;
}

StartRequest WrongUsage(std::string error) { return OnlyAction(StartAction::WrongUsage, std::move(error)); }

int PrintError(const std::string& text) {
  std::fprintf(stderr, "quillday: %s\n", text.c_str());
  return ExitCannotStart;
}

// Enters the folder the request names, preparing it first. Returns an
// empty string or what went wrong.
std::string EnterFolder(const StartRequest& request) {
  std::string folder = request.folder;
  if (request.readingFolder) {
    folder = ReadingFolder();
    if (folder.empty()) {
      return "no reading folder: neither XDG_DATA_HOME nor HOME is an absolute path, and the system names no "
             "home folder";
    }
  }
  // Neither option was given: the program stays in the current folder, and nothing is created or
  // filled there.
  if (folder.empty()) return std::string();
  const std::string data = PmInstalledDataDirectory();
  // This must come before the change of folder, since a missing folder cannot be entered until it
  // is created. With no installed data directory the samples path is passed as an empty string.
  std::string prepared = PrepareFolder(folder, data.empty() ? std::string() : data + "/samples");
  if (!prepared.empty()) return prepared;
  std::error_code error;
  fs::current_path(folder, error);
  return error ? "cannot enter " + folder + ": " + error.message() : std::string();
}

}  // namespace

// Reads the arguments from left to right and returns at the first one that settles the outcome:
// "--help --bogus" shows the help, while "--bogus --help" is wrong usage. When --dir is repeated,
// the last folder wins.
StartRequest ParseCommandLine(const std::vector<std::string>& args) {
  StartRequest request;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    if (arg == "--help" || arg == "-h") return OnlyAction(StartAction::ShowHelp);
    if (arg == "--version") return OnlyAction(StartAction::ShowVersion);
    if (arg == "--reading-folder") {
      request.readingFolder = true;
    } else if (TakeValue(args, i, "--dir", value)) {
      if (value.empty()) return WrongUsage("--dir needs a folder");
      request.folder = value;
    } else if (arg == "--dir") {
      return WrongUsage("--dir needs a folder");
    } else {
      return WrongUsage((arg.starts_with("-") ? "unknown option '" : "unexpected argument '") + arg + "'");
    }
  }
  // Tested after the loop, so the clash is found in whichever order the two options came.
  if (request.readingFolder && !request.folder.empty()) {
    return WrongUsage("--dir and --reading-folder cannot be used together");
  }
  return request;
}

std::string ReadingFolder() {
  const std::string data = PmUserBaseDirectory("XDG_DATA_HOME", ".local/share");
  return data.empty() ? std::string() : data + "/quillday";
}

int RunFromCommandLine(int argc, char** argv) {
  // Skips the program name when there is one; with argc 0 the range is empty instead of starting
  // past its end.
  const StartRequest request = ParseCommandLine(std::vector<std::string>(argv + (argc > 0), argv + argc));
  switch (request.action) {
    case StartAction::ShowHelp:
      std::fputs(Usage, stdout);
      std::fputs(Help, stdout);
      return 0;
    case StartAction::ShowVersion: std::printf("Quillday %s\n", ProductVersion); return 0;
    case StartAction::WrongUsage:
      std::fprintf(stderr, "quillday: %s\n%sTry 'quillday --help' for more.\n", request.error.c_str(), Usage);
      return ExitWrongUsage;
    case StartAction::Run: break;
  }
  // Checked before EnterFolder, so a start without a display does not create or fill a folder.
  if (!PmWindowSystemReachable()) {
    return PrintError("no display to open a window on (set DISPLAY or WAYLAND_DISPLAY)");
  }
  const std::string entered = EnterFolder(request);
  if (!entered.empty()) return PrintError(entered);
  // Set only after the folder has been entered, and before QuilldayMain takes over.
  ReadingFolderStart = request.readingFolder;
  return QuilldayMain();
}

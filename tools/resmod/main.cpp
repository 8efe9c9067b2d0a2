// SPDX-License-Identifier: GPL-2.0-or-later
// resmod, the reference-module tool: builds a data-only container NAME.DLL
// holding a title and a picture, and describes one.
#include <cstdio>
#include <cstring>

#include "commands.h"
#include "pm/process.h"
#include "qdp_arguments.h"

namespace {

// Picks a resmod command by its first argument and passes it the remaining ones. Help that was
// asked for goes through PrintHelp, while a missing or unknown command writes to standard error
// and returns ExitUsage; otherwise the command's own result becomes the exit status.
constexpr const char* ToolHelp =
    "Usage: resmod COMMAND [ARGUMENTS]\n"
    "The reference-module tool of Quillday. A reference module NAME.DLL holds a\n"
    "title (string 1) and a picture (bitmap 1, PNG or BMP) that the References\n"
    "viewer shows; it holds no code.\n"
    "\n"
    "Commands:\n"
    "  build --title TEXT --picture FILE -o NAME.DLL   build a reference module\n"
    "  info NAME.DLL                                   list what a module holds\n"
    "\n"
    "'resmod COMMAND --help' describes a command. Exit status: 0 done, 1 failed,\n"
    "2 wrong usage.\n";

struct Command {
  const char* name;
  int (*run)(const std::vector<std::string>&);
};

// main searches this table by exact name; a new command needs a row here and a line in ToolHelp.
constexpr Command Commands[] = {{"build", RunBuildModule}, {"info", RunModuleInfo}};

}  // namespace

int main(int argc, char** argv) {
  PmOpenStandardStreams();
  if (argc < 2) {
    std::fputs(ToolHelp, stderr);
    return ExitUsage;
  }
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) return PrintHelp(ToolHelp);
  // argc is at least 2 here, so the range is valid; with a command name alone it is empty.
  const std::vector<std::string> args(argv + 2, argv + argc);
  for (const Command& command : Commands) {
    if (std::strcmp(argv[1], command.name) == 0) return command.run(args);
  }
  std::fprintf(stderr, "resmod: unknown command '%s'\nTry 'resmod --help'.\n", argv[1]);
  return ExitUsage;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// qdp, the package tool: builds packages from sources and back, shows
// what the program would load for a day, and makes reading plans and daily
// verses from SWORD Bible modules.
#include <cstdio>
#include <cstring>

#include "pm/process.h"
#include "qdp_arguments.h"

namespace {

// Picks a command by the first argument and hands it the rest. The help text and the command table
// stand side by side, so a new command needs an entry in both. Each handler returns the exit
// status of the process; a missing or unknown command ends with the usage status instead.
constexpr const char* ToolHelp =
    "Usage: qdp COMMAND [ARGUMENTS]\n"
    "The package tool of Quillday.\n"
    "\n"
    "Commands:\n"
    "  build SOURCE -o FILE.QDP   build a package from a package source\n"
    "  dump FILE.QDP              write a package's source to standard output\n"
    "  info FILE                  print a package's first title and description\n"
    "  today [OPTIONS]            print the day's readings as QUILLDAY.TXT would hold them\n"
    "  plans                      list the reading plans 'make' makes\n"
    "  make PLAN -o FILE.QDP      make a reading plan's package from a SWORD Bible module\n"
    "  verses LIST -o FILE.QDP    make a daily verse package from a list of references\n"
    "  modules                    list the installed SWORD Bible modules\n"
    "\n"
    "'qdp COMMAND --help' describes a command. Exit status: 0 done, 1 failed,\n"
    "2 wrong usage.\n";

struct Command {
  const char* name;
  int (*run)(const std::vector<std::string>&);
};

// The names are compared whole and with letter case, so "Build" is not found.
constexpr Command Commands[] = {{"build", RunBuild}, {"dump", RunDump}, {"info", RunInfo},     {"today", RunToday},
                                {"plans", RunPlans}, {"make", RunMake}, {"verses", RunVerses}, {"modules", RunModules}};

}  // namespace

int main(int argc, char** argv) {
  // Comes before the first output, including the usage text below.
  PmOpenStandardStreams();
  if (argc < 2) {
    // Help nobody asked for goes to standard error, which keeps standard output free for results.
    std::fputs(ToolHelp, stderr);
    return ExitUsage;
  }
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    return PrintHelpWithDocuments(ToolHelp);
  }
  // There are at least two arguments here, so the range is valid; with exactly two it is empty.
  const std::vector<std::string> args(argv + 2, argv + argc);
  for (const Command& command : Commands) {
    if (std::strcmp(argv[1], command.name) == 0) return command.run(args);
  }
  std::fprintf(stderr, "qdp: unknown command '%s'\nTry 'qdp --help'.\n", argv[1]);
  return ExitUsage;
}

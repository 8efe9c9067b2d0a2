// SPDX-License-Identifier: GPL-2.0-or-later
// qdp-sword: the commands of qdp that read SWORD Bible modules. qdp
// executes it from the library folder for programs, with the command's
// name and arguments; it is not meant to be run by hand.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pm/process.h"
#include "qdp_arguments.h"
#include "sword_commands.h"

int main(int argc, char** argv) {
  PmOpenStandardStreams();
  const std::vector<std::string> args(argv + std::min(argc, 2), argv + argc);
  const char* command = argc >= 2 ? argv[1] : "";
  if (std::strcmp(command, "make") == 0) return RunMakeCommand(args);
  if (std::strcmp(command, "verses") == 0) return RunVersesCommand(args);
  if (std::strcmp(command, "modules") == 0) return RunModulesCommand(args);
  std::fprintf(stderr, "qdp-sword: unknown command '%s'; run it through qdp ('qdp --help')\n", command);
  return ExitUsage;
}

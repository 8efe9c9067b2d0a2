// SPDX-License-Identifier: GPL-2.0-or-later
// Quillday: one reading a day from each enabled package in the folder it runs in.
#include "pm/process.h"
#include "shell/command_line.h"

int main(int argc, char** argv) {
  PmOpenStandardStreams();
  return RunFromCommandLine(argc, argv);
}

// SPDX-License-Identifier: GPL-2.0-or-later
// Quillday: one reading a day from each enabled package in the folder it runs in.
#include "shell/command_line.h"

int main(int argc, char** argv) { return RunFromCommandLine(argc, argv); }

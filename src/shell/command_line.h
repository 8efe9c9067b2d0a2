// SPDX-License-Identifier: GPL-2.0-or-later
// The program's command line: options that print and end, and the folder
// the program runs in. Everything the program reads and writes stays in
// that folder; the options only choose it.
#pragma once

#include <string>
#include <vector>

enum class StartAction { Run, ShowHelp, ShowVersion, WrongUsage };

struct StartRequest {
  StartAction action = StartAction::Run;
  std::string folder;          // --dir DIR; empty: the current folder
  bool readingFolder = false;  // --reading-folder
  std::string error;           // what was wrong, for WrongUsage
};

// Parses the arguments after the program name.
StartRequest ParseCommandLine(const std::vector<std::string>& args);

// The user's reading folder, "quillday" in the user's data folder
// (${XDG_DATA_HOME:-$HOME/.local/share}; a relative value of either is
// ignored, as the XDG rules say); empty when there is no absolute one.
std::string ReadingFolder();

// The main function: handles the options, checks that a display can be
// reached, enters the folder and runs the program. Returns the exit code.
int RunFromCommandLine(int argc, char** argv);

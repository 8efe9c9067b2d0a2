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

// The user's reading folder, ${XDG_DATA_HOME:-$HOME/.local/share}/quillday
// (a relative XDG_DATA_HOME is ignored, as the XDG rules say); empty when
// HOME is needed and not set.
std::string ReadingFolder();

// Creates `folder` when it is missing and, when it is empty, copies every
// plain file of `samplesFolder` into it. A folder that holds anything is
// left exactly as it is. Returns an empty string, or what went wrong.
std::string PrepareFolder(const std::string& folder, const std::string& samplesFolder);

// The main function: handles the options, checks that a display can be
// reached, enters the folder and runs the program. Returns the exit code.
int RunFromCommandLine(int argc, char** argv);

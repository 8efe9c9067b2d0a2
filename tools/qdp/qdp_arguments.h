// SPDX-License-Identifier: GPL-2.0-or-later
// What every command of the tool shares: option parsing, messages, exit
// statuses and output.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

constexpr int ExitSuccess = 0;
constexpr int ExitFailure = 1;  // the work failed: a bad source, a damaged file, no package
constexpr int ExitUsage = 2;    // an unknown option or a bad value

struct KnownOption {
  const char* name;  // "--dir", "--output"
  bool takesValue;
  const char* alias = nullptr;  // another spelling, such as "-o"
};

struct ParsedArguments {
  std::map<std::string, std::string> options;  // by the KnownOption name, whatever the spelling
  std::vector<std::string> operands;
  bool help = false;  // --help or -h was given
  std::string error;  // a usage error, "" when the arguments are well formed
};

// Options come as "--name value", "--name=value" or "-o value", anywhere
// among the operands; "--" ends the options.
ParsedArguments ParseArguments(const std::vector<std::string>& args, std::initializer_list<KnownOption> known);

// "qdp COMMAND: message" and a hint to --help on standard error; returns ExitUsage.
int UsageError(const char* command, const std::string& message);
// "qdp COMMAND: message" on standard error; returns ExitFailure.
int Failure(const char* command, const std::string& message);

// Writes a help text to standard output; returns ExitSuccess, or ExitFailure
// when it could not be written.
int PrintHelp(const char* help);

// Writes a help text and where the documents for package writers are: the
// installed folder share/doc/quillday beside the program's own, or the
// source tree's docs/ when the program runs from a build tree.
int PrintHelpWithDocuments(const char* help);

// Writes UTF-8 text to standard output. On a terminal, control characters
// other than line feed and tab are shown as '?', so text taken from a
// package cannot send escape sequences to it; redirected output is exact.
// Returns false when the output could not be written.
bool PrintText(const std::string& text);

// Each command takes the arguments after its name and returns the exit status.
int RunBuild(const std::vector<std::string>& args);
int RunDump(const std::vector<std::string>& args);
int RunInfo(const std::vector<std::string>& args);
int RunToday(const std::vector<std::string>& args);
int RunPlans(const std::vector<std::string>& args);
// Carried out by qdp-sword, which reads the Bible modules.
int RunMake(const std::vector<std::string>& args);
int RunVerses(const std::vector<std::string>& args);
int RunModules(const std::vector<std::string>& args);

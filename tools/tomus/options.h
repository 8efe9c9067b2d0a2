// SPDX-License-Identifier: GPL-2.0-or-later
// Tomus's command line. Without --show or --search it opens its window;
// with them it prints to standard output and needs no display:
//
//   tomus [--module M] [--forward-xiphos]
//   tomus --show REFERENCE [--module M]
//   tomus --search WORDS [--any | --phrase] [--book B] [--module M]
//   tomus --help | --version
#pragma once

#include <string>

struct Options {
  enum class Action { Window, Show, Search, Help, Version } action = Action::Window;
  std::string reference;  // --show
  std::string words;      // --search
  bool any = false;
  bool phrase = false;
  std::string book;    // --book: a book, or OT / NT
  std::string module;  // --module; empty: the default
  bool forwardXiphos = false;
};

// Reads the arguments; false (and why) when they are not Tomus's.
bool ParseOptions(int argc, char** argv, Options* options, std::string* error);
// The same, saying why and printing the usage on standard error when they
// are not.
bool ReadOptions(int argc, char** argv, Options* options);
// The usage text, for --help and (on standard error) for a wrong argument.
const char* UsageText();

// Prints the usage text (--help) or the version (--version); returns 0.
int PrintHelpOrVersion(const Options& options);

// --show, --search, --help and --version; returns the exit status: 0 done,
// 1 nothing found or not readable, 2 wrong arguments.
int RunCommand(const Options& options);

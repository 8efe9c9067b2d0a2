// SPDX-License-Identifier: GPL-2.0-or-later
// Reading Tomus's arguments and the texts that need nothing installed:
// kept apart from the commands so that the program's front can answer them
// without loading SWORD or the window layer.
#include "tools/tomus/options.h"

#include <cstdio>

#ifndef TOMUS_VERSION
// Applies only when the build defines no version; PrintHelpOrVersion prints it.
#define TOMUS_VERSION "2.0"
#endif

// One text serves two streams: PrintHelpOrVersion sends it to standard output as the answer asked
// for, ReadOptions to standard error after a mistake.
const char* UsageText() {
  return "usage: tomus [--module M] [--forward-xiphos]\n"
         "       tomus --show REFERENCE [--module M]\n"
         "       tomus --search WORDS [--any | --phrase] [--book BOOK] [--module M]\n"
         "       tomus --help | --version\n"
         "\n"
         "Without --show or --search, Tomus opens its window and answers Quillday's\n"
         "concordance links (DDE server TOMUS, topic Verses).\n"
         "\n"
         "  --show REFERENCE  print the passage, one verse a line: \"Genesis 1:1 In the...\"\n"
         "                    (\"John 3:16\", \"1 Cor 13:4-7\", \"Ps 23\", \"Rom 8:28; 12:1-2\")\n"
         "  --search WORDS    print the verses holding all the words (whole words, letter\n"
         "                    case ignored), then the count\n"
         "  --any             verses holding any of the words\n"
         "  --phrase          verses holding the words in this order\n"
         "  --book BOOK       search one book (\"Rom\"), or OT or NT\n"
         "  --module M        the SWORD Bible module, by name or abbreviation (KJV, WEB);\n"
         "                    the King James Version when not given\n"
         "  --forward-xiphos  also send every reference received to a running Xiphos\n"
         "  --help            print this text\n"
         "  --version         print Tomus's version\n"
         "\n"
         "Exit status: 0 done, 1 unknown reference or nothing found, 2 wrong arguments.\n";
}

// Only reads the arguments and prints nothing; a failure is handed back through error, which
// ReadOptions prints. Options are filled in step by step, so after false they may hold the
// arguments read before the mistake.
bool ParseOptions(int argc, char** argv, Options* options, std::string* error) {
  using Action = Options::Action;
  // Window stands for "nothing chosen yet", so the first action replaces it and a second one
  // fails, even if it is the same.
  auto setAction = [&](Action action) {
    if (options->action != Action::Window) {
      *error = "choose one of --show, --search, --help and --version";
      return false;
    }
    options->action = action;
    return true;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    std::string* value = argument == "--show"     ? &options->reference
                         : argument == "--search" ? &options->words
                         : argument == "--book"   ? &options->book
                         : argument == "--module" ? &options->module
                                                  : nullptr;
    if (value) {
      // The value has to be an argument of its own: "--book Rom" is read, while "--book=Rom"
      // matches no name and ends as an unknown argument.
      if (i + 1 >= argc) {
        *error = argument + " needs a value";
        return false;
      }
      *value = argv[++i];
      // Only these two of the four options with a value also choose the action; --book and
      // --module merely add to it.
      if (argument == "--show" && !setAction(Action::Show)) return false;
      if (argument == "--search" && !setAction(Action::Search)) return false;
    } else if (argument == "--any") {
      options->any = true;
    } else if (argument == "--phrase") {
      options->phrase = true;
    } else if (argument == "--forward-xiphos") {
      options->forwardXiphos = true;
    } else if (argument == "--help" || argument == "-h") {
      if (!setAction(Action::Help)) return false;
    } else if (argument == "--version") {
      if (!setAction(Action::Version)) return false;
    } else {
      *error = "unknown argument \"" + argument + "\"";
      return false;
    }
  }
  // Known for certain only after the last argument, since --search may follow the flags that
  // depend on it.
  const bool searching = options->action == Action::Search;
  if (options->any && options->phrase) {
    *error = "--any and --phrase cannot go together";
    return false;
  }
  // An empty --book value counts as no book, here as in the search itself.
  if (!searching && (options->any || options->phrase || !options->book.empty())) {
    *error = "--any, --phrase and --book go with --search";
    return false;
  }
  return true;
}

// Wraps ParseOptions for the programs' main functions: a mistake prints its message and then the
// whole usage, and the caller has only to end with status 2.
bool ReadOptions(int argc, char** argv, Options* options) {
  std::string error;
  if (ParseOptions(argc, argv, options, &error)) return true;
  std::fprintf(stderr, "tomus: %s\n%s", error.c_str(), UsageText());
  return false;
}

// Any action but Help prints the version, so callers have to test for Help or Version first, as
// main does. The status is 0 in both cases.
int PrintHelpOrVersion(const Options& options) {
  if (options.action == Options::Action::Help) {
    std::fputs(UsageText(), stdout);
  } else {
    std::printf("tomus %s (SWORD concordance for Quillday)\n", TOMUS_VERSION);
  }
  return 0;
}

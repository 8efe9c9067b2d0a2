// The commands print UTF-8 as SWORD gives it. Messages go to standard
// error, prefixed "tomus: ", and say what to install when a module is
// missing.
#include "tools/tomus/command_line.h"

#include <cstdio>
#include <cstring>

#include "tools/tomus/bible.h"
#include "tools/tomus/search_limit.h"
#include "tools/tomus/word_index.h"
#include "tools/tomus/words.h"

#ifndef TOMUS_VERSION
// Used only when the build passes no TOMUS_VERSION of its own; the guard around it lets a
// definition from the compiler's command line win.
#define TOMUS_VERSION "2.0"
#endif

namespace {

void Complain(const std::string& text) { std::fprintf(stderr, "tomus: %s\n", text.c_str()); }

// Null means the reason has already been printed, so callers only return 1 and add no message. An
// empty name asks for the default module; if there is none, the advice falls back on KJV because
// the user named nothing. A name that is not found is an error even when other modules are
// installed, and no other module is put in its place.
const BibleModule* ModuleOrComplain(const std::string& asked) {
  if (asked.empty()) {
    if (const BibleModule* module = DefaultModule()) return module;
    Complain("no SWORD Bible module is installed; " + InstallAdvice("KJV"));
    return nullptr;
  }
  if (const BibleModule* module = FindModule(asked)) return module;
  Complain("the Bible module \"" + asked + "\" is not installed; " + InstallAdvice(asked));
  return nullptr;
}

// Gives the exit status: 1 when the module or the reference is refused, with the reason on
// standard error, otherwise 0.
int Show(const Options& options) {
  const BibleModule* module = ModuleOrComplain(options.module);
  if (!module) return 1;
  Passage passage;
  std::string reason;
  if (!ParseReference(*module, options.reference, &passage, &reason)) {
    Complain(reason);
    return 1;
  }
  // Reached only once the whole reference has parsed, so a refused one leaves standard output
  // empty.
  for (const Verse& verse : PassageVerses(*module, passage)) {
    std::printf("%s %s\n", verse.reference.c_str(), verse.text.c_str());
  }
  return 0;
}

// The cheap checks of words and book come before LoadIndex, which may have to read the whole
// module to build its index; a mistyped query thus fails without that wait. The status is 0 only
// when at least one verse matched.
int Search(const Options& options) {
  const BibleModule* module = ModuleOrComplain(options.module);
  if (!module) return 1;
  SearchQuery query;
  query.words = FoldedWords(options.words);
  // Phrase is tested first and would win over any, but ParseOptions refuses the two together, so
  // the order does not matter for parsed options. With neither flag, a verse has to hold all the
  // words.
  query.mode = options.phrase ? SearchMode::Phrase : options.any ? SearchMode::AnyWord : SearchMode::AllWords;
  if (query.words.empty()) {
    Complain("the search has no words");
    return 1;
  }
  std::string reason;
  // An empty book means no limit, and the query is then left as it is. Otherwise the limit is
  // written into the same query that already holds the words and mode.
  if (!options.book.empty() && !ReadSearchLimit(*module, options.book, &query, &reason)) {
    Complain(reason);
    return 1;
  }
  std::string note;
  // A note is not by itself a failure: LoadIndex also sets it when it rebuilt a stale index or
  // could not keep the new one, and the search then goes on. When the module cannot be read whole,
  // the note holds the reason and the index comes back empty, which the count of verses catches
  // next.
  const WordIndex index = LoadIndex(*module, &note);
  if (!note.empty()) Complain(note);
  if (index.VerseCount() == 0) {
    Complain("the module " + module->name + " has no verses to search; " + InstallAdvice(module->abbreviation));
    return 1;
  }
  // The matches are numbers within this index, so the reference and text of each have to be looked
  // up in the same index.
  const std::vector<uint32_t> found = index.Search(query);
  std::string out;
  for (uint32_t verse : found) {
    out += index.ReferenceOf(verse);
    out += ' ';
    out += index.TextOf(verse);
    out += '\n';
  }
  // All the lines go out in one write of known length, instead of one formatted print for each
  // verse.
  std::fwrite(out.data(), 1, out.size(), stdout);
  // The count is printed for an empty result too: none gives "0 matching verses" with status 1,
  // one gives "1 matching verse" with status 0.
  std::printf("%zu matching %s\n", found.size(), found.size() == 1 ? "verse" : "verses");
  return found.empty() ? 1 : 0;
}

}  // namespace

// The pointer is to a string literal, so it stays valid for the whole run and must not be freed.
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

// Walks the arguments once, filling options as it goes, then checks which flags fit together. On
// false, error holds the message and options may be partly filled, so they should not be used. The
// action has to be Window on entry, since setAction takes anything else as a choice already made.
bool ParseOptions(int argc, char** argv, Options* options, std::string* error) {
  using Action = Options::Action;
  // Lets one action through. With "--show X --help", Show replaces Window, then Help finds Show
  // and is refused; giving the same action twice is refused as well.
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
    // Points at the field that receives the next argument, or is null for an option that takes no
    // value, which the branches below then handle.
    std::string* value = argument == "--show"     ? &options->reference
                         : argument == "--search" ? &options->words
                         : argument == "--book"   ? &options->book
                         : argument == "--module" ? &options->module
                                                  : nullptr;
    if (value) {
      // With "tomus --show" argc is 2 and i is 1, so 2 >= 2 stops the read past the last argument.
      if (i + 1 >= argc) {
        *error = argument + " needs a value";
        return false;
      }
      *value = argv[++i];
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
  // Checked after the loop so that the order of arguments is free: "--any --search love" is as
  // good as "--search love --any".
  const bool searching = options->action == Action::Search;
  if (options->any && options->phrase) {
    *error = "--any and --phrase cannot go together";
    return false;
  }
  if (!searching && (options->any || options->phrase || !options->book.empty())) {
    *error = "--any, --phrase and --book go with --search";
    return false;
  }
  return true;
}

int RunCommand(const Options& options) {
  switch (options.action) {
    case Options::Action::Show: return Show(options);
    case Options::Action::Search: return Search(options);
    case Options::Action::Help: std::fputs(UsageText(), stdout); return 0;
    case Options::Action::Version: std::printf("tomus %s (SWORD concordance for Quillday)\n", TOMUS_VERSION); return 0;
    // Window ends here, as it is no console command; a caller has to sort it out before calling.
    default: return 2;
  }
}

// SPDX-License-Identifier: GPL-2.0-or-later
// The commands print UTF-8 as SWORD gives it. Messages go to standard
// error, prefixed "tomus: ", and say what to install when a module is
// missing.
#include <cstdio>
#include <cstring>

#include "tools/scripture/bible.h"
#include "tools/tomus/current_installation.h"
#include "tools/tomus/installed_modules.h"
#include "tools/tomus/options.h"
#include "tools/tomus/quick_search.h"
#include "tools/tomus/search_limit.h"
#include "tools/tomus/word_index.h"
#include "tools/tomus/words.h"

namespace {

void Complain(const std::string& text) { std::fprintf(stderr, "tomus: %s\n", text.c_str()); }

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

int Show(const Options& options) {
  const BibleModule* module = ModuleOrComplain(options.module);
  if (!module) return 1;
  Passage passage;
  std::string reason;
  if (!ParseReference(*module, options.reference, &passage, &reason)) {
    Complain(reason);
    return 1;
  }
  if (!PassageReadable(*module, passage, &reason)) {
    Complain(reason + "; " + InstallAdvice(module->abbreviation));
    return 1;
  }
  const std::vector<Verse> verses = PassageVerses(*module, passage);
  if (!AnyText(verses)) {
    Complain("the module " + module->name + " has no text for " + passage.name + "; " +
             InstallAdvice(module->abbreviation));
    return 1;
  }
  for (const Verse& verse : verses) std::printf("%s %s\n", verse.reference.c_str(), verse.text.c_str());
  return 0;
}

int Search(const Options& options) {
  // Taken first, so that the record kept below never claims a state newer
  // than what SWORD read.
  const InstalledModules installed = CurrentInstallation();
  const BibleModule* module = ModuleOrComplain(options.module);
  if (!module) return 1;
  SearchQuery query = QueryOf(options);
  if (query.words.empty()) {
    Complain("the search has no words");
    return 1;
  }
  std::string reason;
  if (!options.book.empty() && !ReadSearchLimit(*module, options.book, &query, &reason)) {
    Complain(reason);
    return 1;
  }
  std::string note;
  const WordIndex index = LoadIndex(*module, &note);
  if (!note.empty()) Complain(note);
  if (index.VerseCount() == 0) {
    Complain("the module " + module->name + " has no verses to search; " + InstallAdvice(module->abbreviation));
    return 1;
  }
  // The record lets the next search find this index without SWORD.
  KeepInstalledModules(installed);
  return PrintSearch(index, query);
}

}  // namespace

int RunCommand(const Options& options) {
  switch (options.action) {
    case Options::Action::Show: return Show(options);
    case Options::Action::Search: return Search(options);
    case Options::Action::Help:
    case Options::Action::Version: return PrintHelpOrVersion(options);
    default: return 2;
  }
}

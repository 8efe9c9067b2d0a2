// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/tomus/quick_search.h"

#include <cstdio>

#include "tools/tomus/installed_modules.h"
#include "tools/tomus/words.h"

// Answers a search from the kept index and prints the result. SearchFromCache finds the module in
// the installed record, loads its index against a signature of the data, and passes the index and
// the query from QueryOf to PrintSearch; a failed step before printing returns false.
SearchQuery QueryOf(const Options& options) {
  SearchQuery query;
  query.words = FoldedWords(options.words);
  // A phrase wins when both flags are set.
  query.mode = options.phrase ? SearchMode::Phrase : options.any ? SearchMode::AnyWord : SearchMode::AllWords;
  return query;
}

int PrintSearch(const WordIndex& index, const SearchQuery& query) {
  const std::vector<uint32_t> found = index.Search(query);
  std::string out;
  for (uint32_t verse : found) {
    out += index.ReferenceOf(verse);
    out += ' ';
    out += index.TextOf(verse);
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::printf("%zu matching %s\n", found.size(), found.size() == 1 ? "verse" : "verses");
  return found.empty() ? 1 : 0;
}

bool SearchFromCache(const Options& options, int* status) {
  // A book limit is read with SWORD's book names; such searches take the
  // full way.
  if (options.action != Options::Action::Search || !options.book.empty()) return false;
  const SearchQuery query = QueryOf(options);
  // Words that fold to nothing leave no query to run here.
  if (query.words.empty()) return false;
  InstalledModules installed;
  if (!ReadInstalledModules(&installed)) return false;
  const BibleModule* module = options.module.empty() ? DefaultModuleIn(installed.modules)
                                                     : FindModuleIn(installed.modules, options.module);
  if (!module) return false;
  // The versions and data paths are matched to modules by position, so the module's offset in its
  // vector picks its entries: the third module gives 2.
  const size_t at = size_t(module - installed.modules.data());
  const std::string path = IndexPath(*module);
  WordIndex index;
  std::string reason;
  // An index with no verses is treated like one that cannot be loaded, not as a search without
  // matches. The status stays unset on this path.
  if (path.empty() ||
      !index.FromFile(path, DataSignature(module->name, installed.versions[at], installed.dataPaths[at]), &reason) ||
      index.VerseCount() == 0) {
    return false;
  }
  *status = PrintSearch(index, query);
  return true;
}

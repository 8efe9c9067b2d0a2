// SPDX-License-Identifier: GPL-2.0-or-later
// SWORD is asked for modules, keys and texts; what it parses is checked
// here, because its parser is lenient: it reads "Gen 51" as Exodus 1, "3:16"
// as a verse of whatever book it last saw, and drops words it cannot place.
// A reference counts as known only when every part of it names a book SWORD
// knows and chapters and verses that book has.
#include "tools/scripture/bible.h"

#include <fcntl.h>
#include <listkey.h>
#include <localemgr.h>
#include <markupfiltmgr.h>
#include <swconfig.h>
#include <swlocale.h>
#include <swlog.h>
#include <swmgr.h>
#include <swmodule.h>
#include <sys/stat.h>
#include <unistd.h>
#include <versekey.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>

#include "tools/scripture/module_data.h"
#include "tools/scripture/plain_text.h"

namespace {

// The name a passage is given must read back, and the name of a list is
// several times longer than what was typed ("1:1;3;5" is "Genesis 1:1;
// Genesis 1:3; Genesis 1:5").
constexpr size_t MaxReferenceLength = 2000;

// SWORD's locales, loaded one at a time as a module's language needs it:
// loading all of them (nearly a hundred files) would slow every start.
class ModuleLocales : public sword::LocaleMgr {
 public:
  ModuleLocales() : sword::LocaleMgr("/nonexistent/") {}

  // Loads the locale of a language from a folder of locales, UTF-8 only:
  // "es-utf8.conf", else "es.conf" when it is in UTF-8.
  void Load(const std::string& folder, const std::string& language) {
    if (locales->count(language.c_str()) != 0) return;
    for (const char* ending : {"-utf8.conf", ".conf"}) {
      const std::string path = folder + language + ending;
      std::error_code error;
      if (!std::filesystem::is_regular_file(path, error)) continue;
      auto* locale = new sword::SWLocale(path.c_str());
      if (language == locale->getName() && std::strcmp(locale->getEncoding(), "UTF-8") == 0) {
        (*locales)[locale->getName()] = locale;
        return;
      }
      delete locale;
    }
  }
};

ModuleLocales* OwnLocales = nullptr;

// SWORD looks for modules in the working folder first ("./mods.d",
// "./mods.conf"), so a folder someone else prepared could choose what a
// program started there reads. SWORD is asked with the root folder as the
// working folder instead; a relative SWORD_PATH, which names a folder on
// purpose, is first made absolute from the real working folder.
template <typename Ask>
auto OutsideWorkingFolder(Ask ask) {
  MakeSwordPathAbsolute();
  const int here = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool moved = here >= 0 && chdir("/") == 0;
  auto answer = ask();
  if (moved && fchdir(here) != 0) std::abort();  // the folder we were in is still open: cannot fail
  if (here >= 0) close(here);
  return answer;
}

// The first configuration file SWORD would read that is not a regular file
// (a fifo or a device named *.conf); empty when there is none. SWORD opens
// such a file as any other and would wait on it for good.
std::string FindBlockingConfiguration() {
  for (const std::string& path : SwordConfigurationPaths()) {
    struct stat info;
    if (!path.ends_with(".conf") || stat(path.c_str(), &info) != 0) continue;
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) return path;
  }
  return {};
}

}  // namespace

const std::string& BlockingConfiguration() {
  static const std::string found = FindBlockingConfiguration();
  return found;
}

namespace {

// SWORD's manager of the installed modules; of none while a configuration
// file would make it wait.
sword::SWMgr* NewManager() {
  auto* filters = new sword::MarkupFilterMgr(sword::FMT_PLAIN);
  if (!BlockingConfiguration().empty()) return new sword::SWMgr(new sword::SWConfig(), nullptr, true, filters);
  return OutsideWorkingFolder([filters] { return new sword::SWMgr(filters); });
}

sword::SWMgr& Manager() {
  static sword::SWMgr* manager = [] {
    sword::SWLog::getSystemLog()->setLogLevel(sword::SWLog::LOG_ERROR);
    if (std::getenv("TOMUS_ALL_LOCALES") == nullptr) {
      OwnLocales = new ModuleLocales();
      sword::LocaleMgr::setSystemLocaleMgr(OwnLocales);
    }
    auto* made = NewManager();
    for (const char* option : {"Footnotes", "Headings", "Strong's Numbers", "Morphological Tags", "Cross-references",
                               "Words of Christ in Red", "Lemmas", "Textual Variants"}) {
      made->setGlobalOption(option, "Off");
    }
    return made;
  }();
  return *manager;
}

sword::SWModule* SwordModule(const BibleModule& module) { return Manager().getModule(module.name.c_str()); }

// The SWORD locale of the module's language ("es" for a module whose Lang
// is "es"), loaded when need be; "en" when SWORD has none for it.
std::string LocaleOf(sword::SWModule* sword) {
  const char* lang = sword->getConfigEntry("Lang");
  std::string language = lang ? lang : "en";
  if (language.empty() || language.size() > 16 || language.find_first_of("/.\\") != std::string::npos) return "en";
  if (OwnLocales && Manager().prefixPath) {
    std::string folder = Manager().prefixPath;
    if (!folder.ends_with('/')) folder += '/';
    OwnLocales->Load(folder + "locales.d/", language);
  }
  return sword::LocaleMgr::getSystemLocaleMgr()->getLocale(language.c_str()) ? language : "en";
}

std::string Lowered(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A verse key of the module's versification that keeps what it is given
// (no rolling over into the next chapter or book).
std::unique_ptr<sword::VerseKey> KeyOf(const BibleModule& module, bool normalizing) {
  sword::SWModule* sword = SwordModule(module);
  std::unique_ptr<sword::SWKey> key(sword ? sword->createKey() : nullptr);
  if (!dynamic_cast<sword::VerseKey*>(key.get())) return nullptr;
  std::unique_ptr<sword::VerseKey> result(static_cast<sword::VerseKey*>(key.release()));
  static std::map<sword::SWModule*, std::string> locales;
  auto [found, added] = locales.try_emplace(sword);
  if (added) found->second = LocaleOf(sword);
  result->setLocale(found->second.c_str());
  result->setIntros(false);
  result->setAutoNormalize(normalizing);
  return result;
}

VerseId IdOf(const sword::VerseKey& key) {
  return {key.getTestament(), key.getBook(), key.getChapter(), key.getVerse()};
}

auto Order(const VerseId& id) { return std::tie(id.testament, id.book, id.chapter, id.verse); }

void SetKey(sword::VerseKey* key, const VerseId& id) {
  key->setTestament(char(id.testament));
  key->setBook(char(id.book));
  key->setChapter(id.chapter);
  key->setVerse(id.verse);
}

std::string BookNameOf(const BibleModule& module, int testament, int book) {
  auto key = KeyOf(module, false);
  if (!key) return {};
  SetKey(key.get(), {testament, book, 1, 1});
  return key->getBookName();
}

std::string ReferenceOf(const std::string& bookName, const VerseId& id) {
  return bookName + " " + std::to_string(id.chapter) + ":" + std::to_string(id.verse);
}

// The verse at the key, with the paragraphs its markup begins and ends.
// SWORD renders the prepared raw entry: its option filters drop notes,
// headings and numbers, its plain filter the remaining tags. Rendering a
// given text skips the entry attributes, which no caller reads.
Verse VerseAt(sword::SWModule* sword, const sword::VerseKey& key) {
  const VerseId id = IdOf(key);
  sword->setKey(key);
  const std::string raw = sword->getRawEntry();
  const std::string prepared = PreparedForPlainText(raw);
  const ParagraphMarks marks = ParagraphMarksOf(raw);
  return {id, ReferenceOf(key.getBookName(), id), TidiedVerseText(sword->renderText(prepared.c_str()).c_str()),
          marks.opens, marks.closes};
}

// "First John", "Second Timothy", "1st Cor" and the like as SWORD's "1 John".
std::string WithNumberedBooks(const std::string& segment) {
  static const std::pair<const char*, const char*> Words[] = {{"first ", "1 "}, {"second ", "2 "}, {"third ", "3 "},
                                                              {"1st ", "1 "},   {"2nd ", "2 "},    {"3rd ", "3 "}};
  const std::string lowered = Lowered(segment);
  for (const auto& [word, number] : Words) {
    if (lowered.starts_with(word)) return number + segment.substr(std::char_traits<char>::length(word));
  }
  return segment;
}

// A letter of a book's name: an ASCII letter, or a byte of a UTF-8
// character beyond ASCII ("Éxodo").
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) || (c & 0x80) != 0; }

bool StartsWithBook(const std::string& segment) {
  size_t at = 0;
  if (at < segment.size() && segment[at] >= '1' && segment[at] <= '3') {
    ++at;
    while (at < segment.size() && segment[at] == ' ') ++at;
  }
  return at < segment.size() && IsLetter(segment[at]);
}

// The words naming the book at the start of a segment: up to the first
// digit that follows a letter or blank.
std::string BookWords(const std::string& segment) {
  size_t at = 0;
  while (at < segment.size() && std::isdigit(static_cast<unsigned char>(segment[at]))) ++at;
  const size_t end = segment.find_first_of("0123456789", at);
  return Trimmed(segment.substr(0, end));
}

// Letters after the chapter and verse ("Gen 1:1 foo") are refused unless
// they name a book that starts the end of a range ("Gen 50-Exo 2").
bool OnlyNumbersAfterBook(const BibleModule& module, const std::string& segment) {
  const std::string bookWords = BookWords(segment);
  char before = '\0';
  for (size_t at = bookWords.size(); at < segment.size();) {
    const auto c = static_cast<unsigned char>(segment[at]);
    if (IsLetter(char(c))) {
      size_t end = at;
      while (end < segment.size() && !std::isdigit(static_cast<unsigned char>(segment[end]))) ++end;
      Book book;
      if (before != '-' || !FindBook(module, Trimmed(segment.substr(at, end - at)), &book)) return false;
      at = end;
      continue;
    }
    if (!std::isdigit(c) && !std::strchr(" .:,-", c)) return false;
    if (c != ' ') before = char(c);
    ++at;
  }
  return true;
}

// Where the part of a list that starts at start ends: at a ';', or at a ','
// that a book's name follows ("Exodus 40, Leviticus 1-2"); a ',' before
// numbers lists verses or chapters of the same book ("Romans 8:28, 30").
size_t SegmentEnd(const std::string& list, size_t start) {
  for (size_t at = list.find_first_of(";,", start); at != std::string::npos; at = list.find_first_of(";,", at + 1)) {
    if (list[at] == ';' || StartsWithBook(WithNumberedBooks(Trimmed(list.substr(at + 1))))) return at;
  }
  return list.size();
}

bool NamesBookAlone(const std::string& segment) { return BookWords(segment) == segment; }

// Each comma-separated part of a segment is one verse or one range with
// both ends: SWORD reads "Rom 5-" as Romans 5 to the end of the Bible, and
// "5-1-15" as several ranges of its own choosing.
bool ClosedRanges(const std::string& segment) {
  size_t start = 0;
  while (start <= segment.size()) {
    size_t end = segment.find(',', start);
    if (end == std::string::npos) end = segment.size();
    const std::string part = Trimmed(segment.substr(start, end - start));
    if (part.empty() || std::count(part.begin(), part.end(), '-') > 1 || part.front() == '-' || part.back() == '-' ||
        part.back() == ':') {
      return false;
    }
    start = end + 1;
  }
  return true;
}

// Checks one end of a range against the versification.
bool CheckVerse(const BibleModule& module, const VerseId& id, std::string* reason) {
  auto key = KeyOf(module, false);
  SetKey(key.get(), {id.testament, id.book, 1, 1});
  const std::string book = key->getBookName();
  const int chapters = key->getChapterMax();
  if (id.chapter < 1 || id.verse < 1) {
    *reason = "the chapter and verse cannot be read";
    return false;
  }
  if (id.chapter > chapters) {
    *reason = book + " has " + std::to_string(chapters) + (chapters == 1 ? " chapter" : " chapters");
    return false;
  }
  key->setChapter(id.chapter);
  const int verses = key->getVerseMax();
  if (id.verse > verses) {
    *reason = book + " " + std::to_string(id.chapter) + " has " + std::to_string(verses) + " verses";
    return false;
  }
  return true;
}

int VerseMax(const BibleModule& module, const VerseId& id) {
  auto key = KeyOf(module, false);
  SetKey(key.get(), {id.testament, id.book, id.chapter, 1});
  return key->getVerseMax();
}

int ChapterMax(const BibleModule& module, const VerseId& id) {
  auto key = KeyOf(module, false);
  SetKey(key.get(), {id.testament, id.book, 1, 1});
  return key->getChapterMax();
}

// "Genesis 1", "Genesis 1-2", "John 3:16", "Romans 8:28-30",
// "Genesis 1:31-2:2", "Malachi 4:6-Matthew 1:2".
std::string RangeName(const BibleModule& module, const VerseId& first, const VerseId& last) {
  const std::string book = BookNameOf(module, first.testament, first.book);
  const bool sameBook = first.testament == last.testament && first.book == last.book;
  if (!sameBook) {
    return ReferenceOf(book, first) + "-" + ReferenceOf(BookNameOf(module, last.testament, last.book), last);
  }
  const bool wholeChapters = first.verse == 1 && last.verse == VerseMax(module, last);
  std::string name = book + " " + std::to_string(first.chapter);
  if (wholeChapters) return first.chapter == last.chapter ? name : name + "-" + std::to_string(last.chapter);
  name += ":" + std::to_string(first.verse);
  if (first.chapter != last.chapter)
    return name + "-" + std::to_string(last.chapter) + ":" + std::to_string(last.verse);
  return first.verse == last.verse ? name : name + "-" + std::to_string(last.verse);
}

// Parses one part of a list ("Rom 8:28" or, after it, "12:1-2"), read
// against the part before it; adds its ranges.
// The module's book names in lower case, each with its OSIS name, which
// SWORD's parser reads in any language; some names it gives it does not
// read back ("Esther (Greek)").
const std::vector<std::pair<std::string, std::string>>& OwnBookNames(const BibleModule& module) {
  static std::map<std::string, std::vector<std::pair<std::string, std::string>>> names;
  auto [found, added] = names.try_emplace(module.name);
  auto key = KeyOf(module, false);
  if (!added || !key) return found->second;
  for (int testament = 1; testament <= 2; ++testament) {
    key->setTestament(char(testament));
    const int count = key->getBookMax();
    for (int book = 1; book <= count; ++book) {
      SetKey(key.get(), {testament, book, 1, 1});
      found->second.push_back({Lowered(key->getBookName()), key->getOSISBookName()});
    }
  }
  return found->second;
}

// A segment that starts with one of the module's own book names, with the
// book's OSIS name instead.
std::string WithOsisBookName(const BibleModule& module, const std::string& segment) {
  const std::string words = BookWords(segment);
  const std::string lowered = Lowered(words);
  for (const auto& [name, osis] : OwnBookNames(module)) {
    if (name == lowered) return osis + segment.substr(words.size());
  }
  return segment;
}

bool ParseSegment(const BibleModule& module, const std::string& segment, const std::string& previous, Passage* passage,
                  std::string* reason) {
  const bool namesBook = StartsWithBook(segment);
  if (!namesBook && previous.empty()) {
    *reason = "the reference names no book";
    return false;
  }
  if (namesBook && !OnlyNumbersAfterBook(module, segment)) {
    Book book;
    *reason = FindBook(module, BookWords(segment), &book) ? "the chapter and verse cannot be read"
                                                          : "there is no book called \"" + BookWords(segment) + "\"";
    return false;
  }
  if (!namesBook && segment.find_first_not_of("0123456789 .:,-") != std::string::npos) {
    *reason = "the chapter and verse cannot be read";
    return false;
  }
  auto key = KeyOf(module, false);
  if (!key) {
    *reason = "the module " + module.name + " has no verse key";
    return false;
  }
  const std::string parsed = namesBook ? WithOsisBookName(module, segment) : segment;
  sword::ListKey list = key->parseVerseList(parsed.c_str(), namesBook ? nullptr : previous.c_str(), true, true);
  if (list.popError() || list.getCount() == 0) {
    *reason = "there is no book called \"" + BookWords(segment) + "\"";
    return false;
  }
  for (long i = 0; i < list.getCount(); ++i) {
    auto* element = dynamic_cast<sword::VerseKey*>(list.getElement(i));
    if (!element) {
      *reason = "the chapter and verse cannot be read";
      return false;
    }
    VerseId first = IdOf(element->isBoundSet() ? element->getLowerBound() : *element);
    VerseId last = IdOf(element->isBoundSet() ? element->getUpperBound() : *element);
    if (!CheckVerse(module, first, reason) || !CheckVerse(module, last, reason)) return false;
    if (Order(last) < Order(first)) {
      *reason = "the passage ends before it starts";
      return false;
    }
    // A book named alone opens at its first chapter; so does a book of one
    // chapter with "1" ("Jude 1"), where other numbers are verses ("Jude 3").
    const bool chapterOne = ChapterMax(module, first) == 1 && Trimmed(segment.substr(BookWords(segment).size())) == "1";
    if (namesBook && (NamesBookAlone(segment) || chapterOne)) {
      // From its start, whatever verse SWORD made of the rest ("Re :v" is
      // Revelation 5:1 to it).
      first = {first.testament, first.book, 1, 1};
      last = {first.testament, first.book, 1, VerseMax(module, first)};
    }
    passage->ranges.push_back({first, last});
  }
  return true;
}

// The index in its testament's files of each book's first entry (its
// introduction), and of the entry after the testament's last verse.
struct TestamentLayout {
  std::vector<std::pair<long, std::string>> books;  // first entry, name
  long end = 0;
};

TestamentLayout LayoutOf(const BibleModule& module, int testament) {
  TestamentLayout layout;
  auto key = KeyOf(module, false);
  if (!key) return layout;
  key->setIntros(true);
  key->setTestament(char(testament));
  const int count = key->getBookMax();
  for (int book = 1; book <= count; ++book) {
    SetKey(key.get(), {testament, book, 1, 1});
    const std::string name = key->getBookName();
    key->setChapter(0);
    key->setVerse(0);
    layout.books.push_back({key->getTestamentIndex(), name});
    key->setChapter(key->getChapterMax());
    key->setVerse(key->getVerseMax());
    layout.end = std::max(layout.end, key->getTestamentIndex() + 1);
  }
  return layout;
}

// The books that hold the entries, in order, each once; the testament's
// name when that is all of them. Entries before the first book (headings of
// the module and the testament) name no book.
std::vector<std::string> BooksOfEntries(const TestamentLayout& layout, const std::vector<uint32_t>& entries,
                                        int testament) {
  std::vector<std::string> books;
  for (const uint32_t entry : entries) {
    const std::string* name = nullptr;
    for (const auto& [first, book] : layout.books) {
      if (first <= long(entry)) name = &book;
    }
    if (name && (books.empty() || books.back() != *name)) books.push_back(*name);
  }
  if (books.size() > 1 && books.size() == layout.books.size())
    return {testament == 1 ? "the Old Testament" : "the New Testament"};
  return books;
}

// The entries of each testament a passage reads, from the first to the
// last (one run in each testament).
void PassageEntries(const BibleModule& module, const Passage& passage, const TestamentLayout (&layouts)[2],
                    ModuleFiles& files) {
  auto key = KeyOf(module, false);
  ModuleFiles::Entries* entries = files.entries;
  entries[0] = entries[1] = {SIZE_MAX, 0};
  const auto take = [&](int testament, size_t first, size_t end) {
    entries[testament - 1] = {std::min(entries[testament - 1].first, first), std::max(entries[testament - 1].end, end)};
  };
  for (const auto& [first, last] : passage.ranges) {
    SetKey(key.get(), first);
    const auto from = size_t(key->getTestamentIndex());
    SetKey(key.get(), last);
    const auto to = size_t(key->getTestamentIndex()) + 1;
    if (first.testament == last.testament) {
      take(first.testament, from, to);
    } else {
      take(1, from, size_t(layouts[0].end));
      take(2, 0, to);
    }
  }
  for (ModuleFiles::Entries& testament : files.entries) testament.first = std::min(testament.first, testament.end);
}

// What cannot be read of the module, or of the passage when one is given;
// empty when all of it can.
std::string DamageOf(const BibleModule& module, const Passage* passage) {
  sword::SWModule* sword = SwordModule(module);
  if (!sword) return {};
  ModuleFiles files{ModuleEntry(module, "AbsoluteDataPath"),   ModuleEntry(module, "ModDrv"),
                    ModuleEntry(module, "BlockType"),          ModuleEntry(module, "CompressType"),
                    !ModuleEntry(module, "CipherKey").empty(), {}};
  const TestamentLayout layouts[2] = {LayoutOf(module, 1), LayoutOf(module, 2)};
  files.entries[0] = {0, size_t(layouts[0].end)};
  files.entries[1] = {0, size_t(layouts[1].end)};
  if (passage) PassageEntries(module, *passage, layouts, files);
  const ModuleDamage damage = CheckModuleFiles(files);
  if (!damage.checked) return {};
  if (!damage.anyData) return "the data of the module " + module.name + " is missing (" + files.dataPath + ")";
  std::vector<std::string> books;
  std::string reason;
  for (int testament = 0; testament < 2; ++testament) {
    const TestamentDamage& found = damage.testaments[testament];
    if (found.reason.empty()) continue;
    if (reason.empty()) reason = found.reason;
    for (std::string& book : BooksOfEntries(layouts[testament], found.entries, testament + 1))
      books.push_back(std::move(book));
  }
  if (reason.empty()) return {};
  std::string what = books.empty()       ? std::string("its text")
                     : books.size() == 1 ? books[0]
                     : books.size() == 2 ? books[0] + " and " + books[1]
                                         : books[0] + " and " + std::to_string(books.size() - 1) + " other books";
  return "the module " + module.name + " is damaged: " + what + " cannot be read (" + reason + ")";
}

}  // namespace

const std::vector<BibleModule>& BibleModules() {
  static const std::vector<BibleModule> modules = [] {
    std::vector<BibleModule> found;
    for (const auto& [name, sword] : Manager().getModules()) {
      if (std::string(sword->getType()) != "Biblical Texts") continue;
      const char* abbreviation = sword->getConfigEntry("Abbreviation");
      found.push_back({name.c_str(), abbreviation ? abbreviation : name.c_str(), sword->getDescription()});
    }
    return found;
  }();
  return modules;
}

const BibleModule* FindModule(const std::string& asked) { return FindModuleIn(BibleModules(), asked); }

const BibleModule* DefaultModule() { return DefaultModuleIn(BibleModules()); }

std::string InstallAdvice(const std::string& asked) {
  if (!BlockingConfiguration().empty()) {
    return "no module is read while SWORD's configuration file " + BlockingConfiguration() +
           " is not a regular file (remove it or put a regular file in its place)";
  }
  const std::string wanted = Lowered(asked);
  if (wanted == "web" || wanted.starts_with("engweb")) return "apt install sword-text-web";
  if (wanted == "rv1909" || wanted.starts_with("sparv")) return "apt install sword-text-sparv";
  if (wanted.empty() || wanted == "kjv" || wanted.starts_with("engkjv")) return "apt install sword-text-kjv";
  return "install the SWORD module " + asked + " (for example with installmgr), or apt install sword-text-kjv";
}

bool ParseReference(const BibleModule& module, const std::string& text, Passage* passage, std::string* reason) {
  *passage = Passage{};
  const std::string whole = Trimmed(text);
  if (whole.empty()) {
    *reason = "no reference was given";
    return false;
  }
  if (whole.size() > MaxReferenceLength) {
    *reason = "the reference is longer than " + std::to_string(MaxReferenceLength) + " characters";
    return false;
  }
  std::string previous;
  size_t start = 0;
  while (start <= whole.size()) {
    const size_t end = SegmentEnd(whole, start);
    const std::string segment = WithNumberedBooks(Trimmed(whole.substr(start, end - start)));
    if (segment.empty() || !ClosedRanges(segment)) {
      *reason = "the chapter and verse cannot be read";
      return false;
    }
    if (!ParseSegment(module, segment, previous, passage, reason)) return false;
    const VerseId& last = passage->ranges.back().second;
    previous = WithOsisBookName(module, ReferenceOf(BookNameOf(module, last.testament, last.book), last));
    start = end + 1;
  }
  for (const auto& [first, last] : passage->ranges) {
    if (!passage->name.empty()) passage->name += "; ";
    passage->name += RangeName(module, first, last);
  }
  return true;
}

std::vector<Verse> PassageVerses(const BibleModule& module, const Passage& passage, size_t limit) {
  std::vector<Verse> verses;
  sword::SWModule* sword = SwordModule(module);
  auto key = KeyOf(module, true);
  if (!sword || !key) return verses;
  for (const auto& [first, last] : passage.ranges) {
    SetKey(key.get(), first);
    while (verses.size() < limit && Order(IdOf(*key)) <= Order(last)) {
      verses.push_back(VerseAt(sword, *key));
      key->increment();
      if (key->popError()) break;
    }
  }
  return verses;
}

std::vector<Verse> ChaptersAround(const BibleModule& module, const Passage& passage, int maxChapters) {
  if (passage.ranges.empty()) return {};
  VerseId first = passage.ranges.front().first;
  VerseId last = passage.ranges.back().second;
  if (first.testament != last.testament || first.book != last.book || last.chapter - first.chapter >= maxChapters) {
    last = {first.testament, first.book, std::min(first.chapter + maxChapters - 1, ChapterMax(module, first)), 1};
  }
  first.verse = 1;
  last.verse = VerseMax(module, last);
  Passage chapters;
  chapters.ranges.push_back({first, last});
  return PassageVerses(module, chapters);
}

bool InPassage(const Passage& passage, const VerseId& id) {
  return std::any_of(passage.ranges.begin(), passage.ranges.end(), [&](const auto& range) {
    return Order(range.first) <= Order(id) && Order(id) <= Order(range.second);
  });
}

bool AnyText(const std::vector<Verse>& verses) {
  return std::any_of(verses.begin(), verses.end(), [](const Verse& verse) { return !verse.text.empty(); });
}

bool ModuleReadable(const BibleModule& module, std::string* reason) {
  static std::map<std::string, std::string> damages;
  auto [found, added] = damages.try_emplace(module.name);
  if (added) found->second = DamageOf(module, nullptr);
  *reason = found->second;
  return reason->empty();
}

bool PassageReadable(const BibleModule& module, const Passage& passage, std::string* reason) {
  *reason = DamageOf(module, &passage);
  return reason->empty();
}

void ForEachVerse(const BibleModule& module, const std::function<void(const Verse&)>& visit) {
  sword::SWModule* sword = SwordModule(module);
  auto key = KeyOf(module, true);
  if (!sword || !key) return;
  key->setPosition(sword::TOP);
  for (; !key->popError(); key->increment()) {
    if (key->getChapter() < 1 || key->getVerse() < 1) continue;
    visit(VerseAt(sword, *key));
  }
}

std::vector<Book> BooksOf(const BibleModule& module) {
  std::vector<Book> books;
  auto key = KeyOf(module, false);
  if (!key) return books;
  for (int testament = 1; testament <= 2; ++testament) {
    key->setTestament(char(testament));
    const int count = key->getBookMax();
    for (int book = 1; book <= count; ++book) {
      books.push_back(
          {testament, book, BookNameOf(module, testament, book), ChapterMax(module, {testament, book, 1, 1})});
    }
  }
  return books;
}

std::vector<Book> DeuterocanonicalBooks(const BibleModule& module) {
  static const std::vector<std::string> HebrewCanon = {
      "Gen",  "Exod", "Lev",  "Num",  "Deut", "Josh",  "Judg", "Ruth", "1Sam", "2Sam", "1Kgs", "2Kgs", "1Chr",
      "2Chr", "Ezra", "Neh",  "Esth", "Job",  "Ps",    "Prov", "Eccl", "Song", "Isa",  "Jer",  "Lam",  "Ezek",
      "Dan",  "Hos",  "Joel", "Amos", "Obad", "Jonah", "Mic",  "Nah",  "Hab",  "Zeph", "Hag",  "Zech", "Mal"};
  std::vector<Book> books;
  auto key = KeyOf(module, false);
  if (!key) return books;
  for (const Book& book : BooksOf(module)) {
    if (book.testament != 1) continue;
    SetKey(key.get(), {book.testament, book.book, 1, 1});
    const char* osis = key->getOSISBookName();
    if (osis == nullptr || std::find(HebrewCanon.begin(), HebrewCanon.end(), osis) != HebrewCanon.end()) continue;
    // The first verse of each chapter: a book of the versification that the
    // module leaves out has none, and some books start after chapter 1.
    Passage openings{{}, book.name};
    for (int chapter = 1; chapter <= book.chapters; ++chapter) {
      const VerseId opening = {book.testament, book.book, chapter, 1};
      openings.ranges.push_back({opening, opening});
    }
    if (AnyText(PassageVerses(module, openings))) books.push_back(book);
  }
  return books;
}

bool FindBook(const BibleModule& module, const std::string& text, Book* book) {
  const std::string name = WithNumberedBooks(Trimmed(text));
  if (!StartsWithBook(name) || name.find_first_of("0123456789", 1) != std::string::npos || name.size() > 60) {
    return false;
  }
  auto key = KeyOf(module, false);
  if (!key) return false;
  sword::ListKey list = key->parseVerseList(WithOsisBookName(module, name).c_str(), nullptr, true, false);
  if (list.popError() || list.getCount() != 1) return false;
  auto* element = dynamic_cast<sword::VerseKey*>(list.getElement(0));
  if (!element) return false;
  const VerseId id = IdOf(element->isBoundSet() ? element->getLowerBound() : *element);
  *book = {id.testament, id.book, BookNameOf(module, id.testament, id.book), ChapterMax(module, id)};
  return true;
}

std::vector<ChapterWords> ChapterWordCounts(const BibleModule& module) {
  std::vector<ChapterWords> chapters;
  ForEachVerse(module, [&](const Verse& verse) {
    const VerseId& id = verse.id;
    if (chapters.empty() || chapters.back().testament != id.testament || chapters.back().book != id.book ||
        chapters.back().chapter != id.chapter) {
      chapters.push_back({id.testament, id.book, id.chapter, {}});
    }
    std::vector<int>& words = chapters.back().verseWords;
    if (size_t(id.verse) > words.size()) words.resize(size_t(id.verse), 0);
    words[size_t(id.verse) - 1] = WordCount(verse.text);
  });
  return chapters;
}

std::string ModuleSignature(const BibleModule& module) {
  sword::SWModule* sword = SwordModule(module);
  if (!sword) return {};
  const char* version = sword->getConfigEntry("Version");
  const char* path = sword->getConfigEntry("AbsoluteDataPath");
  return DataSignature(module.name, version ? version : "?", path ? path : "");
}

std::string ModuleEntry(const BibleModule& module, const std::string& key) {
  sword::SWModule* sword = SwordModule(module);
  const char* value = sword ? sword->getConfigEntry(key.c_str()) : nullptr;
  return value ? value : "";
}

// The places are those in $SWORD_PATH, the system, the home directory, and
// the folders the configuration names; the working folder is the root
// folder when SWORD looks ("./" and "../library/" are "/" and "/library/").
std::vector<std::string> SwordConfigurationPaths() {
  std::vector<std::string> prefixes = {"/", "/library/", "/etc/", "/usr/local/etc/"};
  for (const char* variable : {"SWORD_PATH", "HOME", "ALLUSERSPROFILE"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    const std::string base = std::string(value) + "/";
    if (std::strcmp(variable, "SWORD_PATH") == 0) prefixes.push_back(base);
    if (std::strcmp(variable, "HOME") == 0) {
      for (const char* under : {".sword/", "sword/", "Library/Application Support/Sword/"})
        prefixes.push_back(base + under);
    }
    if (std::strcmp(variable, "ALLUSERSPROFILE") == 0) prefixes.push_back(base + "Application Data/sword/");
  }
  char* prefixPath = nullptr;
  char* configPath = nullptr;
  sword::StringList augmented;
  char configType = 0;
  OutsideWorkingFolder([&] {
    sword::SWMgr::findConfig(&configType, &prefixPath, &configPath, &augmented);
    return 0;
  });
  if (prefixPath) prefixes.push_back(std::string(prefixPath) + (std::string(prefixPath).ends_with('/') ? "" : "/"));
  for (const sword::SWBuf& path : augmented) {
    const std::string prefix = path.c_str();
    prefixes.push_back(prefix + (prefix.ends_with('/') ? "" : "/"));
  }
  std::vector<std::string> paths;
  if (configPath) paths.push_back(configPath);
  delete[] prefixPath;
  delete[] configPath;
  for (const std::string& prefix : prefixes) {
    for (const char* name : {"sword.conf", "mods.conf", "mods.d"}) paths.push_back(prefix + name);
  }
  std::vector<std::string> confs;
  for (const std::string& path : paths) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path, error)) confs.push_back(entry.path().string());
  }
  paths.insert(paths.end(), confs.begin(), confs.end());
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  return paths;
}

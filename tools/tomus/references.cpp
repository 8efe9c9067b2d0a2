// Book names and the reading of references. A book is found by its full
// name, one of the usual abbreviations, or a prefix of at least three
// letters that fits one book only; "1", "I" and "First" before a name are
// the same.
#include "tools/tomus/references.h"

#include <cctype>
#include <initializer_list>
#include <string_view>

namespace {

struct Book {
  const char* name;
  std::initializer_list<const char*> abbreviations;  // normalized: ordinal digit + lower-case letters
  bool singleChapter;
};

const Book Books[BookCount] = {
    {"Genesis", {"gen", "ge", "gn"}, false},
    {"Exodus", {"ex", "exo", "exod"}, false},
    {"Leviticus", {"lev", "le", "lv"}, false},
    {"Numbers", {"num", "nu", "nm", "nb"}, false},
    {"Deuteronomy", {"deut", "deu", "dt"}, false},
    {"Joshua", {"josh", "jos", "jsh"}, false},
    {"Judges", {"judg", "jdg", "jdgs", "jg"}, false},
    {"Ruth", {"rth", "ru"}, false},
    {"1 Samuel", {"1sam", "1sm", "1sa"}, false},
    {"2 Samuel", {"2sam", "2sm", "2sa"}, false},
    {"1 Kings", {"1kgs", "1ki", "1kin"}, false},
    {"2 Kings", {"2kgs", "2ki", "2kin"}, false},
    {"1 Chronicles", {"1chron", "1chr", "1ch"}, false},
    {"2 Chronicles", {"2chron", "2chr", "2ch"}, false},
    {"Ezra", {"ezr"}, false},
    {"Nehemiah", {"neh", "ne"}, false},
    {"Esther", {"esth", "est", "es"}, false},
    {"Job", {"jb"}, false},
    {"Psalms", {"ps", "psa", "psalm", "pslm", "psm", "pss"}, false},
    {"Proverbs", {"prov", "pro", "prv", "pr"}, false},
    {"Ecclesiastes", {"eccl", "ecc", "eccles", "ec", "qoh"}, false},
    {"Song of Solomon", {"song", "sos", "so", "songofsongs", "canticles"}, false},
    {"Isaiah", {"isa", "is"}, false},
    {"Jeremiah", {"jer", "je", "jr"}, false},
    {"Lamentations", {"lam", "la"}, false},
    {"Ezekiel", {"ezek", "eze", "ezk"}, false},
    {"Daniel", {"dan", "da", "dn"}, false},
    {"Hosea", {"hos", "ho"}, false},
    {"Joel", {"jl"}, false},
    {"Amos", {"am"}, false},
    {"Obadiah", {"obad", "ob"}, true},
    {"Jonah", {"jnh", "jon"}, false},
    {"Micah", {"mic", "mc"}, false},
    {"Nahum", {"nah", "na"}, false},
    {"Habakkuk", {"hab", "hb"}, false},
    {"Zephaniah", {"zeph", "zep", "zp"}, false},
    {"Haggai", {"hag", "hg"}, false},
    {"Zechariah", {"zech", "zec", "zc"}, false},
    {"Malachi", {"mal", "ml"}, false},
    {"Matthew", {"matt", "mat", "mt"}, false},
    {"Mark", {"mrk", "mar", "mk", "mr"}, false},
    {"Luke", {"luk", "lk"}, false},
    {"John", {"joh", "jhn", "jn"}, false},
    {"Acts", {"act", "ac"}, false},
    {"Romans", {"rom", "ro", "rm"}, false},
    {"1 Corinthians", {"1cor", "1co"}, false},
    {"2 Corinthians", {"2cor", "2co"}, false},
    {"Galatians", {"gal", "ga"}, false},
    {"Ephesians", {"eph", "ephes"}, false},
    {"Philippians", {"phil", "php", "pp"}, false},
    {"Colossians", {"col"}, false},
    {"1 Thessalonians", {"1thess", "1thes", "1th"}, false},
    {"2 Thessalonians", {"2thess", "2thes", "2th"}, false},
    {"1 Timothy", {"1tim", "1ti"}, false},
    {"2 Timothy", {"2tim", "2ti"}, false},
    {"Titus", {"tit"}, false},
    {"Philemon", {"philem", "phm", "phlm"}, true},
    {"Hebrews", {"heb"}, false},
    {"James", {"jas", "jm"}, false},
    {"1 Peter", {"1pet", "1pe", "1pt"}, false},
    {"2 Peter", {"2pet", "2pe", "2pt"}, false},
    {"1 John", {"1jn", "1jhn", "1jo"}, false},
    {"2 John", {"2jn", "2jhn", "2jo"}, true},
    {"3 John", {"3jn", "3jhn", "3jo"}, true},
    {"Jude", {"jud", "jd"}, true},
    {"Revelation", {"rev", "re", "rv", "revelations", "apocalypse"}, false},
};

constexpr int MaxNumber = 999;

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// The ordinal a book name starts with ("1", "I", "First", ...), as '1'..'3',
// and how many characters it takes; 0 when there is none.
char Ordinal(std::string_view text, size_t* length) {
  static const std::pair<std::string_view, char> words[] = {
      {"first", '1'}, {"second", '2'}, {"third", '3'}, {"iii", '3'}, {"ii", '2'}, {"i", '1'},
      {"1", '1'},     {"2", '2'},      {"3", '3'},
  };
  std::string lower;
  for (char c : text.substr(0, 6)) lower += char(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [word, digit] : words) {
    if (!std::string_view(lower).starts_with(word) || text.size() <= word.size()) continue;
    const char next = text[word.size()];
    // A Roman or spelled ordinal is a word of its own; a digit may touch the name.
    if (next == ' ' || next == '.' || (IsDigit(word[0]) && IsLetter(next))) {
      *length = word.size();
      return digit;
    }
  }
  *length = 0;
  return 0;
}

// A book name as a key: its ordinal digit, then its letters in lower case.
std::string NormalizedBook(std::string_view text) {
  size_t at = 0;
  std::string key;
  if (const char digit = Ordinal(text, &at)) key += digit;
  for (; at < text.size(); ++at) {
    if (IsLetter(text[at])) key += char(std::tolower(static_cast<unsigned char>(text[at])));
  }
  return key;
}

int FindByPrefix(const std::string& key) {
  if (key.size() < 3) return -1;
  int found = -1;
  for (int book = 0; book < BookCount; ++book) {
    if (!NormalizedBook(Books[book].name).starts_with(key)) continue;
    if (found >= 0) return -1;  // more than one book fits
    found = book;
  }
  return found;
}

// Reads a number of up to three digits at text[*at]; false when there is none.
bool ReadNumber(std::string_view text, size_t* at, int* number) {
  size_t end = *at;
  while (end < text.size() && IsDigit(text[end]) && end - *at < 4) ++end;
  if (end == *at || end - *at > 3) return false;
  *number = std::stoi(std::string(text.substr(*at, end - *at)));
  *at = end;
  return *number > 0 && *number <= MaxNumber;
}

void SkipBlanks(std::string_view text, size_t* at) {
  while (*at < text.size() && text[*at] == ' ') ++*at;
}

// "C" or "C:V" (":" or "."); verse 0 when there is none.
bool ReadPlace(std::string_view text, size_t* at, int* chapter, int* verse) {
  *verse = 0;
  if (!ReadNumber(text, at, chapter)) return false;
  if (*at < text.size() && (text[*at] == ':' || text[*at] == '.')) {
    ++*at;
    return ReadNumber(text, at, verse);
  }
  return true;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Where the chapter begins: the first digit after the book's ordinal.
size_t NumbersStart(std::string_view text) {
  size_t at = 0;
  Ordinal(text, &at);
  while (at < text.size() && !IsDigit(text[at])) ++at;
  return at;
}

// Turns the numbers read into a passage. In a one-chapter book a lone
// number is a verse ("Jude 3"), except 1 alone, the whole book; a range of
// whole chapters may not end in a verse.
bool BuildPassage(int book, int a, int b, bool range, int c, int d, Passage* passage, std::string* reason) {
  passage->book = book;
  const bool wholeBook = a == 1 && !range;
  if (Books[book].singleChapter && b == 0 && !wholeBook) {
    b = a;
    a = 1;
    if (range && d == 0) d = c, c = 1;
  }
  if (!range) c = a, d = b;
  if (range && b != 0 && d == 0) d = c, c = a;  // "C:V-V"
  if (b == 0 && d != 0) {
    *reason = "a range of whole chapters cannot end at a verse";
    return false;
  }
  *passage = Passage{book, a, b, c, d};
  if (c < a || (c == a && d < b)) {
    *reason = "the passage ends before it starts";
    return false;
  }
  return true;
}

}  // namespace

const char* BookName(int book) { return book >= 0 && book < BookCount ? Books[book].name : ""; }

bool IsSingleChapterBook(int book) { return book >= 0 && book < BookCount && Books[book].singleChapter; }

int FindBook(const std::string& text) {
  const std::string key = NormalizedBook(Trimmed(text));
  if (key.empty()) return -1;
  for (int book = 0; book < BookCount; ++book) {
    if (NormalizedBook(Books[book].name) == key) return book;
    for (const char* abbreviation : Books[book].abbreviations) {
      if (key == abbreviation) return book;
    }
  }
  return FindByPrefix(key);
}

bool ParseReference(const std::string& text, Passage* passage, std::string* reason) {
  const std::string_view reference = Trimmed(text);
  if (reference.empty()) {
    *reason = "no reference was given";
    return false;
  }
  const size_t numbers = NumbersStart(reference);
  const std::string bookText(reference.substr(0, numbers));
  const int book = FindBook(bookText);
  if (book < 0) {
    *reason = "there is no book called \"" + std::string(Trimmed(bookText)) + "\"";
    return false;
  }
  size_t at = numbers;
  int a = 0, b = 0, c = 0, d = 0;
  bool range = false;
  bool read = ReadPlace(reference, &at, &a, &b);
  SkipBlanks(reference, &at);
  if (read && at < reference.size() && reference[at] == '-') {
    ++at;
    SkipBlanks(reference, &at);
    range = true;
    read = ReadPlace(reference, &at, &c, &d);
  }
  if (!read || at != reference.size()) {
    *reason = "the chapter and verse cannot be read";
    return false;
  }
  return BuildPassage(book, a, b, range, c, d, passage, reason);
}

std::string PassageName(const Passage& passage) {
  std::string name = std::string(BookName(passage.book)) + " " + std::to_string(passage.firstChapter);
  if (passage.firstVerse) name += ":" + std::to_string(passage.firstVerse);
  const bool sameChapter = passage.lastChapter == passage.firstChapter;
  if (sameChapter && passage.lastVerse == passage.firstVerse) return name;
  name += "-";
  if (!sameChapter) name += std::to_string(passage.lastChapter) + (passage.lastVerse ? ":" : "");
  if (passage.lastVerse) name += std::to_string(passage.lastVerse);
  return name;
}

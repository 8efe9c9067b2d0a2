// Reading the King James text. Each line is "<book><chapter>:<verse> <words>";
// the book abbreviation is that of the text's own numbering ("Ge", "1Sm")
// and only its changes matter: the books come in the order of BookName.
#include "tools/tomus/kjv_text.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

using Chapter = std::vector<std::string>;  // verse n at n - 1

struct KingJamesText {
  bool loaded = false;
  std::vector<std::vector<Chapter>> books;  // book, then chapter n at n - 1
};

KingJamesText& TheText() {
  static KingJamesText text;
  return text;
}

const std::string NoVerse;

// One line of the text split up; false for a line that is not a verse.
struct VerseLine {
  std::string book;
  int chapter = 0;
  int verse = 0;
  std::string words;
};

bool ParseLine(const std::string& line, VerseLine* verse) {
  const size_t blank = line.find(' ');
  const size_t colon = line.find(':');
  if (blank == std::string::npos || colon == std::string::npos || colon > blank) return false;
  size_t digits = colon;
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(line[digits - 1]))) --digits;
  if (digits == 0 || digits == colon || colon + 1 == blank || colon - digits > 3 || blank - colon > 4) return false;
  verse->book = line.substr(0, digits);
  verse->chapter = std::atoi(line.substr(digits, colon - digits).c_str());
  verse->verse = std::atoi(line.substr(colon + 1, blank - colon - 1).c_str());
  verse->words = line.substr(blank + 1);
  return verse->chapter > 0 && verse->verse > 0;
}

// Files the verse under the current book; a new abbreviation starts the
// next book. Verses must come in order.
bool AddVerse(KingJamesText& text, std::string* lastBook, const VerseLine& verse) {
  if (verse.book != *lastBook) {
    if (text.books.size() == BookCount) return false;
    text.books.emplace_back();
    *lastBook = verse.book;
  }
  std::vector<Chapter>& chapters = text.books.back();
  if (verse.chapter == int(chapters.size()) + 1) chapters.emplace_back();
  if (verse.chapter != int(chapters.size()) || verse.verse != int(chapters.back().size()) + 1) return false;
  chapters.back().push_back(verse.words);
  return true;
}

bool InText(int book, int chapter) {
  return book >= 0 && book < int(TheText().books.size()) && chapter > 0 && chapter <= ChapterCount(book);
}

}  // namespace

std::string KingJamesTextPath() {
  const char* path = std::getenv("TOMUS_KJV");
  return path && *path ? path : TOMUS_KJV_TEXT;
}

bool LoadKingJamesText(const std::string& path, std::string* reason) {
  std::ifstream file(path);
  if (!file) {
    *reason = "The King James text was not found at " + path + ".";
    return false;
  }
  KingJamesText text;
  std::string line, lastBook;
  VerseLine verse;
  while (std::getline(file, line)) {
    if (!ParseLine(line, &verse) || !AddVerse(text, &lastBook, verse)) {
      *reason = "The King James text at " + path + " is damaged.";
      return false;
    }
  }
  if (text.books.size() != BookCount) {
    *reason = "The King James text at " + path + " does not hold all 66 books.";
    return false;
  }
  text.loaded = true;
  TheText() = std::move(text);
  return true;
}

bool KingJamesTextLoaded() { return TheText().loaded; }

int ChapterCount(int book) {
  return book >= 0 && book < int(TheText().books.size()) ? int(TheText().books[book].size()) : 0;
}

int VerseCount(int book, int chapter) {
  return InText(book, chapter) ? int(TheText().books[book][chapter - 1].size()) : 0;
}

const std::string& VerseText(int book, int chapter, int verse) {
  if (verse < 1 || verse > VerseCount(book, chapter)) return NoVerse;
  return TheText().books[book][chapter - 1][verse - 1];
}

bool PassageInText(const Passage& passage, std::string* reason) {
  const std::string book = BookName(passage.book);
  for (int chapter : {passage.firstChapter, passage.lastChapter}) {
    if (!InText(passage.book, chapter)) {
      *reason = book + " has " + std::to_string(ChapterCount(passage.book)) + " chapters";
      return false;
    }
  }
  const std::pair<int, int> places[] = {{passage.firstChapter, passage.firstVerse},
                                        {passage.lastChapter, passage.lastVerse}};
  for (const auto& [chapter, verse] : places) {
    if (verse > VerseCount(passage.book, chapter)) {
      *reason = book + " " + std::to_string(chapter) + " has " + std::to_string(VerseCount(passage.book, chapter)) +
                " verses";
      return false;
    }
  }
  return true;
}

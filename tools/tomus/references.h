// Scripture references as people write them: a book by its name or one of
// the usual abbreviations ("Gen", "1 Cor", "Ps"), a chapter, a verse and
// ranges: "Genesis 1", "Gen 1-2", "John 3:16", "Rom 8:28-30",
// "Gen 1:31-2:3", "Jude 3" (a one-chapter book counts verses).
#pragma once

#include <string>

constexpr int BookCount = 66;

// The books in the order of the text, by the names Tomus shows.
const char* BookName(int book);
// Whether a book has a single chapter (a lone number is then a verse).
bool IsSingleChapterBook(int book);

// A passage: book 0..65, from chapter:verse to chapter:verse, both ends
// included. Verse 0 at the start and at the end means the whole chapter.
struct Passage {
  int book = -1;
  int firstChapter = 0;
  int firstVerse = 0;
  int lastChapter = 0;
  int lastVerse = 0;
};

// The book named by text (letter case, dots and blanks do not matter), or
// -1 when no book or more than one book has that name.
int FindBook(const std::string& text);

// Parses a reference; on failure returns false and says why in reason.
bool ParseReference(const std::string& text, Passage* passage, std::string* reason);

// The passage written out: "Genesis 1", "John 3:16", "Romans 8:28-30",
// "Genesis 1:31-2:3".
std::string PassageName(const Passage& passage);

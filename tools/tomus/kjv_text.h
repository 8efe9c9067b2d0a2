// The King James text, one verse a line as the `bible -f` command of
// Debian's bible-kjv writes it ("Ge1:1 In the beginning..."), generated at
// build time and read once at start-up.
#pragma once

#include <string>

#include "tools/tomus/references.h"

// Where the text is: $TOMUS_KJV when set, else the file made by the build.
std::string KingJamesTextPath();

// Reads the text; false (and why) when the file is missing or does not
// hold all 66 books.
bool LoadKingJamesText(const std::string& path, std::string* reason);
bool KingJamesTextLoaded();

// Counts of the loaded text; 0 for a book or chapter it does not have.
int ChapterCount(int book);
int VerseCount(int book, int chapter);
// The words of a verse; empty when there is no such verse.
const std::string& VerseText(int book, int chapter, int verse);

// True when every chapter and verse of the passage is in the text;
// otherwise false and what is missing.
bool PassageInText(const Passage& passage, std::string* reason);

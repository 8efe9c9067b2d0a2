// SPDX-License-Identifier: GPL-2.0-or-later
// Verse texts as plain text with the spacing of the module's source. SWORD's
// plain rendering drops markup without a trace, so words on either side of
// a removed note run together ("God" and its note and "created" become
// "Godcreated"), as do two marked words its source writes without a blank
// between their elements ("allí</w><transChange>también"). So the raw
// entry is prepared before SWORD renders it: each such boundary gets a
// mark, and what the plain rendering would leak (Strong's and morphology
// attributes, stray USFM codes such as "\nd") goes. The rendered text is
// then tidied: a mark between two words (or after punctuation that ends a
// phrase, before a word or an opening quotation mark) becomes a blank,
// runs of blanks become one. Neither step needs SWORD.
#pragma once

#include <string>

// The raw OSIS (or other angle-bracket markup) entry, marked for tidying.
std::string PreparedForPlainText(const std::string& raw);

// The text SWORD rendered from a prepared entry, tidied: one blank between
// words, none at the ends, no marks left.
std::string TidiedVerseText(const char* rendered);

// The paragraph boundaries a raw entry's markup gives at its verse: a
// paragraph element or milestone that starts or ends in it (OSIS "p",
// "div" and "milestone" of type "x-p" or "paragraph", "lb" of type
// "x-begin-paragraph" or "x-end-paragraph", GBF's "CM"), or the pilcrow
// that opens a paragraph in the King James text ("¶ And God said").
struct ParagraphMarks {
  bool opens = false;   // a paragraph begins with this verse
  bool closes = false;  // a paragraph ends with it: the next verse begins one
};
ParagraphMarks ParagraphMarksOf(const std::string& raw);

// The words of a plain text: blank-separated runs that hold a letter or
// digit of any script ("—" alone is no word, "God’s" is one).
int WordCount(const std::string& text);

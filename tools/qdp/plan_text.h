// SPDX-License-Identifier: GPL-2.0-or-later
// The written form of a plan's days: references in the module's book names,
// in a form Tomus reads back ("Exodus 40; Leviticus 1-2", "Psalms 1, 31,
// 61", "Psalms 119:1-88"), and, for a package with text, each passage's
// verses set out under headings, in paragraphs, with marked numbers.
#pragma once

#include <functional>
#include <string>

#include "bible_outline.h"

// "Genesis 1", "Genesis 1-3", "Psalms 119:1-88", "Matthew 1:18-2:12".
std::string PassageName(const BibleOutline& outline, const PlanPassage& passage);

// The passages of a reading: whole chapters that follow in one book joined
// with ", " after the book's name once, everything else with "; ".
std::string ReadingName(const BibleOutline& outline, const Reading& reading);

// The references of a day: the reading, or "Morning: ... / Evening: ..."
// for a day of two readings (the form the concordance links read; the
// labels stay in English whatever the module's language, as the links find
// the readings by them).
std::string DayReferences(const BibleOutline& outline, const PlanDay& day);

// A verse's text.
using VerseTextOf = std::function<const std::string&(const VersePlace&)>;
// Whether the module begins a paragraph with a verse.
using OpensParagraphAt = std::function<bool(const VersePlace&)>;

// The bytes a verse takes in a day's text: its marked number, its text, a
// paragraph code when it begins a paragraph within its chapter, and at a
// chapter's first verse the heading of the whole chapter ("Ruth 2"); a
// book's name takes bookNameBytes.
uint32_t VerseBytes(const VersePlace& place, size_t bookNameBytes, size_t textBytes, bool opensParagraph);

// The passages of a day set out with the layout codes of
// packages/package_layout.h: each chapter of a passage under a heading that
// names the part read ("Genesis 2", "Psalms 119:1-88"), a new paragraph
// wherever the module begins one, each verse number marked, every code
// after a blank: " <H>Ruth 1<P> <V>1 Now it came to pass ... <V>2 And the
// name ...". A reader that drops the codes reads "Ruth 1 1 Now it came to
// pass ... 2 And the name ...".
std::string DayPassagesText(const BibleOutline& outline, const PlanDay& day, const VerseTextOf& textOf,
                            const OpensParagraphAt& opensParagraph);

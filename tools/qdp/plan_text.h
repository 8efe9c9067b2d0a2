// SPDX-License-Identifier: GPL-2.0-or-later
// The written form of a plan's days: references in the module's book names,
// in a form Tomus reads back ("Exodus 40; Leviticus 1-2", "Psalms 1, 31,
// 61", "Psalms 119:1-88"), and, for a package with text, each passage's
// verses with their numbers inline.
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

// The bytes a verse takes in a day's text: its number ("3 ", or "2:1 " at a
// chapter's start) and its text with a blank after it.
uint32_t VerseBytes(const VersePlace& place, size_t textBytes);

// The passages of a day, each headed by its name in brackets, the verses
// numbered inline: "[Genesis 1-2] 1:1 In the beginning ... 2 And the earth ...".
std::string DayPassagesText(const BibleOutline& outline, const PlanDay& day, const VerseTextOf& textOf);

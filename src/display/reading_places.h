// SPDX-License-Identifier: GPL-2.0-or-later
// Where each reading of the shown day lies on the page, which reading has
// the keyboard's attention, and moving the page to a reading. Readings are
// known by their index in the EntryList (0 for the first).
#pragma once

#include <vector>

#include "packages/entry_list.h"
#include "pm/os2def.h"

// A reading's place: from the top of its title to the top of the next
// reading (the gap between two readings included), in pixels from the top
// of the whole text.
struct READINGPLACE {
  LONG Top;
  LONG Bottom;
};
// Set by every pass of PaintDay, painting or measuring, in list order.
extern std::vector<READINGPLACE> ReadingPlaces;

// The reading the keyboard acts on when it was chosen by a jump (Ctrl+Down,
// Ctrl+Up, Go to) or a click, -1 when none was: then it is the reading at the top of
// the window. Relayout and the user's scrolling let it go.
extern SHORT AttentionReading;

// The entry of a reading, null when the list has no such reading.
PackageEntry* ReadingEntry(SHORT index);

// The reading of a package file, -1 when the day has none.
SHORT ReadingOfPackage(const char* wholeFileName);

// The reading under the point y of the client window (0 at its bottom), -1
// when y is below the last reading.
SHORT ReadingAtY(LONG y);

// The reading the keyboard acts on: the one chosen by a jump, else the one
// at the top of the window; -1 when the day has no reading.
SHORT ReadingWithAttention();

// The y of the client window (0 at its bottom) where the reading's top is
// shown, kept inside the window.
LONG ReadingTopY(SHORT index);

// Scrolls the page so that the reading's title is at the top of the window
// (as near as the scroll bar's steps and the end of the text allow) and
// gives it the keyboard's attention. Nothing for a reading not on the page.
void ShowReading(SHORT index);

// Button 1 at the point y of the client window gives the reading there the
// keyboard's attention, without scrolling; below the last reading it lets
// the attention go.
void AttendReadingAt(LONG y);

// Ctrl+Down (step 1) and Ctrl+Up (step -1): the next package's title, or
// the title of the reading in view (its own when the window shows it only
// from the middle, else the one before).
void StepReading(SHORT step);

// The next Relayout with reload shows the reading of this package file at
// the top of the window (Get packages' new package), when the day has one.
void ShowPackageAfterReload(const char* wholeFileName);

// Called by Relayout once the day is measured: lets the attention go and,
// after a reload, shows the package asked for.
void ReadingPlacesAfterRelayout(USHORT reload);

// SPDX-License-Identifier: GPL-2.0-or-later
// Cutting a scripture reference out of the shown day for the concordance
// link: which entry each link command uses and where its reference lies.
// Pure functions over an EntryList; the caller shows the messages.
#pragma once

#include "pm/os2def.h"

struct PackageEntry;

// The reference buffer: at most 39 characters and the terminator.
constexpr size_t ReferenceBufferSize = 40;

enum ExtractionResult {
  ReferenceFound,       // the buffer holds the reference to send (empty when the cuts left nothing)
  PackageMissing,       // no entry of the package the command needs
  ReferenceUnparsable,  // the entry is there but holds no reference to send
};

// Finds the entry for the link command (CmdMorningReading, CmdEveningReading,
// CmdQuizReference, CmdDailyVerse) in the list and copies its reference
// into reference (ReferenceBufferSize bytes, zero-filled first), cut at its
// last "," and then at its last "-". A reference longer than 39 characters
// is cut to 39 before that. An unknown command finds no package.
//
// The reading commands use the first reading plan in the list; the evening
// reading the first plan that has one. A plan that labels its readings
// ("Morning: Genesis 1-2 / Evening: Matthew 1") gives each by its label; in
// a plan without labels the morning reading is where the day's reading
// starts, the first passage its references name ("Genesis 1" of "Genesis
// 1-3"), and there is no evening reading.
ExtractionResult ExtractReference(USHORT command, const PackageEntry* list, char* reference);

// True when the list shows a reading plan but none with an evening
// reading: the Evening Bible reading has nothing to send.
bool EveningReadingMissing(const PackageEntry* list);

// The longest list of a reading's references: 255 characters and the
// terminator.
constexpr size_t ReadingReferencesSize = 256;

// The references of one reading, as a list Tomus reads ("Genesis 1-2;
// Matthew 1"), into list (ReadingReferencesSize bytes): a plan's from its
// first text piece (up to a "[" that starts the passage text), the labels
// "Morning:" and "Evening:" left out and "/" between the parts read as
// ";"; a quiz's from between the parentheses of its answer; any other
// reading's from its reference, without the dash before it. Quotation marks
// and control characters are left out, blanks run together and a longer
// list is cut after 255 characters. False (and an empty list) when nothing
// is left.
bool ReadingReferences(const PackageEntry* entry, char* list);

// The message and caption of a failed extraction, for that command.
PCSZ ExtractionMessage(USHORT command, ExtractionResult result);
PCSZ ExtractionCaption(ExtractionResult result);

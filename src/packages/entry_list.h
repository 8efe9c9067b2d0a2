// SPDX-License-Identifier: GPL-2.0-or-later
// The shown day's readings: one PackageEntry per enabled package that has a
// reading, in the order the directory search returned the files.
#pragma once

#include "packages/package_layout.h"
#include "pm/os2def.h"

// The fields hold what the package's records and the marker rules give,
// and the terminator.
constexpr size_t TextPieceSize = MaxRecordLength + 1;
constexpr size_t TitleSize = TitleFieldSize + 1;
constexpr size_t ReferenceSize = ReferenceLength + 1;
constexpr size_t FileNameSize = 13;        // an 8.3 name
constexpr size_t WholeFileNameSize = 256;  // any name the directory search gives
constexpr size_t FaceNameSize = 62;
constexpr SHORT DefaultFontSize = 18;

// One chunk of a reading's text.
struct TextPiece {
  char Text[TextPieceSize];
  TextPiece* Next;  // the following piece of the same reading, null for the last
};

// One package's reading for the shown day.
struct PackageEntry {
  TextPiece FirstPiece;  // its Next leads to the further pieces; its text is never empty
  char Marker;           // the package's reference marker, 0 for none
  char Title[TitleSize];
  char Reference[ReferenceSize];          // after the marker rules; may be empty
  char FileName[FileNameSize];            // as found, with its extension, cut to 12 characters
  char WholeFileName[WholeFileNameSize];  // as found, whole: what the font keys and Assign use
  char FaceName[FaceNameSize];
  SHORT FontSize;
  SHORT PlanDay;       // the plan day shown (0..364), -1 when the package is not a reading plan
  USHORT DayRead;      // a reading plan's shown day is marked read (days/days_read.h)
  USHORT LayoutCodes;  // the text keeps the package's layout codes (packages/package_layout.h)
  PackageEntry* Next;
};

// The head of the EntryList; null when the list is empty. The list owns
// every entry and each entry the pieces behind its FirstPiece.
extern PackageEntry* EntryList;

// Flags of the shown day, 0 at start.
extern USHORT ShowAnswers;     // quiz answers shown; toggled by Show answers, cleared by LoadDay
extern USHORT AnswersPresent;  // the shown day has a quiz; set by the package reader

// Rebuilds the EntryList for the current settings and date.
void LoadDay();

// Releases every entry and piece and leaves the list empty.
void FreeEntryList();

// Releases a chain of separately allocated pieces, from piece on (null: none).
void FreeTextPieces(TextPiece* piece);

// Bounded copies into fixed-width fields of size bytes: at most size - 1
// characters are kept and the field is always terminated.
void CopyField(char* field, size_t size, const char* text);
// Appends text behind what the field holds, within the same bound.
void AppendField(char* field, size_t size, const char* text);

// The pattern of enabled and disabled package files, and the text file.
constexpr const char* EnabledPackagePattern = "*.QDP";
constexpr const char* DisabledPackagePattern = "*.OFF";
constexpr const char* DayTextFileName = "QUILLDAY.TXT";

// SPDX-License-Identifier: GPL-2.0-or-later
// What the display tests share: fixed metrics for a recording presentation
// space, the lines a recording shows drawn, and readings built in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "packages/entry_list.h"
#include "pm/gpi.h"
#include "seams/seam.h"

// Every character but the blank is 10 pixels wide, a blank 5. The ascent
// is 12 pixels in any font, the descent 3.
constexpr LONG LetterWidth = 10;
constexpr LONG BlankWidth = 5;
constexpr LONG FixedAscent = 12;

inline PmRecordingMetrics FixedMetrics() {
  return {[](unsigned char c, LONG, USHORT) { return c == ' ' ? BlankWidth : LetterWidth; },
          [](LONG) { return FixedAscent; }, [](LONG) { return LONG(3); }};
}

// One GpiCharString as recorded: start, text and the break extra in force.
struct DrawnLine {
  LONG x;
  LONG y;
  std::string text;
  FIXED extra = 0;
  bool operator==(const DrawnLine&) const = default;
};

inline void PrintTo(const DrawnLine& line, std::ostream* out) {
  *out << "(" << line.x << ", " << line.y << ", \"" << line.text << "\", extra " << line.extra << ")";
}

inline std::vector<DrawnLine> DrawnLines(HPS hps) {
  std::vector<DrawnLine> lines;
  for (const PmGpiCall& call : PmSeamRecordedCalls(hps)) {
    if (call.call == "GpiCharString") lines.push_back({call.a, call.b, call.text, call.d});
  }
  return lines;
}

// The recorded calls of one name, in order.
inline std::vector<PmGpiCall> CallsNamed(HPS hps, const std::string& name) {
  std::vector<PmGpiCall> found;
  for (const PmGpiCall& call : PmSeamRecordedCalls(hps)) {
    if (call.call == name) found.push_back(call);
  }
  return found;
}

// A reading as LoadDay makes one, its text cut into pieces of up to 255
// characters. FreeEntryList releases it.
inline PackageEntry* NewEntry(const char* title, const std::string& text, char marker, const char* reference,
                              const char* face = "Liberation Serif", SHORT size = 18) {
  auto* entry = new PackageEntry{};
  CopyField(entry->Title, TitleSize, title);
  CopyField(entry->Reference, ReferenceSize, reference);
  CopyField(entry->FaceName, FaceNameSize, face);
  entry->Marker = marker;
  entry->FontSize = size;
  TextPiece* piece = &entry->FirstPiece;
  for (size_t at = 0;;) {
    const std::string part = text.substr(at, TextPieceSize - 1);
    CopyField(piece->Text, TextPieceSize, part.c_str());
    at += part.size();
    if (at >= text.size()) break;
    piece->Next = new TextPiece{};
    piece = piece->Next;
  }
  return entry;
}

// Makes the entries the EntryList, in order.
inline void UseEntries(const std::vector<PackageEntry*>& entries) {
  FreeEntryList();
  for (size_t i = 0; i + 1 < entries.size(); ++i) entries[i]->Next = entries[i + 1];
  EntryList = entries.empty() ? nullptr : entries.front();
}

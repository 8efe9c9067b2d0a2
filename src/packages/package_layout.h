// SPDX-License-Identifier: GPL-2.0-or-later
// The layout of a package file (docs/package-format.md) and the rules by
// which a day's reference is taken off the end of its text: what the
// program's reader and the package tool qdp both go by, written once so
// that qdp checks a package against the reader's own rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// ---- The header -------------------------------------------------------------
// The format byte, two reserved bytes and the title count come first.
constexpr size_t HeaderFixedSize = 4;
constexpr int MaxTitles = 7;
// A title record: a length byte, then a field of this many bytes.
constexpr size_t TitleFieldSize = 40;
constexpr size_t TitleRecordSize = 1 + TitleFieldSize;

// The DayTable: 32-bit little-endian offsets. Entry k is where slot k
// begins and entry k + 1 where it ends; entry DescriptionEntry is where the
// description record begins. The spare entries after it are never read.
constexpr size_t DaySlots = 366;
constexpr size_t DescriptionEntry = DaySlots;
constexpr size_t DayTableEntries = 370;
constexpr size_t DayTableBytes = 4 * DayTableEntries;
constexpr size_t SpareTableEntries = DayTableEntries - DaySlots - 1;

// The largest header: seven title records, the marker and the DayTable.
constexpr size_t LargestHeaderSize = HeaderFixedSize + TitleRecordSize * MaxTitles + 1 + DayTableBytes;

// A piece record (the records of a day and the description): a length
// byte, then at most this many bytes of text.
constexpr size_t MaxRecordLength = 255;
constexpr size_t PieceRecordSize = 1 + MaxRecordLength;

// The format bytes the program reads: 0, 1, 2, 10, 11, 12, ... 30, 31, 32.
constexpr bool IsAcceptedFormat(unsigned format) { return format <= 32 && format % 10 <= 2; }

// A package whose first title begins with this is a reading plan.
constexpr std::string_view ReadingPlanPrefix = "Through the Bible";
constexpr bool IsReadingPlanTitle(std::string_view firstTitle) {
  return firstTitle.substr(0, ReadingPlanPrefix.size()) == ReadingPlanPrefix;
}

// The DayTable's numbers as the file stores them.
constexpr uint32_t LittleEndian32(const unsigned char* bytes) {
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}
constexpr void PutLittleEndian32(unsigned char* bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

// ---- Layout codes ------------------------------------------------------------
// A package whose first reserved byte (just after the format byte) is
// LayoutCodesOn keeps three control bytes in its days' text, which set a
// passage out as a page of a Bible. Every other package, and a reader that
// does not know them, drops them with the other control bytes; the text
// around them is written so that it still reads as one paragraph then.
constexpr unsigned char LayoutCodesOn = 1;
// The text after it, up to the next heading or paragraph code, is a heading
// on a line of its own.
constexpr char HeadingCode = '\x1D';
// The text after it begins a new paragraph.
constexpr char ParagraphCode = '\x1E';
// The characters after it, up to the next blank, are a verse number.
constexpr char VerseNumberCode = '\x1F';

constexpr bool IsLayoutCode(char c) { return c == HeadingCode || c == ParagraphCode || c == VerseNumberCode; }

// ---- The reference at the end of a day ----------------------------------------
// The markers with a meaning of their own: the dash is shown as "- " before
// the reference, the backslash marks a quiz, whose reference is the answer.
// Any other marker is dropped from what is shown.
constexpr char DashMarker = '-';
constexpr char QuizMarker = '\\';

// The characters of the reference the program shows, after the marker rules.
constexpr size_t ReferenceLength = 255;
// The reference as it stands at the end of the text: the marker and up to
// this many characters after it; the rest is cut off.
constexpr size_t FoundReferenceLength = 1 + ReferenceLength;

// What the marker rules put before the reference shown, in the marker's place.
constexpr const char* ReferencePrefix(char marker) { return marker == DashMarker ? "- " : ""; }

// The longest reference, marker included, that a day can store and still
// have shown whole: the marker is dropped and its prefix takes its place.
constexpr size_t StoredReferenceLimit(char marker) {
  return 1 + ReferenceLength - std::string_view(ReferencePrefix(marker)).size();
}

// Which piece holds the day's reference and where in it the marker stands.
enum class ReferencePiece { None, Last, BeforeLast };
struct ReferenceStart {
  ReferencePiece piece;
  size_t at;  // the marker's position in that piece
};

// Where the day's reference starts, given its last two pieces (beforeLast
// empty when the day has one): the marker's last occurrence in the last
// piece, else its last occurrence in the piece before. A marker further
// back is text. Marker 0 stands for a package without references.
ReferenceStart FindReferenceStart(std::string_view beforeLast, std::string_view last, char marker);

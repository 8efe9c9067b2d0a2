// SPDX-License-Identifier: GPL-2.0-or-later
// The two readers of package files. Both read raw bytes from the first byte
// on, keep every field within its limit whatever the file says, stop at the
// end of the file, and close the file before they return.
#include "packages/package_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "days/day_index.h"
#include "days/days_read.h"
#include "packages/package_layout.h"
#include "packages/settings_record.h"

namespace {

constexpr size_t DescriptionSize = 256;
// A day of a damaged package whose DayTable puts the slot's end far beyond
// its start stops after this many pieces (about 1 MB of text), so one slot
// cannot take memory without bound even in a huge file.
constexpr size_t MaxPiecesPerSlot = 4096;

// A package is read with positioned reads into one buffer: a load costs an
// open, a read for the header, a read for the day's slot and a close. Each
// read asks for the bytes the header says the part has (the kernel's copy
// counts, a thousand times per load), at least one piece record, at most the
// buffer.
constexpr size_t PackageBufferSize = 4096;

// An open package file, the offset of the next byte to read, where the part
// being read should end, and the bytes read last (Buffer holds the file from
// BufferStart on).
struct PackageFile {
  int Descriptor;
  uint64_t Position;
  uint64_t ExpectedEnd;
  uint64_t BufferStart;
  size_t BufferLength;
  char Buffer[PackageBufferSize];
};

// What both readers take from the start of the file: format byte, titles,
// marker and DayTable.
struct PackageHeader {
  UCHAR Format;
  UCHAR Reserved[2];
  int StoredTitles;  // the title records kept: TitleCount limited to 0..7
  char Titles[MaxTitles][TitleFieldSize + 1];
  char Marker;
  ULONG DayTable[DayTableEntries];
};

// Reads the buffer afresh from the position; false at the end of the file or
// on an error, which ends the reading like the end of the file.
bool FillBuffer(PackageFile& file) {
  uint64_t wanted = file.ExpectedEnd > file.Position ? file.ExpectedEnd - file.Position : sizeof file.Buffer;
  wanted = std::clamp<uint64_t>(wanted, PieceRecordSize, sizeof file.Buffer);
  ssize_t got;
  do {
    got = pread(file.Descriptor, file.Buffer, wanted, static_cast<off_t>(file.Position));
  } while (got < 0 && errno == EINTR);
  file.BufferStart = file.Position;
  file.BufferLength = got > 0 ? static_cast<size_t>(got) : 0;
  return file.BufferLength > 0;
}

size_t ReadBytes(PackageFile& file, void* dest, size_t count) {
  char* out = static_cast<char*>(dest);
  size_t done = 0;
  while (done < count) {
    const uint64_t bufferEnd = file.BufferStart + file.BufferLength;
    if (file.Position < file.BufferStart || file.Position >= bufferEnd) {
      if (!FillBuffer(file)) break;
      continue;
    }
    const size_t run = std::min<uint64_t>(count - done, bufferEnd - file.Position);
    memcpy(out + done, file.Buffer + (file.Position - file.BufferStart), run);
    file.Position += run;
    done += run;
  }
  return done;
}

bool ReadByte(PackageFile& file, UCHAR& byte) { return ReadBytes(file, &byte, 1) == 1; }

// Moves the position to a part that should end at expectedEnd. Only the
// position moves: a part within the bytes already read costs no further read.
void SeekTo(PackageFile& file, ULONG offset, uint64_t expectedEnd) {
  file.Position = offset;
  file.ExpectedEnd = expectedEnd;
}

// Reads one 41-byte title record into title (null: read and dropped). A
// length byte above 40 keeps the whole 40-byte field.
bool ReadTitleRecord(PackageFile& file, char* title) {
  UCHAR length;
  char field[TitleFieldSize];
  if (!ReadByte(file, length) || ReadBytes(file, field, TitleFieldSize) != TitleFieldSize) return false;
  if (title) {
    size_t kept = std::min<size_t>(length, TitleFieldSize);
    memcpy(title, field, kept);
    title[kept] = '\0';
  }
  return true;
}

bool ReadDayTable(PackageFile& file, ULONG* table) {
  UCHAR bytes[DayTableBytes];
  if (ReadBytes(file, bytes, sizeof bytes) != sizeof bytes) return false;
  for (size_t i = 0; i < DayTableEntries; ++i) table[i] = LittleEndian32(bytes + 4 * i);
  return true;
}

// Reads the header from the first byte. A TitleCount above 7 still has all
// its records read, so that the marker and DayTable are found where the
// layout puts them, but only the first 7 are kept; a count of 0 or less has
// none. False when the file ends before the DayTable is complete.
bool ReadHeader(PackageFile& file, PackageHeader& header) {
  UCHAR count;
  UCHAR marker;
  if (!ReadByte(file, header.Format) || ReadBytes(file, header.Reserved, 2) != 2 || !ReadByte(file, count)) {
    return false;
  }
  // NOLINTNEXTLINE(bugprone-signed-char-misuse): the title count is stored as a signed byte; above 127 it is negative
  int titleCount = static_cast<signed char>(count);
  header.StoredTitles = std::clamp(titleCount, 0, MaxTitles);
  for (int i = 0; i < titleCount; ++i) {
    if (!ReadTitleRecord(file, i < MaxTitles ? header.Titles[i] : nullptr)) return false;
  }
  if (!ReadByte(file, marker)) return false;
  header.Marker = static_cast<char>(marker);
  return ReadDayTable(file, header.DayTable);
}

// Opens without waiting: a fifo put in a package's place gives an empty
// package instead of blocking the load.
bool OpenPackage(PackageFile& file, const char* fileName) {
  file.Descriptor = open(fileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  file.Position = 0;
  file.ExpectedEnd = LargestHeaderSize;
  file.BufferStart = 0;
  file.BufferLength = 0;
  return file.Descriptor >= 0;
}

void ClosePackage(PackageFile& file) { close(file.Descriptor); }

bool IsReadingPlan(const PackageHeader& header) {
  return header.StoredTitles > 0 && IsReadingPlanTitle(header.Titles[0]);
}

// The slot to read for the shown day, or -1 when the package has no reading:
// a reading plan outside the Date method, or a day index out of range. On
// 29 February a package tries its last slot first (ReadDaySlot); a reading
// plan shows 28 February's plan day again, from DayIndex.
int ChooseSlot(const PackageHeader& header) {
  if (DayIndex < 0 || size_t(DayIndex) >= DaySlots) return -1;
  if (!IsReadingPlan(header)) return LeapDayShown ? LeapDaySlot : DayIndex;
  if (Settings.QuoteMethod != QuoteMethodDate) return -1;
  return PlanDayOf(DayIndex, Settings.PlanOffset);
}

// Reads one piece record: its length byte, then that many bytes. A NUL byte
// cannot live in a terminated field and is dropped here, like the other
// control bytes later. False when the file ends before the length byte.
bool ReadPieceRecord(PackageFile& file, TextPiece& piece) {
  UCHAR length;
  piece.Next = nullptr;
  piece.Text[0] = '\0';
  if (!ReadByte(file, length)) return false;
  size_t got = ReadBytes(file, piece.Text, length);
  char* end = std::remove(piece.Text, piece.Text + got, '\0');
  *end = '\0';
  return true;
}

// Reads the slot's records into the entry: the first always, the next ones
// while the position lies before the slot's end and the file has bytes.
// False when a further piece could not be allocated.
bool ReadSlot(PackageFile& file, const PackageHeader& header, int slot, PackageEntry* entry) {
  SeekTo(file, header.DayTable[slot], header.DayTable[slot + 1]);
  if (!ReadPieceRecord(file, entry->FirstPiece)) return true;
  ULONG end = header.DayTable[slot + 1];
  TextPiece* last = &entry->FirstPiece;
  for (size_t pieces = 1; file.Position < end && pieces < MaxPiecesPerSlot; ++pieces) {
    TextPiece* piece = new (std::nothrow) TextPiece;
    if (!piece) return false;
    if (!ReadPieceRecord(file, *piece)) {
      delete piece;
      break;
    }
    last->Next = piece;
    last = piece;
  }
  return true;
}

void DropFurtherPieces(PackageEntry* entry) {
  FreeTextPieces(entry->FirstPiece.Next);
  entry->FirstPiece.Next = nullptr;
}

// Reads the chosen slot; a 29 February slot without a reading gives way to
// 28 February's (DayIndex), which then becomes the slot read.
bool ReadDaySlot(PackageFile& file, const PackageHeader& header, int& slot, PackageEntry* entry) {
  bool complete = ReadSlot(file, header, slot, entry);
  if (!complete || !LeapDayShown || slot != LeapDaySlot || entry->FirstPiece.Text[0] != '\0') return complete;
  DropFurtherPieces(entry);
  slot = DayIndex;
  return ReadSlot(file, header, slot, entry);
}

bool IsControlByte(char c) { return static_cast<UCHAR>(c) < 32; }

// Removes the control bytes from the text, but the layout codes of a
// package that uses them.
void RemoveControlBytes(TextPiece* piece, bool keepLayoutCodes) {
  for (; piece; piece = piece->Next) {
    char* end = std::remove_if(piece->Text, piece->Text + strlen(piece->Text), [keepLayoutCodes](char c) {
      return IsControlByte(c) && !(keepLayoutCodes && IsLayoutCode(c));
    });
    *end = '\0';
  }
}

// The reference is one line: layout codes that a package put in it go.
void RemoveLayoutCodes(char* field) { *std::remove_if(field, field + strlen(field), IsLayoutCode) = '\0'; }

void WriteWithoutLayoutCodes(const char* text, FILE* textFile) {
  for (; *text; ++text) {
    if (!IsLayoutCode(*text)) putc(*text, textFile);
  }
}

// The found reference and its terminator.
constexpr size_t FoundReferenceSize = FoundReferenceLength + 1;

// Takes the reference off the end of the text into found, from where
// FindReferenceStart puts it: in the last piece, or in the piece before it
// (then the last piece joins the reference and is released). found stays
// empty when neither holds the marker; a longer reference is cut to
// FoundReferenceLength.
void TakeReference(PackageEntry* entry, char* found) {
  found[0] = '\0';
  TextPiece* beforeLast = nullptr;
  TextPiece* last = &entry->FirstPiece;
  while (last->Next) {
    beforeLast = last;
    last = last->Next;
  }
  const ReferenceStart start = FindReferenceStart(beforeLast ? beforeLast->Text : "", last->Text, entry->Marker);
  if (start.piece == ReferencePiece::Last) {
    CopyField(found, FoundReferenceSize, last->Text + start.at);
    last->Text[start.at] = '\0';
    return;
  }
  if (start.piece != ReferencePiece::BeforeLast) return;
  CopyField(found, FoundReferenceSize, beforeLast->Text + start.at);
  AppendField(found, FoundReferenceSize, last->Text);
  beforeLast->Text[start.at] = '\0';
  beforeLast->Next = nullptr;
  delete last;
}

// Fills the Reference from the found one: the marker gives way to its
// ReferencePrefix, and the backslash marks a quiz answer; at most
// ReferenceLength characters are kept. Every quiz package reaching this
// point sets AnswersPresent.
void ApplyMarkerRule(PackageEntry* entry, const char* found) {
  if (entry->Marker == QuizMarker) AnswersPresent = 1;
  entry->Reference[0] = '\0';
  if (found[0] == '\0') return;
  CopyField(entry->Reference, ReferenceSize, ReferencePrefix(entry->Marker));
  AppendField(entry->Reference, ReferenceSize, found + 1);
}

void WriteTextLines(FILE* textFile, const PackageEntry* entry) {
  fputs(entry->Title, textFile);
  putc('\n', textFile);
  for (const TextPiece* piece = &entry->FirstPiece; piece; piece = piece->Next) {
    WriteWithoutLayoutCodes(piece->Text, textFile);
  }
  if (entry->Marker) {
    putc(' ', textFile);
    fputs(entry->Reference, textFile);
  }
  putc('\n', textFile);
}

// Reads the chosen slot and turns it into the reading: the text without
// control bytes, the reference by the marker rules, the title of the day.
void ReadReading(PackageFile& file, const PackageHeader& header, int slot, PackageEntry* entry, FILE* textFile) {
  bool complete = ReadDaySlot(file, header, slot, entry);
  ClosePackage(file);
  if (!complete || entry->FirstPiece.Text[0] == '\0') {
    DropFurtherPieces(entry);
    entry->FirstPiece.Text[0] = '\0';
    return;
  }
  entry->LayoutCodes = header.Reserved[0] == LayoutCodesOn;
  RemoveControlBytes(&entry->FirstPiece, entry->LayoutCodes);
  if (entry->Marker) {
    char found[FoundReferenceSize];
    TakeReference(entry, found);
    ApplyMarkerRule(entry, found);
    RemoveLayoutCodes(entry->Reference);
  }
  if (header.StoredTitles > 0) {
    CopyField(entry->Title, TitleSize, header.Titles[slot % header.StoredTitles]);
  }
  if (IsReadingPlan(header)) entry->PlanDay = static_cast<SHORT>(slot);
  if (textFile) WriteTextLines(textFile, entry);
}

}  // namespace

void ReadPackageDay(const char* fileName, PackageEntry* entry, FILE* textFile) {
  entry->Marker = 0;
  entry->Reference[0] = '\0';
  entry->Title[0] = '\0';
  entry->PlanDay = -1;
  entry->LayoutCodes = 0;
  PackageFile file;
  if (!OpenPackage(file, fileName)) return;
  PackageHeader header;
  int slot = -1;
  if (ReadHeader(file, header) && IsAcceptedFormat(header.Format)) {
    entry->Marker = header.Marker;
    slot = ChooseSlot(header);
  }
  if (slot < 0) {
    ClosePackage(file);
    return;
  }
  ReadReading(file, header, slot, entry, textFile);
}

const char* ReadPackageTitle(const char* fileName) {
  static char result[TitleSize];
  result[0] = '\0';
  PackageFile file;
  if (!OpenPackage(file, fileName)) return result;
  PackageHeader header;
  if (ReadHeader(file, header) && header.StoredTitles > 0) CopyField(result, sizeof result, header.Titles[0]);
  ClosePackage(file);
  return result;
}

const char* ReadPackageDescription(const char* fileName) {
  static char result[DescriptionSize];
  result[0] = '\0';
  PackageFile file;
  if (!OpenPackage(file, fileName)) return result;
  PackageHeader header;
  if (!ReadHeader(file, header)) {
    ClosePackage(file);
    return result;
  }
  char description[DescriptionSize] = "";
  UCHAR length;
  SeekTo(file, header.DayTable[DescriptionEntry], uint64_t(header.DayTable[DescriptionEntry]) + PieceRecordSize);
  if (ReadByte(file, length)) {
    description[ReadBytes(file, description, length)] = '\0';
  }
  ClosePackage(file);
  if (header.StoredTitles > 0 && strlen(header.Titles[0]) + strlen(description) + 4 < 254) {
    AppendField(result, sizeof result, header.Titles[0]);
    AppendField(result, sizeof result, ": ");
  }
  AppendField(result, sizeof result, description);
  return result;
}

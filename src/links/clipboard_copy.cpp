// SPDX-License-Identifier: GPL-2.0-or-later
// Copy verses. The text is built in giveable shared memory of exactly the
// size it needs and handed to the clipboard, which owns it from then on.
#include "links/clipboard_copy.h"

#include <cstring>

#include "display/main_window.h"
#include "packages/entry_list.h"
#include "packages/package_layout.h"
#include "packages/settings_record.h"
#include "pm/pm.h"

namespace {

// Each entry's separators: "\n" after the title, " " after the text and
// "\n\n" after the reference take 4 bytes; the count reserves 8.
constexpr ULONG BytesPerEntry = 8;

// A field's length, never reading past its width.
ULONG FieldLength(const char* field, size_t width) { return ULONG(strnlen(field, width)); }

// Appends text behind what the block holds; the block was sized by
// ClipboardTextSize, so the text and its terminator always fit.
void AppendText(char* block, ULONG& used, const char* text, ULONG length) {
  std::memcpy(block + used, text, length);
  used += length;
  block[used] = '\0';
}

// Appends a piece of text with layout codes as plain text: a heading or a
// paragraph begins a line (the blanks around the code go), a verse number
// stays as its digits. The text never grows, so it fits where the piece fits.
void AppendLaidOutText(char* block, ULONG& used, const char* text, ULONG length) {
  bool lineStart = used > 0 && block[used - 1] == '\n';
  for (ULONG i = 0; i < length; ++i) {
    const char c = text[i];
    if (c == HeadingCode || c == ParagraphCode) {
      while (used > 0 && block[used - 1] == ' ') --used;
      if (used > 0 && block[used - 1] != '\n') block[used++] = '\n';
      lineStart = true;
    } else if (c != VerseNumberCode && !(lineStart && c == ' ')) {
      block[used++] = c;
      lineStart = false;
    }
  }
  block[used] = '\0';
}

void AppendEntry(char* block, ULONG& used, const PackageEntry* entry) {
  AppendText(block, used, entry->Title, FieldLength(entry->Title, TitleSize));
  AppendText(block, used, "\n", 1);
  for (const TextPiece* piece = &entry->FirstPiece; piece; piece = piece->Next) {
    const ULONG length = FieldLength(piece->Text, TextPieceSize);
    if (entry->LayoutCodes) {
      AppendLaidOutText(block, used, piece->Text, length);
    } else {
      AppendText(block, used, piece->Text, length);
    }
  }
  AppendText(block, used, " ", 1);
  AppendText(block, used, entry->Reference, FieldLength(entry->Reference, ReferenceSize));
  AppendText(block, used, "\n\n", 2);
}

// The bytes one entry's text takes, without the terminator.
ULONG EntryTextSize(const PackageEntry* entry) {
  ULONG size = FieldLength(entry->Title, TitleSize) + FieldLength(entry->Reference, ReferenceSize) + BytesPerEntry;
  for (const TextPiece* piece = &entry->FirstPiece; piece; piece = piece->Next) {
    size += FieldLength(piece->Text, TextPieceSize);
  }
  return size;
}

// Builds the text of the entries from first up to end (null: the end of the
// list) in giveable memory and hands it to the clipboard, or reports that
// the memory could not be had.
void PutEntriesOnClipboard(const PackageEntry* first, const PackageEntry* end) {
  ULONG size = 1;
  for (const PackageEntry* entry = first; entry != end; entry = entry->Next) size += EntryTextSize(entry);
  PVOID memory = nullptr;
  DosAllocSharedMem(&memory, nullptr, size, PAG_READ | PAG_WRITE | PAG_COMMIT | OBJ_TILE | OBJ_GIVEABLE);
  if (!memory) {
    WinMessageBox(HWND_DESKTOP, MainFrame, "Couldn't allocate enough memory.", "Copy error", 0, MB_OK | MB_WARNING);
    return;
  }
  char* block = static_cast<char*>(memory);
  ULONG used = 0;
  block[0] = '\0';
  for (const PackageEntry* entry = first; entry != end; entry = entry->Next) AppendEntry(block, used, entry);
  WinSetClipbrdData(hab, reinterpret_cast<ULONG_PTR>(block), CF_TEXT, CFI_POINTER);
}

}  // namespace

ULONG ClipboardTextSize(const PackageEntry* list) {
  ULONG size = 0;
  for (const PackageEntry* entry = list; entry; entry = entry->Next) size += EntryTextSize(entry);
  return size + 1;
}

void CopyDayToClipboard() {
  if (WinOpenClipbrd(hab) && WinEmptyClipbrd(hab)) PutEntriesOnClipboard(EntryList, nullptr);
  WinCloseClipbrd(hab);
}

void CopyReadingToClipboard(const PackageEntry* entry) {
  if (entry == nullptr) return;
  if (WinOpenClipbrd(hab) && WinEmptyClipbrd(hab)) PutEntriesOnClipboard(entry, entry->Next);
  WinCloseClipbrd(hab);
}

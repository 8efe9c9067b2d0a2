// SPDX-License-Identifier: GPL-2.0-or-later
// The EntryList and its release.
#include "packages/entry_list.h"

#include <cstring>

PackageEntry* EntryList = nullptr;
USHORT ShowAnswers = 0;
USHORT AnswersPresent = 0;

void FreeTextPieces(TextPiece* piece) {
  while (piece) {
    // Read before the delete, which takes Next with it.
    TextPiece* next = piece->Next;
    delete piece;
    piece = next;
  }
}

void FreeEntryList() {
  PackageEntry* entry = EntryList;
  // Cleared first, so the global never points at an entry already deleted.
  EntryList = nullptr;
  while (entry) {
    PackageEntry* next = entry->Next;
    // FirstPiece is part of the entry itself, so only the chain behind it is released separately.
    FreeTextPieces(entry->FirstPiece.Next);
    delete entry;
    entry = next;
  }
}

void AppendField(char* field, size_t size, const char* text) {
  size_t held = strnlen(field, size);
  if (held + 1 >= size) return;
  // With size 13 and 10 characters held, at most 2 are added, leaving the last byte for the
  // terminator.
  size_t added = strnlen(text, size - held - 1);
  memcpy(field + held, text, added);
  field[held + added] = '\0';
}

void CopyField(char* field, size_t size, const char* text) {
  if (size == 0) return;
  field[0] = '\0';
  AppendField(field, size, text);
}

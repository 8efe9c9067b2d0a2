// SPDX-License-Identifier: GPL-2.0-or-later
// Copy verses: the shown day, or one of its readings, on the clipboard as
// plain text.
#pragma once

#include "pm/os2def.h"

struct PackageEntry;

// The number of bytes the clipboard text of the list takes, its terminator
// included: the lengths of every title, text piece and reference, 8 more
// per entry, and 1.
ULONG ClipboardTextSize(const PackageEntry* list);

// Puts every entry of the EntryList on the clipboard, in list order, as
// title "\n" text " " reference "\n\n". Shows "Couldn't allocate enough
// memory." ("Copy error") when the memory cannot be had; the clipboard is
// closed on every path.
void CopyDayToClipboard();

// Puts one reading on the clipboard in the same form, as the one entry of
// its package; nothing for null.
void CopyReadingToClipboard(const PackageEntry* entry);

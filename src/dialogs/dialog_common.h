// SPDX-License-Identifier: GPL-2.0-or-later
// Small helpers the dialogs share: list box queries, the "Oops..." box and
// the month-length table.
#pragma once

#include "pm/os2def.h"
#include "resources/dialog_items.h"

// Set by a dialog that changed what the shown day is made of, so the day is
// loaded again when it closes; 0 at start.
extern USHORT ReloadRequested;

// Length of an item text buffer for LM_QUERYITEMTEXT: 255 characters and
// the terminator.
constexpr size_t ItemTextSize = 256;

// Days of the months 1 to 12 of a 365-day year (index 0 is unused).
constexpr UCHAR MonthDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The selected index of a list box, negative (LIT_NONE) when none.
SHORT SelectedIndex(HWND dialog, USHORT listId);

// Copies the text of the list's item into text (ItemTextSize bytes);
// empty when there is no such item.
void QueryItemText(HWND dialog, USHORT listId, SHORT index, char* text);

// The text of the selected item, as QueryItemText; false (and an empty
// text) when nothing is selected.
bool QuerySelectedText(HWND dialog, USHORT listId, char* text);

void SelectItem(HWND dialog, USHORT listId, SHORT index);
void ClearSelection(HWND dialog, USHORT listId);

// A refused choice: an information box owned by the dialog, which stays open.
void ShowOops(HWND dialog, const char* text, const char* caption = "Oops...");

// SPDX-License-Identifier: GPL-2.0-or-later
// Today's date as the text of the Calendar item of the menu bar.
#pragma once

#include <cstddef>

constexpr size_t DateLabelSize = 34;  // room for 33 characters

extern char DateLabel[DateLabelSize];

// Refreshes CurrentDate and writes its label ("Wed Sep 3, 1997") into the
// buffer; "" for a date before 1993 or out of range.
void ComputeDateLabel(char* label, size_t size);

// The window title: "Quillday" while today's readings are shown, and with
// the date the readings belong to while a day offset shifts them:
// "Quillday - Tue Dec 15, 2026" (CurrentDate moved by DayOffset days).
void ComputeWindowTitle(char* title, size_t size);

constexpr size_t WindowTitleSize = 12 + DateLabelSize;

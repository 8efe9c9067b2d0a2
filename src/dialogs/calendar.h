// SPDX-License-Identifier: GPL-2.0-or-later
// The Calendar dialog (template 4103): one month as a grid of day numbers,
// stepped a month at a time by two buttons and the Left and Right keys.
#pragma once

#include "pm/os2def.h"
#include "resources/dialog_items.h"

// The month and year shown (the full year, for example 1997).
extern int ShownMonth;
extern int ShownYear;

MRESULT CalendarDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);

// Shows the shown month of the shown year: the title and the grid.
void FillCalendar(HWND dialog);

// The weekday of a date, 0 = Sunday to 6 = Saturday, by the Gregorian
// calendar, in signed 16-bit arithmetic.
SHORT WeekdayOf(SHORT day, SHORT month, SHORT year);

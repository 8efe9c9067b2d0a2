// SPDX-License-Identifier: GPL-2.0-or-later
// The Plan Progress dialog (template 4131): for each reading plan shown,
// its days read of 365, the current run, the unread days before the shown
// one and the year as a grid of days, with the read days also as text; and
// a button that shows the first unread day.
#pragma once

#include <string>

#include "days/days_read.h"
#include "pm/os2def.h"
#include "resources/dialog_items.h"

MRESULT PlanProgressDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
// Registers the grid's class; called before the dialog is made.
void RegisterPlanGrid();

// Set by "Go to first unread day": the dialog has moved DayOffset, and the
// day is to be loaded once it has ended.
extern USHORT PlanDayChosen;

// The read days as text, counted from 1 as the user reads them: "Read:
// days 1-20, 25." followed by "Shown: day N." ("Read: none." when none).
std::string DescribeReadDays(const DAYSREAD& marks, SHORT shownPlanDay);

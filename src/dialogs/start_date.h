// SPDX-License-Identifier: GPL-2.0-or-later
// The Start Date dialog (template 4121): the first day of a reading plan,
// PlanOffset, shown and stepped as a month and a day of a 365-day year.
#pragma once

#include "pm/os2def.h"
#include "resources/dialog_items.h"

MRESULT StartDateDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);

// The month (1..12) and day of a plan offset. 0 is January 1 and 364
// December 31; offsets outside 0..364 show January 1 (365, one day past the
// table, starts a plan exactly as 0 does).
void PlanOffsetToDate(SHORT offset, UCHAR* month, UCHAR* day);
// The plan offset of a month (1..12) and day.
SHORT DateToPlanOffset(UCHAR month, UCHAR day);

// SPDX-License-Identifier: GPL-2.0-or-later
// Which day slot is shown: the quote methods, the day offset and the
// current date.
#pragma once

#include <ctime>

#include "packages/package_layout.h"
#include "pm/os2def.h"

extern SHORT DayIndex;          // slot read from every package, 0..365
extern SHORT DayOffset;         // shift set by the day commands
extern USHORT DayOffsetActive;  // a day command was used since the last New
extern SHORT IncrementIndex;    // the index the Incremental method last took
extern SHORT RandomSeed;        // 0 until the generator is seeded
extern USHORT LeapDayShown;     // the Date method shows 29 February itself
extern struct tm CurrentDate;   // local time as last refreshed

// Reads the clock and stores the local broken-down time as CurrentDate.
void RefreshCurrentDate();

// CurrentDate moved by `offset` calendar days, found by the calendar at
// noon, so that a change of daylight saving time on the way cannot move it
// to another day. False when the calendar cannot reckon it.
bool ComputeShownDate(SHORT offset, struct tm* shown);

// The slot of the date shown under the Date method: CurrentDate moved by
// DayOffset days (DateDayIndexAt: by `offset` days) and read by the date
// rule, so that a day step always moves one calendar day.
SHORT DateDayIndex();
SHORT DateDayIndexAt(SHORT offset);
SHORT RandomDayIndex();
SHORT IncrementalDayIndex();

// DayOffset 0, DayOffsetActive off.
void ResetDayOffset();

// Chooses DayIndex by the QuoteMethod setting; any other value keeps it.
// When the shown date is 29 February the Date method chooses the slot of
// 28 February and sets LeapDayShown, so the package reader can show a
// package's own 29 February reading (its last slot) where it has one.
void ChooseDayIndex();

// The slot that holds a package's 29 February reading: the last one.
constexpr SHORT LeapDaySlot = SHORT(DaySlots - 1);

// The user-profile key of the Incremental counter.
constexpr const char* IncrementNumKey = "IncrementNum";

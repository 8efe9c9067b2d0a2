// SPDX-License-Identifier: GPL-2.0-or-later
// Days read of the reading plans. Each plan package keeps in QUILLDAY.INI,
// under its file name followed by "_read", a bitmap of its plan days: bit d
// (byte d / 8, bit d % 8, lowest bit first) is set when plan day d has been
// read. The marks follow the plan day, not the calendar date, so a new
// start date moves the plan and its marks together.
#pragma once

#include "packages/entry_list.h"
#include "pm/os2def.h"

// A plan's days 0..364; slot 365 of a plan package is never read.
constexpr SHORT PlanDayCount = 365;
// The stored bitmap: 366 bits, one per slot, in 46 bytes. A stored value of
// any other size is damaged and counts as nothing read.
constexpr size_t DaysReadSize = 46;
constexpr const char* DaysReadSuffix = "_read";

struct DAYSREAD {
  UCHAR Bits[DaysReadSize];
};

// The plan day a reading plan shows for a day index: the day index less the
// plan's start day, brought into 0..364.
SHORT PlanDayOf(SHORT dayIndex, SHORT planOffset);

bool IsDayRead(const DAYSREAD& marks, SHORT planDay);
// Sets or clears one plan day; days outside 0..364 are left alone.
void MarkDayRead(DAYSREAD* marks, SHORT planDay, bool read);

// The marks of the package file fileName in the open profile: none read
// when the key is absent, damaged or cannot be formed.
void LoadDaysRead(HINI profile, const char* fileName, DAYSREAD* marks);
// Stores the marks under the package's key; false when the key cannot be
// formed or the profile refuses the write.
bool StoreDaysRead(HINI profile, const char* fileName, const DAYSREAD& marks);

// Whether the shown day of every plan package in the EntryList is read.
enum ShownDaysRead { NoPlanShown, ShownDaysUnread, ShownDaysAllRead };
ShownDaysRead QueryShownDaysRead();
// Marks the shown day of every plan package in the EntryList read, or
// unread again when all of them are read already, in QUILLDAY.INI and, once
// stored, in the entries' DayRead flags. 0, or why the marks could not be
// stored (errno; the entries then stay as they were).
int ToggleShownDaysRead();
// Marks the shown day of one plan entry read, or unread again when it is
// read already; nothing for an entry that is not a plan's (or null). 0, or
// why the mark could not be stored, as above.
int ToggleEntryDayRead(PackageEntry* entry);

// The figures of one plan's progress at the shown plan day.
struct PLANPROGRESS {
  SHORT DaysRead;      // of the 365 plan days
  SHORT CurrentRun;    // read days in a row ending at the shown day, or the day before it
  SHORT UnreadBefore;  // unread days before the shown one
  SHORT FirstUnread;   // the earliest unread plan day, -1 when every day is read
};
PLANPROGRESS ComputePlanProgress(const DAYSREAD& marks, SHORT shownPlanDay);

// The DayOffset, nearest dayOffset, under which the Date method shows plan
// day planDay of a plan of start day planOffset: the calendar days from
// CurrentDate are searched both ways. dayOffset itself when none does.
SHORT DayOffsetShowingPlanDay(SHORT dayOffset, SHORT planOffset, SHORT planDay);

// SPDX-License-Identifier: GPL-2.0-or-later
// Days read of the reading plans: the bitmap of a plan's days in
// QUILLDAY.INI, the mark of the shown day and the figures of a plan's
// progress.
#include "days/days_read.h"

#include <cstring>
#include <initializer_list>

#include "packages/load_day.h"
#include "packages/package_layout.h"
#include "packages/settings_record.h"
#include "pm/prf.h"

namespace {

bool IsPlanDay(SHORT planDay) { return planDay >= 0 && planDay < PlanDayCount; }

// Brings a day index into 0..365 as the Date method does.
SHORT WrapDayIndex(int index) {
  index %= int(DaySlots);
  if (index < 0) index += int(DaySlots);
  return static_cast<SHORT>(index);
}

// The shown day of one plan entry, read or not, in the open profile and in
// the entry.
void MarkShownDay(HINI profile, PackageEntry* entry, bool read) {
  if (!IsPlanDay(entry->PlanDay)) return;
  DAYSREAD marks;
  LoadDaysRead(profile, entry->WholeFileName, &marks);
  MarkDayRead(&marks, entry->PlanDay, read);
  if (StoreDaysRead(profile, entry->WholeFileName, marks)) entry->DayRead = read ? 1 : 0;
}

// The shown day of every plan entry from first on (only first itself when
// one is set), read or not. The profile is opened once for all of them.
void MarkShownDays(PackageEntry* first, bool onlyFirst, bool read) {
  const HINI profile = PrfOpenProfile(hab, ProfileFileName);
  if (profile == NULLHANDLE) return;  // 0 would name the user profile
  for (PackageEntry* entry = first; entry; entry = onlyFirst ? nullptr : entry->Next)
    MarkShownDay(profile, entry, read);
  PrfCloseProfile(profile);
}

}  // namespace

SHORT PlanDayOf(SHORT dayIndex, SHORT planOffset) {
  SHORT planDay = static_cast<SHORT>(dayIndex - planOffset);
  while (planDay < 0) planDay = static_cast<SHORT>(planDay + PlanDayCount);
  while (planDay > PlanDayCount - 1) planDay = static_cast<SHORT>(planDay - PlanDayCount);
  return planDay;
}

bool IsDayRead(const DAYSREAD& marks, SHORT planDay) {
  if (!IsPlanDay(planDay)) return false;
  return (marks.Bits[planDay / 8] >> (planDay % 8) & 1) != 0;
}

void MarkDayRead(DAYSREAD* marks, SHORT planDay, bool read) {
  if (!IsPlanDay(planDay)) return;
  const UCHAR bit = static_cast<UCHAR>(1u << (planDay % 8));
  if (read) {
    marks->Bits[planDay / 8] |= bit;
  } else {
    marks->Bits[planDay / 8] &= static_cast<UCHAR>(~bit);
  }
}

void LoadDaysRead(HINI profile, const char* fileName, DAYSREAD* marks) {
  std::memset(marks->Bits, 0, sizeof marks->Bits);
  char key[ProfileKeySize];
  if (!FormFontKey(key, fileName, DaysReadSuffix)) return;
  ULONG size = 0;
  if (!PrfQueryProfileSize(profile, ProfileAppName, key, &size) || size != DaysReadSize) return;
  DAYSREAD stored = {};
  size = sizeof stored.Bits;
  if (PrfQueryProfileData(profile, ProfileAppName, key, stored.Bits, &size) && size == DaysReadSize) *marks = stored;
}

bool StoreDaysRead(HINI profile, const char* fileName, const DAYSREAD& marks) {
  char key[ProfileKeySize];
  if (!FormFontKey(key, fileName, DaysReadSuffix)) return false;
  return PrfWriteProfileData(profile, ProfileAppName, key, marks.Bits, sizeof marks.Bits) != FALSE;
}

ShownDaysRead QueryShownDaysRead() {
  ShownDaysRead state = NoPlanShown;
  for (const PackageEntry* entry = EntryList; entry; entry = entry->Next) {
    if (!IsPlanDay(entry->PlanDay)) continue;
    if (entry->DayRead == 0) return ShownDaysUnread;
    state = ShownDaysAllRead;
  }
  return state;
}

void ToggleShownDaysRead() {
  const ShownDaysRead state = QueryShownDaysRead();
  if (state == NoPlanShown) return;
  MarkShownDays(EntryList, false, state == ShownDaysUnread);
}

void ToggleEntryDayRead(PackageEntry* entry) {
  if (entry == nullptr || !IsPlanDay(entry->PlanDay)) return;
  MarkShownDays(entry, true, entry->DayRead == 0);
}

PLANPROGRESS ComputePlanProgress(const DAYSREAD& marks, SHORT shownPlanDay) {
  PLANPROGRESS progress = {0, 0, 0, -1};
  for (SHORT day = 0; day < PlanDayCount; ++day) {
    const bool read = IsDayRead(marks, day);
    if (read) ++progress.DaysRead;
    if (!read && progress.FirstUnread < 0) progress.FirstUnread = day;
    if (!read && day < shownPlanDay) ++progress.UnreadBefore;
  }
  if (!IsPlanDay(shownPlanDay)) return progress;
  SHORT day = IsDayRead(marks, shownPlanDay) ? shownPlanDay : static_cast<SHORT>(shownPlanDay - 1);
  for (; day >= 0 && IsDayRead(marks, day); --day) ++progress.CurrentRun;
  return progress;
}

SHORT DayOffsetShowingPlanDay(SHORT dayIndex, SHORT dayOffset, SHORT planOffset, SHORT planDay) {
  // The day index the Date method gives without any offset, as far as the
  // wrap into 0..365 can tell it: enough to find the same index again.
  const int base = dayIndex - dayOffset;
  for (int distance = 0; distance <= int(DaySlots); ++distance) {
    for (int sign : {-1, 1}) {
      const int offset = dayOffset + sign * distance;
      if (PlanDayOf(WrapDayIndex(base + offset), planOffset) == planDay) return static_cast<SHORT>(offset);
    }
  }
  return dayOffset;
}

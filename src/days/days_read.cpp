// SPDX-License-Identifier: GPL-2.0-or-later
// Days read of the reading plans: the bitmap of a plan's days in
// QUILLDAY.INI, the mark of the shown day and the figures of a plan's
// progress.
#include "days/days_read.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <initializer_list>

#include "days/day_index.h"
#include "packages/load_day.h"
#include "packages/package_layout.h"
#include "packages/profile_store.h"
#include "packages/settings_record.h"
#include "pm/prf.h"

namespace {

bool IsPlanDay(SHORT planDay) { return planDay >= 0 && planDay < PlanDayCount; }

// The shown day of every plan entry from first on (only first itself when
// onlyFirst is set), read or not, in the profile and, once stored, in the
// entries. The profile is opened once for all of them. 0, or why the marks
// could not be stored (errno; the entries then stay as they were).
int MarkShownDays(PackageEntry* first, bool onlyFirst, bool read) {
  PROFILESTORE store = OpenProfileStore();
  if (store.Profile == NULLHANDLE) return store.Error;
  for (const PackageEntry* entry = first; entry; entry = onlyFirst ? nullptr : entry->Next) {
    if (!IsPlanDay(entry->PlanDay)) continue;
    DAYSREAD marks;
    LoadDaysRead(store.Profile, entry->WholeFileName, &marks);
    MarkDayRead(&marks, entry->PlanDay, read);
    errno = 0;
    NoteStoreResult(&store, StoreDaysRead(store.Profile, entry->WholeFileName, marks));
  }
  const int error = CloseProfileStore(&store);
  if (error != 0) return error;
  for (PackageEntry* entry = first; entry; entry = onlyFirst ? nullptr : entry->Next) {
    if (IsPlanDay(entry->PlanDay)) entry->DayRead = read ? 1 : 0;
  }
  return 0;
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

int ToggleShownDaysRead() {
  const ShownDaysRead state = QueryShownDaysRead();
  if (state == NoPlanShown) return 0;
  return MarkShownDays(EntryList, false, state == ShownDaysUnread);
}

int ToggleEntryDayRead(PackageEntry* entry) {
  if (entry == nullptr || !IsPlanDay(entry->PlanDay)) return 0;
  return MarkShownDays(entry, true, entry->DayRead == 0);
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

SHORT DayOffsetShowingPlanDay(SHORT dayOffset, SHORT planOffset, SHORT planDay) {
  // Any 366 days in a row hold every slot 0..364 the Date method gives, so
  // every plan day lies within that distance either way.
  for (int distance = 0; distance <= int(DaySlots); ++distance) {
    for (int sign : {-1, 1}) {
      const int offset = dayOffset + sign * distance;
      if (offset < SHRT_MIN || offset > SHRT_MAX) continue;
      const SHORT candidate = static_cast<SHORT>(offset);
      if (PlanDayOf(DateDayIndexAt(candidate), planOffset) == planDay) return candidate;
    }
  }
  return dayOffset;
}

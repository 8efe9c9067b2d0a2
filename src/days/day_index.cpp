// SPDX-License-Identifier: GPL-2.0-or-later
// The day index: which of a package's 366 slots is shown. All arithmetic is
// done on 16-bit values, as the stored counter and the offsets are 16-bit.
#include "days/day_index.h"

#include <cstdlib>

#include "packages/settings_record.h"
#include "pm/clock.h"
#include "pm/prf.h"

SHORT DayIndex = 0;
SHORT DayOffset = 0;
USHORT DayOffsetActive = 0;
SHORT IncrementIndex = 0;
SHORT RandomSeed = 0;
USHORT LeapDayShown = 0;
struct tm CurrentDate = {};

namespace {

constexpr SHORT SlotCount = SHORT(DaySlots);
constexpr SHORT LastSlot = SlotCount - 1;
constexpr SHORT February28 = 58;  // day of the year of 28 February, its slot in every year
constexpr SHORT February29 = 59;  // day of the year of 29 February in a leap year

bool IsLeapYear(SHORT year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool IsLeapDay(const struct tm& date) {
  return IsLeapYear(static_cast<SHORT>(date.tm_year + 1900)) && date.tm_yday == February29;
}

// Folds an index shifted by an offset back into 0..365.
SHORT WrapIntoSlots(SHORT n) {
  while (n > LastSlot) n = static_cast<SHORT>(n - SlotCount);
  while (n < 0) n = static_cast<SHORT>(n + SlotCount);
  return n;
}

// A counter found in the profile outside 0..365 can only come from a damaged
// or foreign profile; it is reduced modulo 366 (as a signed number, so -1
// reads as 365) so that the index handed on is always a valid slot.
SHORT ReduceIntoSlots(SHORT n) { return static_cast<SHORT>(((n % SlotCount) + SlotCount) % SlotCount); }

// Reads "IncrementNum" from the user (and system) profile into
// IncrementIndex. An absent key, or a value that is not 2 bytes wide, leaves
// IncrementIndex as it was.
void QueryIncrementNum() {
  SHORT stored = IncrementIndex;
  ULONG size = sizeof stored;
  if (PrfQueryProfileData(HINI_PROFILE, ProfileAppName, IncrementNumKey, &stored, &size) && size == sizeof stored) {
    IncrementIndex = stored;
  }
  IncrementIndex = ReduceIntoSlots(IncrementIndex);
}

void WriteIncrementNum(SHORT next) {
  PrfWriteProfileData(HINI_USERPROFILE, ProfileAppName, IncrementNumKey, &next, sizeof next);
}

// Every date after 29 February of a leap year reads the slot of the same
// date in a common year. 29 February itself reads 28 February's slot (a
// reading plan shows that plan day again, a day to catch up; other packages
// show their own 29 February reading where they have one, LeapDayShown).
// So the Date method never yields slot 365.
SHORT SlotOfDate(const struct tm& date) {
  SHORT n = static_cast<SHORT>(date.tm_yday);
  if (IsLeapDay(date)) {
    n = February28;
  } else if (IsLeapYear(static_cast<SHORT>(date.tm_year + 1900)) && n > February29) {
    n = static_cast<SHORT>(n - 1);
  }
  return WrapIntoSlots(n);
}

// The date shown with `offset`; CurrentDate itself when the calendar
// cannot reckon the moved date (the title then names no date either).
struct tm DateShownAt(SHORT offset) {
  struct tm shown;
  if (!ComputeShownDate(offset, &shown)) shown = CurrentDate;
  return shown;
}

}  // namespace

void RefreshCurrentDate() {
  time_t now = PmTime(nullptr);
  struct tm local;
  if (localtime_r(&now, &local)) CurrentDate = local;
}

bool ComputeShownDate(SHORT offset, struct tm* shown) {
  *shown = CurrentDate;
  shown->tm_mday += offset;
  shown->tm_hour = 12;
  shown->tm_min = shown->tm_sec = 0;
  shown->tm_isdst = -1;
  return mktime(shown) != static_cast<time_t>(-1);
}

SHORT DateDayIndex() { return DateDayIndexAt(DayOffset); }

SHORT DateDayIndexAt(SHORT offset) { return SlotOfDate(DateShownAt(offset)); }

SHORT RandomDayIndex() {
  if (RandomSeed == 0) {
    RandomSeed = static_cast<SHORT>(PmTime(nullptr));
    srand(static_cast<unsigned>(static_cast<int>(RandomSeed)));
  }
  return static_cast<SHORT>(rand() % SlotCount);
}

SHORT IncrementalDayIndex() {
  if (DayOffsetActive) return WrapIntoSlots(static_cast<SHORT>(IncrementIndex + DayOffset));
  QueryIncrementNum();
  SHORT n = IncrementIndex;
  USHORT next = static_cast<USHORT>(n + 1);
  while (next > LastSlot) next = static_cast<USHORT>(next - SlotCount);
  WriteIncrementNum(static_cast<SHORT>(next));
  IncrementIndex = n;
  return n;
}

void ResetDayOffset() {
  DayOffset = 0;
  DayOffsetActive = 0;
}

void ChooseDayIndex() {
  LeapDayShown = 0;
  switch (Settings.QuoteMethod) {
    case QuoteMethodUnset:
    case QuoteMethodDate: {
      const struct tm shown = DateShownAt(DayOffset);
      DayIndex = SlotOfDate(shown);
      LeapDayShown = IsLeapDay(shown);
      break;
    }
    case QuoteMethodRandom: DayIndex = RandomDayIndex(); break;
    case QuoteMethodIncremental: DayIndex = IncrementalDayIndex(); break;
    default: break;  // a damaged setting keeps the last index
  }
}

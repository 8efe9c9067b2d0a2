// SPDX-License-Identifier: GPL-2.0-or-later
// The date label of the menu bar: "Wed Sep 3, 1997".
#include "days/date_label.h"

#include <cstdio>
#include <ctime>

#include "days/day_index.h"
#include "packages/settings_record.h"

char DateLabel[DateLabelSize] = "";

namespace {

const char* const DayNames[] = {"Sun ", "Mon ", "Tue ", "Wed ", "Thu ", "Fri ", "Sat "};
const char* const MonthNames[] = {"Jan ", "Feb ", "Mar ", "Apr ", "May ", "Jun ",
                                  "Jul ", "Aug ", "Sep ", "Oct ", "Nov ", "Dec "};
constexpr int FirstLabelledYear = 93;  // 1993, in years since 1900

// Only a date from 1993 on with a day of the week and a month in range gets a
// label; anything else would index past the name tables.
bool HasLabel(const struct tm& date) {
  return date.tm_year >= FirstLabelledYear && date.tm_wday >= 0 && date.tm_wday <= 6 && date.tm_mon >= 0 &&
         date.tm_mon <= 11;
}

void FormatDateLabel(const struct tm& date, char* label, size_t size) {
  if (!HasLabel(date)) {
    label[0] = '\0';
    return;
  }
  snprintf(label, size, "%s%s%i, %li", DayNames[date.tm_wday], MonthNames[date.tm_mon], date.tm_mday,
           static_cast<long>(date.tm_year) + 1900);
}

constexpr char ProgramTitle[] = "Quillday";

// Only the methods that read by the calendar have a date to name: an
// Incremental step moves through numbered slots that belong to no date.
bool ReadsByDate() { return Settings.QuoteMethod == QuoteMethodUnset || Settings.QuoteMethod == QuoteMethodDate; }

}  // namespace

void ComputeDateLabel(char* label, size_t size) {
  RefreshCurrentDate();
  if (!label || size == 0) return;
  FormatDateLabel(CurrentDate, label, size);
}

void ComputeWindowTitle(char* title, size_t size) {
  if (!title || size == 0) return;
  snprintf(title, size, "%s", ProgramTitle);
  if (DayOffset == 0 || !ReadsByDate()) return;
  struct tm shown;
  if (!ComputeShownDate(DayOffset, &shown)) return;
  char label[DateLabelSize];
  FormatDateLabel(shown, label, sizeof label);
  if (label[0] != '\0') snprintf(title, size, "%s - %s", ProgramTitle, label);
}

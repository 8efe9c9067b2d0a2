// SPDX-License-Identifier: GPL-2.0-or-later
#include "day_names.h"

#include <strings.h>

#include <cstdio>

#include "format_message.h"

namespace {

constexpr const char* MonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
constexpr size_t MonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr size_t LeapDay = LastDay;  // the day read on February 29 when it holds a reading

// The month a word names ("Mar" or "March"), -1 for none.
int MonthOf(const std::string& word) {
  for (int month = 0; month < 12; ++month) {
    const std::string name = MonthNames[month];
    // The length test comes first so that only the short or the full form matches: "Marc" is
    // refused, though it begins "March".
    if ((word.size() == 3 || word.size() == name.size()) && strncasecmp(word.c_str(), name.c_str(), word.size()) == 0) {
      return month;
    }
  }
  return -1;
}

std::string ShortMonth(int month) { return std::string(MonthNames[month], 3); }

}  // namespace

size_t DayOfDate(const std::string& written, std::string& error) {
  char word[16];
  int dayOfMonth = 0;
  char extra;
  // A third conversion means text after the day, so "Mar 1 x" counts 3 and is refused; "%15s"
  // leaves room for the terminating NUL.
  const bool parsed = std::sscanf(written.c_str(), "%15s %d %c", word, &dayOfMonth, &extra) == 2;
  const int month = parsed ? MonthOf(word) : -1;
  if (month < 0) {
    error = "a day is a number from 1 to 366 or a date such as 'Mar 1'";
    return 0;
  }
  // Must come before the range check, whose table gives February 28 days.
  if (month == 1 && dayOfMonth == 29) return LeapDay;
  if (dayOfMonth < 1 || static_cast<size_t>(dayOfMonth) > MonthLengths[month]) {
    error = FormatMessage("%s has no day %d", MonthNames[month], dayOfMonth);
    return 0;
  }
  size_t day = static_cast<size_t>(dayOfMonth);
  // "Mar 1" becomes 1 + 31 + 28 = 60.
  for (int earlier = 0; earlier < month; ++earlier) day += MonthLengths[earlier];
  return day;
}

size_t DayOfMonthOfDay(size_t day) {
  // Day 366 lies past the 365 days of the table; without this line the loop would run beyond
  // December.
  if (day == LeapDay) return 29;
  int month = 0;
  while (day > MonthLengths[month]) day -= MonthLengths[month++];
  return day;
}

// Undoes DayOfDate for days 1 to 366: day 60 loses 31, then 28, and gives "Mar 1". The 0 that
// DayOfDate returns on failure must not be passed in, as it would come out as "Jan 0".
std::string DateOfDay(size_t day) {
  if (day == LeapDay) return "Feb 29";
  size_t dayOfMonth = day;
  int month = 0;
  while (dayOfMonth > MonthLengths[month]) dayOfMonth -= MonthLengths[month++];
  return ShortMonth(month) + " " + std::to_string(dayOfMonth);
}

// SPDX-License-Identifier: GPL-2.0-or-later
// Dates for the settable clock. The core and program tests run with TZ=UTC, so a UTC
// time is also the local time the program sees.
#pragma once

#include <ctime>

inline time_t UtcTime(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
  struct tm date = {};
  date.tm_year = year - 1900;
  date.tm_mon = month - 1;
  date.tm_mday = day;
  date.tm_hour = hour;
  date.tm_min = minute;
  date.tm_sec = second;
  return timegm(&date);
}

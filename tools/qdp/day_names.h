// SPDX-License-Identifier: GPL-2.0-or-later
// Day numbers of a package source and the calendar dates the Date method
// reads them on. Day n is slot n - 1: day 1 is January 1, day 365 is
// December 31, and day 366 is February 29 of a leap year (when it holds no
// reading, February 29 shows February 28's).
#pragma once

#include <string>

#include "packages/package_layout.h"

constexpr size_t FirstDay = 1;
constexpr size_t LastDay = DaySlots;

// The day of a date written "Mar 1" or "March 1" (letter case ignored).
// Returns 0 and says why in `error` for a date that is no day.
size_t DayOfDate(const std::string& written, std::string& error);

// The date a day is read on, for a comment: "Mar 1", "Feb 29", ...
std::string DateOfDay(size_t day);

// The day of the month a day is read on: 22 for day 356 (December 22), 29
// for day 366 (February 29).
size_t DayOfMonthOfDay(size_t day);

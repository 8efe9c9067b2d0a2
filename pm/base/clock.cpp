// SPDX-License-Identifier: GPL-2.0-or-later
// The time of day as the program reads it; tests can set it.
#include "pm/clock.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>

#include "seams/seam.h"

namespace {
std::function<time_t()> ClockOverride;

#ifdef PM_TEST_HOOKS
// A test hook for the end-to-end tests, which start the real program as a
// process of its own and so cannot call PmSeamSetClock: when the variable
// QUILLDAY_CLOCK holds "YYYY-MM-DD hh:mm:ss", the clock starts at that local
// time and runs on from there. The program takes no settings from the
// environment; this one is compiled into test and benchmark builds only
// (pm/CMakeLists.txt) and is no setting for users.
const char* const TestClockVariable = "QUILLDAY_CLOCK";

// Reads "YYYY-MM-DD hh:mm:ss" as a local time; false unless the text is
// exactly that and names a real moment.
bool ParseLocalTime(const char* text, time_t* result) {
  int year, month, day, hour, minute, second, consumed = 0;
  if (sscanf(text, "%4d-%2d-%2d %2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second, &consumed) != 6 ||
      text[consumed] != '\0') {
    return false;
  }
  struct tm local {};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  *result = mktime(&local);
  // mktime carries days that do not exist (February 30) into the next month.
  return *result != time_t(-1) && local.tm_year == year - 1900 && local.tm_mon == month - 1 && local.tm_mday == day;
}

// The real time moved by the distance between the test clock's start and
// the real time when the variable was first seen with its present value
// (since it was last unset).
time_t TestClockTime(time_t real) {
  static std::mutex lock;
  static std::string seenText;
  static time_t offset = 0;
  const char* text = getenv(TestClockVariable);
  std::lock_guard<std::mutex> guard(lock);
  if (!text || !*text) {
    seenText.clear();
    return real;
  }
  if (seenText != text) {
    seenText = text;
    time_t start;
    if (ParseLocalTime(text, &start)) {
      offset = start - real;
    } else {
      offset = 0;
      fprintf(stderr, "%s: \"%s\" is not \"YYYY-MM-DD hh:mm:ss\"; the real clock is used\n", TestClockVariable, text);
    }
  }
  return real + offset;
}
#else
// Without the test hooks the clock is the real one.
time_t TestClockTime(time_t real) { return real; }
#endif
}  // namespace

time_t PmTime(time_t* t) {
  time_t now = ClockOverride ? ClockOverride() : TestClockTime(time(nullptr));
  if (t) *t = now;
  return now;
}

void PmSeamSetClock(std::function<time_t()> clock) { ClockOverride = std::move(clock); }

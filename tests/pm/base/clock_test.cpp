// SPDX-License-Identifier: GPL-2.0-or-later
// The clock: the real time, a test's own clock, and the test clock the
// end-to-end tests set for a whole process through QUILLDAY_CLOCK.
#include "pm/clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <thread>

#include "seams/seam.h"

namespace {

// Checks which source PmTime answers from: a function set through PmSeamSetClock comes before a
// well-formed QUILLDAY_CLOCK, and the real time is what remains. LocalTime builds the expected
// values, because the variable is read as local time. Both settings hold for the whole process, so
// ClockTest clears them after each test, and the malformed rows inherit that cleanup. Clocks that
// run are checked against a range, since a second may pass between two readings.
time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
  struct tm local {};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // -1 lets mktime work out whether summer time applies on that date; the 0 from the initialiser
  // would claim standard time and could put a summer date off by an hour.
  local.tm_isdst = -1;
  return mktime(&local);
}

class ClockTest : public ::testing::Test {
 protected:
  // Null takes a test's own clock away; without it the fixed 86400 of one test would stay in force
  // for the tests after it.
  void TearDown() override {
    unsetenv("QUILLDAY_CLOCK");
    PmSeamSetClock(nullptr);
  }
};

TEST_F(ClockTest, WithoutASettingTheClockIsTheRealOne) {
  const time_t before = time(nullptr);
  time_t stored = 0;
  const time_t now = PmTime(&stored);
  EXPECT_EQ(stored, now);
  EXPECT_GE(now, before);
  EXPECT_LE(now, time(nullptr));
}

TEST_F(ClockTest, TheVariableStartsTheClockAtThatLocalTimeAndItRunsOn) {
  setenv("QUILLDAY_CLOCK", "2026-03-01 10:00:00", 1);
  const time_t start = LocalTime(2026, 3, 1, 10, 0, 0);
  const time_t first = PmTime(nullptr);
  EXPECT_GE(first, start);
  EXPECT_LE(first, start + 1);
  // More than one second, so the whole-second count must rise by at least 1. It can rise by 2 when
  // the first reading falls late in a second, and the bound of 3 leaves room for a slow wake-up.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  const time_t later = PmTime(nullptr);
  EXPECT_GE(later, first + 1);
  EXPECT_LE(later, first + 3);
}

TEST_F(ClockTest, ANewValueOfTheVariableStartsTheClockAgain) {
  setenv("QUILLDAY_CLOCK", "2026-03-01 10:00:00", 1);
  PmTime(nullptr);
  setenv("QUILLDAY_CLOCK", "2024-12-31 23:59:59", 1);
  const time_t now = PmTime(nullptr);
  EXPECT_GE(now, LocalTime(2024, 12, 31, 23, 59, 59));
  EXPECT_LE(now, LocalTime(2024, 12, 31, 23, 59, 59) + 1);
  unsetenv("QUILLDAY_CLOCK");
  // The two clocks are read one after the other, so they may differ by one second in either
  // direction.
  EXPECT_LE(std::abs(PmTime(nullptr) - time(nullptr)), 1);
}

TEST_F(ClockTest, ATestsOwnClockWinsOverTheVariable) {
  setenv("QUILLDAY_CLOCK", "2026-03-01 10:00:00", 1);
  PmSeamSetClock([] { return time_t(86400); });
  EXPECT_EQ(PmTime(nullptr), 86400);
}

struct MalformedClock {
  const char* name;
  const char* text;
  // googletest finds this by argument lookup and prints the row's name instead of its raw bytes.
  friend void PrintTo(const MalformedClock& row, std::ostream* os) { *os << row.name; }
};

class MalformedClockTest : public ClockTest, public ::testing::WithParamInterface<MalformedClock> {};

TEST_P(MalformedClockTest, LeavesTheRealClock) {
  setenv("QUILLDAY_CLOCK", GetParam().text, 1);
  const time_t before = time(nullptr);
  const time_t now = PmTime(nullptr);
  EXPECT_GE(now, before);
  EXPECT_LE(now, time(nullptr));
}

INSTANTIATE_TEST_SUITE_P(Rows, MalformedClockTest,
                         ::testing::Values(MalformedClock{"DateOnly", "2026-03-01"},
                                           MalformedClock{"TrailingText", "2026-03-01 10:00:00 UTC"},
                                           MalformedClock{"NoSuchDay", "2026-02-30 10:00:00"},
                                           MalformedClock{"NoSuchMonth", "2026-13-01 10:00:00"},
                                           MalformedClock{"Words", "tomorrow at ten"},
                                           MalformedClock{"FakeTimeOffset", "+1d"}),
                         [](const ::testing::TestParamInfo<MalformedClock>& row) {
                           // The name becomes part of the test's name, so it must be unique and
                           // hold only letters, digits and underscores.
                           return std::string(row.param.name);
                         });

}  // namespace

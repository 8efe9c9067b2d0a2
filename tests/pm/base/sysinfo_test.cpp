// SPDX-License-Identifier: GPL-2.0-or-later
// System information: the version the layer reports, the millisecond count
// and the bounds of the caller's buffer; the speaker.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "pm/dos.h"
#include "seams/seam.h"

namespace {

// Checks the values DosQuerySysInfo returns, its handling of bad index ranges and short buffers,
// and that DosBeep stays silent when standard error is no terminal. QueryVersion fetches major and
// minor in one call and hands them back as a Version. The version set through
// PmSeamSetSystemVersion stays in force for later queries, so a test that sets it has to reset it.
struct Version {
  ULONG major = 0xAAAA;
  ULONG minor = 0xAAAA;
};

Version QueryVersion() {
  Version version;
  ULONG values[2] = {0xAAAA, 0xAAAA};
  EXPECT_EQ(DosQuerySysInfo(QSV_VERSION_MAJOR, QSV_VERSION_MINOR, values, sizeof values), NO_ERROR);
  version.major = values[0];
  version.minor = values[1];
  return version;
}

TEST(SysInfoTest, ReportsVersion20Point45UnlessATestSetsAnother) {
  EXPECT_EQ(QueryVersion().major, 20u);
  EXPECT_EQ(QueryVersion().minor, 45u);
  PmSeamSetSystemVersion(40, 0);
  EXPECT_EQ(QueryVersion().major, 40u);
  EXPECT_EQ(QueryVersion().minor, 0u);
  PmSeamResetSystemVersion();
  EXPECT_EQ(QueryVersion().major, 20u);
  EXPECT_EQ(QueryVersion().minor, 45u);
}

TEST(SysInfoTest, TheMillisecondCountMovesOn) {
  ULONG before = 0, after = 0;
  ASSERT_EQ(DosQuerySysInfo(QSV_MS_COUNT, QSV_MS_COUNT, &before, sizeof before), NO_ERROR);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(DosQuerySysInfo(QSV_MS_COUNT, QSV_MS_COUNT, &after, sizeof after), NO_ERROR);
  // Unsigned subtraction stays right when the count wraps: from 0xFFFFFFF6 to 0x0A is still 20.
  // There is no upper bound, since a sleep may last longer than asked.
  EXPECT_GE(after - before, 20u);
}

TEST(SysInfoTest, ChecksTheIndicesAndTheBuffer) {
  struct Row {
    const char* name;
    ULONG first;
    ULONG last;
    ULONG size;
    APIRET rc;
  };
  // An inclusive index range fills one four-byte ULONG per index, so four values need 16 bytes.
  // The rows with unknown indices claim 64 bytes, which leaves the index as the only ground for
  // refusal.
  const Row rows[] = {
      {"four values in 16 bytes", QSV_VERSION_MAJOR, QSV_MS_COUNT, 16, NO_ERROR},
      {"two values in 7 bytes", QSV_VERSION_MAJOR, QSV_VERSION_MINOR, 7, ERROR_BUFFER_OVERFLOW},
      {"one value in no bytes", QSV_MS_COUNT, QSV_MS_COUNT, 0, ERROR_BUFFER_OVERFLOW},
      {"first after last", QSV_VERSION_MINOR, QSV_VERSION_MAJOR, 16, ERROR_INVALID_PARAMETER},
      {"unknown index below", 1, QSV_VERSION_MAJOR, 64, ERROR_INVALID_PARAMETER},
      {"unknown index above", QSV_VERSION_MAJOR, 99, 64, ERROR_INVALID_PARAMETER},
  };
  for (const Row& row : rows) {
    // The successful row fills four elements; the fifth is a guard.
    ULONG values[5] = {7, 7, 7, 7, 7};
    EXPECT_EQ(DosQuerySysInfo(row.first, row.last, values, row.size), row.rc) << row.name;
    EXPECT_EQ(values[4], 7u) << row.name;  // nothing written past the buffer
    // A refused call writes nothing at all, even where one value would fit, as with two values in
    // 7 bytes.
    if (row.rc != NO_ERROR) {
      EXPECT_EQ(values[0], 7u) << row.name;
    }
  }
  EXPECT_EQ(DosQuerySysInfo(QSV_VERSION_MAJOR, QSV_VERSION_MAJOR, nullptr, 4), ERROR_INVALID_PARAMETER);
}

TEST(SysInfoTest, BeepingWithoutATerminalWritesNothing) {
  testing::internal::CaptureStderr();  // standard error is a file now, not a terminal
  EXPECT_EQ(DosBeep(60, 100), NO_ERROR);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace

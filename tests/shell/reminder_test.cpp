// SPDX-License-Identifier: GPL-2.0-or-later
// The daily reminder: when a change of day is told, the notification's
// text, and the setting kept in QUILLDAY.INI.
#include "shell/reminder.h"

#include <gtest/gtest.h>

#include "pm/prf.h"
#include "resources/ids.h"
#include "shell/globals.h"
#include "support/program/program_fixture.h"

namespace {

TEST(ReminderDecision, OnlyWhileOnAndTheWindowCannotBeSeen) {
  struct Row {
    const char* name;
    USHORT on;
    bool minimized, covered;
    bool remind;
  };
  const Row rows[] = {
      {"visible", 1, false, false, false},      {"minimized", 1, true, false, true},
      {"covered", 1, false, true, true},        {"minimizedAndCovered", 1, true, true, true},
      {"offMinimized", 0, true, false, false},  {"offCovered", 0, false, true, false},
      {"anyNonZeroIsOn", 7, false, true, true},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ShouldRemind(row.on, row.minimized, row.covered), row.remind) << row.name;
  }
}

class ReminderTest : public ProgramTest {
 protected:
  static std::string StoredSetting() {
    const HINI ini = PrfOpenProfile(hab, ProfileFileName);
    std::string value(8, '\0');
    ULONG size = value.size();
    if (!PrfQueryProfileData(ini, ProfileAppName, "DailyReminder", value.data(), &size)) size = 0;
    PrfCloseProfile(ini);
    value.resize(size);
    return value;
  }
};

TEST_F(ReminderTest, OffByDefaultToggledAndStoredAtOnce) {
  WriteDayPackage("A.QDP", "Alpha", '~');
  StartProgram();
  EXPECT_EQ(DailyReminder, 0);
  InitMenu(MenuOptions);
  EXPECT_EQ(ItemAttributes(CmdDailyReminder) & MIA_CHECKED, 0);
  Command(CmdDailyReminder);
  EXPECT_EQ(StoredSetting(), ShortValue(1));
  InitMenu(MenuOptions);
  EXPECT_EQ(ItemAttributes(CmdDailyReminder) & MIA_CHECKED, MIA_CHECKED);
  Command(CmdDailyReminder);
  EXPECT_EQ(StoredSetting(), ShortValue(0));
}

TEST_F(ReminderTest, TheStoredSettingIsReadAtStart) {
  WriteDayPackage("A.QDP", "Alpha", '~');
  WriteProgramProfile({{"DailyReminder", ShortValue(1)}});
  StartProgram();
  EXPECT_EQ(DailyReminder, 1);
}

TEST_F(ReminderTest, TheBodyNamesEachReadingByTitleAndReference) {
  WriteDayPackage("A.QDP", "Alpha", '~');
  WriteDayPackage("B.QDP", "Beta", 0);
  WriteProgramProfile({{"QuoteMethod", LongValue(QuoteMethodDate)}});
  SetClock(UtcTime(2023, 1, 3, 9, 0, 0));
  StartProgram();
  const std::string body = ReminderBody(8);
  // The order is the directory's; each line is one of the two.
  EXPECT_TRUE(body == "Alpha: Ref 2\nBeta: Beta day 2" || body == "Beta: Beta day 2\nAlpha: Ref 2") << body;
  EXPECT_EQ(ReminderBody(1).find('\n'), std::string::npos) << "the line limit holds";
}

}  // namespace

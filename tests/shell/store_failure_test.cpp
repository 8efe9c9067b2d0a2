// SPDX-License-Identifier: GPL-2.0-or-later
// Stores in QUILLDAY.INI that fail, on a full disk and on a profile that
// is not the user's to change: every one of them (the mark of the day read,
// Program Settings, Start Date, a package's font, the daily reminder, the
// placement at exit) is told in a message box naming the file and the
// reason, never confirmed, and the window goes on showing what is stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "days/day_index.h"
#include "dialogs/dialog_fixture.h"
#include "dialogs/package_settings.h"
#include "packages/entry_list.h"
#include "packages/settings_record.h"
#include "resources/dialog_items.h"
#include "resources/ids.h"
#include "shell/reminder.h"
#include "shell/startup.h"

namespace {

class StoreFailureTest : public DialogCommandTest, public testing::WithParamInterface<StoreFailure> {
 protected:
  // A reading plan (its day unread) and a daily verse, shown by date.
  void Start() {
    WriteDayPackage("PLAN.QDP", "Through the Bible", '~');
    WriteDayPackage("VERSE.QDP", "Daily Verse", '-');
    WriteProgramProfile({{"QuoteMethod", LongValue(QuoteMethodDate)}});
    SetClock(UtcTime(2023, 1, 21, 9, 0, 0));
    StartProgram();
  }

  // The one message box shown since `first` tells the failure over owner.
  void ExpectToldOnce(size_t first, HWND owner, const std::string& text) {
    const std::vector<PmMessageBoxCall>& calls = boxes_.calls();
    ASSERT_EQ(calls.size(), first + 1) << "one message box";
    EXPECT_EQ(calls[first].text, text);
    EXPECT_EQ(calls[first].owner, owner);
    EXPECT_EQ(calls[first].style & MB_ERROR, ULONG(MB_ERROR));
  }

  static const PackageEntry* Entry(const char* fileName) {
    for (const PackageEntry* entry = EntryList; entry; entry = entry->Next) {
      if (std::string(fileName) == entry->FileName) return entry;
    }
    return nullptr;
  }
};

TEST_P(StoreFailureTest, AMarkThatIsNotStoredIsToldAndNotShown) {
  Start();
  const std::string told = MakeStoresFail(GetParam());
  Command(CmdMarkDayRead);
  ExpectToldOnce(0, ClientWindow, told);
  ASSERT_NE(Entry("PLAN.QDP"), nullptr);
  EXPECT_EQ(Entry("PLAN.QDP")->DayRead, 0) << "the title line would show the day read";
  EXPECT_EQ(ProfileValue("PLAN.QDP_read"), "<absent>");
  InitMenu(MenuOptions);
  EXPECT_EQ(ItemAttributes(CmdMarkDayRead) & MIA_CHECKED, 0);
}

TEST_P(StoreFailureTest, ProgramSettingsSaysWhyAndNeverThatTheyWereSaved) {
  Start();
  const std::string told = MakeStoresFail(GetParam());
  HWND shown = NULLHANDLE;
  RunDialog(CmdProgram, [&](HWND dialog) {
    shown = dialog;
    WinSendDlgItemMsg(dialog, ProgTopmostCheck, BM_CLICK, MPFROMSHORT(FALSE), MPVOID);
    PumpUntilIdle();
    Press(dialog, ProgSaveButton);
  });
  ExpectToldOnce(0, shown, told);
  EXPECT_EQ(ProfileValue("Topmost"), "<absent>");
}

TEST_P(StoreFailureTest, AStartDateThatIsNotStoredIsToldAndNotUsed) {
  Start();
  const SHORT before = Settings.PlanOffset;
  const std::string told = MakeStoresFail(GetParam());
  HWND shown = NULLHANDLE;
  RunDialog(CmdStartDate, [&](HWND dialog) {
    shown = dialog;
    Press(dialog, StartDayForward);
    Press(dialog, DID_OK);
  });
  ExpectToldOnce(0, shown, told);
  EXPECT_EQ(Settings.PlanOffset, before);
  EXPECT_EQ(ReloadRequested, 0);
  EXPECT_EQ(ProfileValue("PlanOffset"), "<absent>");
}

TEST_P(StoreFailureTest, AFontThatIsNotStoredIsToldAndNotShown) {
  Start();
  const std::string face = Entry("VERSE.QDP")->FaceName;
  const std::string told = MakeStoresFail(GetParam());
  HWND shown = NULLHANDLE;
  RunDialog(CmdPackages, [&](HWND dialog) {
    shown = dialog;
    Choose(dialog, PkgEnabledList, "VERSE.QDP");
    Choose(dialog, PkgFontList, "Liberation Serif");
    Choose(dialog, PkgSizeList, "07");
    Press(dialog, PkgAssignButton);
  });
  ExpectToldOnce(0, shown, told);
  EXPECT_EQ(Entry("VERSE.QDP")->FaceName, face);
  EXPECT_NE(Entry("VERSE.QDP")->FontSize, 7);
  EXPECT_EQ(ProfileValue("VERSE.QDP_fontsize"), "<absent>");
}

TEST_P(StoreFailureTest, AReminderSettingThatIsNotStoredIsToldAndTurnedBack) {
  Start();
  const std::string told = MakeStoresFail(GetParam());
  Command(CmdDailyReminder);
  ExpectToldOnce(0, ClientWindow, told);
  EXPECT_EQ(DailyReminder, 0);
  InitMenu(MenuOptions);
  EXPECT_EQ(ItemAttributes(CmdDailyReminder) & MIA_CHECKED, 0);
}

TEST_P(StoreFailureTest, ThePlacementNotStoredAtExitIsTold) {
  Start();
  const std::string told = MakeStoresFail(GetParam());
  SaveSettingsAndReleaseDay();
  ExpectToldOnce(0, ClientWindow, told);
  EXPECT_EQ(ProfileValue("cx"), "<absent>");
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreFailureTest,
                         testing::Values(StoreFailure::FullDisk, StoreFailure::ReadOnlyProfile),
                         [](const testing::TestParamInfo<StoreFailure>& info) {
                           return info.param == StoreFailure::FullDisk ? "FullDisk" : "ReadOnlyProfile";
                         });

}  // namespace

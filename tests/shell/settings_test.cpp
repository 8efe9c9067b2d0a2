// SPDX-License-Identifier: GPL-2.0-or-later
// Loading Settings from QUILLDAY.INI at start-up, the checks on what is
// stored, DefaultFace, the first day and its date label, and saving the
// placement at the end of the run.
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "days/date_label.h"
#include "packages/entry_list.h"
#include "pm/dos.h"
#include "pm/prf.h"
#include "resources/ids.h"
#include "seams/seam.h"
#include "shell/globals.h"
#include "shell/startup.h"
#include "support/program/program_fixture.h"
#include "support/win/recorder.h"

namespace {

// Checks how QUILLDAY.INI becomes the global Settings and how the placement gets back into it. A
// typical test writes a profile, calls LoadSettings and compares the fields; LoadFirstDay then
// adds the date label and the readings, and SaveSettings or SaveSettingsAndReleaseDay ends the
// run. The profile has to be written before the load, and so do ReadingFolderStart and the system
// version, which also steer it. These two are process-wide, so the tests that change them put them
// back.
class SettingsTest : public ProgramTest {
 protected:
  LONG ScreenWidth() { return WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN); }
  LONG ScreenHeight() { return WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN); }

  // Stores all four values and loads at once, so a test sees the placement after the checks made
  // on it.
  void LoadPlacement(LONG x, LONG y, LONG cx, LONG cy) {
    WriteProgramProfile({{"x", LongValue(x)}, {"y", LongValue(y)}, {"cx", LongValue(cx)}, {"cy", LongValue(cy)}});
    LoadSettings();
  }

  // Returns the stored bytes as they are, for comparison with LongValue or ShortValue, or the word
  // "absent" for a missing key, so that a missing value and a stored 0 stay apart.
  std::string StoredValue(const char* key) {
    HINI ini = PrfOpenProfile(hab, "QUILLDAY.INI");
    char value[16] = {};
    ULONG length = sizeof value;
    const BOOL found = PrfQueryProfileData(ini, "Quillday", key, value, &length);
    PrfCloseProfile(ini);
    // The length is passed along because a stored number such as 30 contains zero bytes, at which
    // a plain C string would end.
    return found ? std::string(value, length) : std::string("absent");
  }
};

TEST_F(SettingsTest, FirstStartWithoutProfileTakesTheInitialValues) {
  WriteDayPackage("A.QDP", "A", '~');
  LoadSettings();
  EXPECT_EQ(Settings.QuoteMethod, 0);
  EXPECT_EQ(Settings.UpdateDaily, 1);
  // The OR is 0 just when all five switches are 0, so one comparison covers them.
  EXPECT_EQ(Settings.JustifyText | Settings.SaveFile | Settings.Topmost | Settings.BlankLines | Settings.HideMenu, 0);
  EXPECT_EQ(Settings.PlanOffset, 0);
  // A stored or initial size may exceed the screen by up to 40, so the initial 400 by 400 passes
  // the placement check from 360 upwards. On a smaller screen the values would differ, and they
  // are not compared.
  if (ScreenWidth() >= 360 && ScreenHeight() >= 360) {
    EXPECT_EQ(Settings.x, 0);
    EXPECT_EQ(Settings.y, 0);
    EXPECT_EQ(Settings.cx, 400);
    EXPECT_EQ(Settings.cy, 400);
  }
  // LoadSettings by itself puts up no message box, even with no profile to read.
  EXPECT_TRUE(boxes_.calls().empty());
}

TEST_F(SettingsTest, StoredValuesAreTakenAsStored) {
  WriteProgramProfile({{"QuoteMethod", LongValue(2)},
                       {"JustifyText", ShortValue(1)},
                       {"SaveFile", ShortValue(7)},
                       {"UpdateDaily", ShortValue(0)},
                       {"Topmost", ShortValue(1)},
                       {"BlankLines", ShortValue(1)},
                       {"HideMenu", ShortValue(1)},
                       {"PlanOffset", ShortValue(100)}});
  LoadSettings();
  EXPECT_EQ(Settings.QuoteMethod, 2);
  EXPECT_EQ(Settings.JustifyText, 1);
  EXPECT_EQ(Settings.SaveFile, 7);
  EXPECT_EQ(Settings.UpdateDaily, 0);
  EXPECT_EQ(Settings.Topmost, 1);
  EXPECT_EQ(Settings.BlankLines, 1);
  EXPECT_EQ(Settings.HideMenu, 1);
  EXPECT_EQ(Settings.PlanOffset, 100);
}

struct PlanOffsetRow {
  const char* name;
  SHORT stored;
  SHORT loaded;
  // GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages
  // instead of the bytes of the struct.
  friend void PrintTo(const PlanOffsetRow& row, std::ostream* os) { *os << row.name; }
};

class PlanOffsetRule : public SettingsTest, public ::testing::WithParamInterface<PlanOffsetRow> {};

// A bad offset is dropped, not moved to the nearest limit: 366 gives 0, not 365.
TEST_P(PlanOffsetRule, OutOfRangeBecomesZero) {
  WriteProgramProfile({{"PlanOffset", ShortValue(GetParam().stored)}});
  LoadSettings();
  EXPECT_EQ(Settings.PlanOffset, GetParam().loaded);
}

// The valid range is 0 to 365, both included, with a row on each limit and one just outside it.
// The lambda makes the row's name part of the test's name, so names must be unique and hold no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Rows, PlanOffsetRule,
                         ::testing::Values(PlanOffsetRow{"Zero", 0, 0}, PlanOffsetRow{"Last", 365, 365},
                                           PlanOffsetRow{"PastLast", 366, 0}, PlanOffsetRow{"Negative", -1, 0},
                                           PlanOffsetRow{"Middle", 200, 200}),
                         [](const auto& info) { return info.param.name; });

// One placement check: what is stored, relative to the screen size W x H,
// and whether it is kept or replaced by the whole screen.
struct PlacementRow {
  const char* name;
  LONG x, y, cx, cy;  // absolute values, or offsets from W/H where the flags say
  // The flags do not follow the order of the values above: x comes first, then cx, cy and y. A new
  // row that assumes x, y, cx, cy would shift the wrong value.
  bool xFromWidth;    // x is W + x
  bool cxFromWidth;   // cx is W + cx
  bool cyFromHeight;  // cy is H + cy
  bool yFromHeight;   // y is H + y
  // False means that all four values are replaced, even if just one of them was out of range.
  bool kept;
  friend void PrintTo(const PlacementRow& row, std::ostream* os) { *os << row.name; }
};

class WindowRule : public SettingsTest, public ::testing::WithParamInterface<PlacementRow> {};

TEST_P(WindowRule, BadPlacementGivesTheWholeScreen) {
  const PlacementRow& row = GetParam();
  // The narrowing to SHORT leaves a screen size of up to 32767 as it is.
  const LONG W = static_cast<SHORT>(ScreenWidth());
  const LONG H = static_cast<SHORT>(ScreenHeight());
  // Turns offsets into the values to store: on a screen 1024 wide, an x of -1 with its flag set
  // becomes 1023, and a cx of 40 becomes 1064.
  const LONG x = row.xFromWidth ? W + row.x : row.x;
  const LONG y = row.yFromHeight ? H + row.y : row.y;
  const LONG cx = row.cxFromWidth ? W + row.cx : row.cx;
  const LONG cy = row.cyFromHeight ? H + row.cy : row.cy;
  LoadPlacement(x, y, cx, cy);
  if (row.kept) {
    // Comparing the four as one list shows the whole placement when a row fails.
    EXPECT_EQ((std::vector<LONG>{Settings.x, Settings.y, Settings.cx, Settings.cy}), (std::vector<LONG>{x, y, cx, cy}));
  } else {
    EXPECT_EQ((std::vector<LONG>{Settings.x, Settings.y, Settings.cx, Settings.cy}), (std::vector<LONG>{0, 0, W, H}));
  }
}

// The rows sit in pairs on either side of each limit: x and y from -20, x below W, cx from 40 to W
// + 40, cy from 40 to H + 40. The last row has no partner, because y has no upper limit here: H +
// 5000 is kept.
INSTANTIATE_TEST_SUITE_P(
    Rows, WindowRule,
    ::testing::Values(PlacementRow{"XMinus20Kept", -20, 10, 300, 300, false, false, false, false, true},
                      PlacementRow{"XMinus21Reset", -21, 10, 300, 300, false, false, false, false, false},
                      PlacementRow{"YMinus20Kept", 10, -20, 300, 300, false, false, false, false, true},
                      PlacementRow{"YMinus21Reset", 10, -21, 300, 300, false, false, false, false, false},
                      PlacementRow{"XAtWidthMinus1Kept", -1, 10, 300, 300, true, false, false, false, true},
                      PlacementRow{"XAtWidthReset", 0, 10, 300, 300, true, false, false, false, false},
                      PlacementRow{"CxWidthPlus40Kept", 0, 0, 40, 300, false, true, false, false, true},
                      PlacementRow{"CxWidthPlus41Reset", 0, 0, 41, 300, false, true, false, false, false},
                      PlacementRow{"CyHeightPlus40Kept", 0, 0, 300, 40, false, false, true, false, true},
                      PlacementRow{"CyHeightPlus41Reset", 0, 0, 300, 41, false, false, true, false, false},
                      PlacementRow{"Cx40Kept", 0, 0, 40, 300, false, false, false, false, true},
                      PlacementRow{"Cx39Reset", 0, 0, 39, 300, false, false, false, false, false},
                      PlacementRow{"Cy40Kept", 0, 0, 300, 40, false, false, false, false, true},
                      PlacementRow{"Cy39Reset", 0, 0, 300, 39, false, false, false, false, false},
                      PlacementRow{"YFarAboveScreenKept", 0, 5000, 300, 300, false, false, false, true, true}),
    [](const auto& info) { return info.param.name; });

// A start in the reading folder whose profile holds no placement (its
// first start) opens a window a reader can use: two thirds of the screen's
// height, no wider than it is high, whole on the screen and in its middle.
// A stored placement, and a start in any other folder, keep their rules.
struct ReadingFolderRow {
  const char* name;
  bool readingFolder;
  bool profile;        // QUILLDAY.INI exists (with the quote method only)
  bool placement;      // it holds a placement: 100, 50, 420, 380
  bool readersWindow;  // else the stored or the initial placement
  friend void PrintTo(const ReadingFolderRow& row, std::ostream* os) { *os << row.name; }
};

class ReadingFolderPlacement : public SettingsTest, public ::testing::WithParamInterface<ReadingFolderRow> {
 protected:
  // Without the reset, later tests in the same process would load as if started in the reading
  // folder. The base TearDown is called by hand because an override replaces it.
  void TearDown() override {
    ReadingFolderStart = false;
    SettingsTest::TearDown();
  }
};

TEST_P(ReadingFolderPlacement, TheFirstStartOpensAWindowAReaderCanUse) {
  const ReadingFolderRow& row = GetParam();
  if (row.profile) WriteProgramProfile({{"QuoteMethod", LongValue(QuoteMethodDate)}});
  if (row.placement) {
    WriteProgramProfile({{"x", LongValue(100)}, {"y", LongValue(50)}, {"cx", LongValue(420)}, {"cy", LongValue(380)}});
  }
  // Has to be set before LoadSettings, which chooses the placement.
  ReadingFolderStart = row.readingFolder;
  LoadSettings();
  const LONG W = ScreenWidth();
  const LONG H = ScreenHeight();
  ASSERT_GE(H, 480) << "a screen too small to tell the placements apart";
  const std::vector<LONG> placed = {Settings.x, Settings.y, Settings.cx, Settings.cy};
  if (!row.readersWindow) {
    // A stored placement wins in either kind of folder; without one, these rows expect the initial
    // 400 by 400.
    const std::vector<LONG> expected = row.placement ? std::vector<LONG>{100, 50, 420, 380}
                                                     : std::vector<LONG>{0, 0, 400, 400};
    EXPECT_EQ(placed, expected);
    return;
  }
  // On a screen of 1024 by 768 this asks for a height of 512, give or take 1, and the next two
  // lines then hold the width between 400 and 512.
  EXPECT_NEAR(Settings.cy, H * 2 / 3, 1);
  EXPECT_GE(Settings.cx, std::min<LONG>(400, W));
  EXPECT_LE(Settings.cx, Settings.cy);
  EXPECT_GE(Settings.x, 0);
  EXPECT_GE(Settings.y, 0);
  EXPECT_LE(Settings.x + Settings.cx, W);
  EXPECT_LE(Settings.y + Settings.cy, H);
  // In the middle means equal margins, x = W - x - cx, so 2x + cx = W. The 1 allows for an odd
  // remainder: W = 1024 and cx = 511 give x = 256 and a sum of 1023.
  EXPECT_NEAR(2 * Settings.x + Settings.cx, W, 1) << "not in the middle across";
  EXPECT_NEAR(2 * Settings.y + Settings.cy, H, 1) << "not in the middle up and down";
}

// The second row matters most: a profile that exists but holds no placement still counts as a
// first start. The last three rows repeat the same profiles outside the reading folder, where the
// reader's window must not appear.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReadingFolderPlacement,
    ::testing::Values(ReadingFolderRow{"ReadingFolderWithoutProfile", true, false, false, true},
                      ReadingFolderRow{"ReadingFolderWithTheSamplesProfile", true, true, false, true},
                      ReadingFolderRow{"ReadingFolderWithAPlacement", true, true, true, false},
                      ReadingFolderRow{"OtherFolderWithoutProfile", false, false, false, false},
                      ReadingFolderRow{"OtherFolderWithAProfileWithoutPlacement", false, true, false, false},
                      ReadingFolderRow{"OtherFolderWithAPlacement", false, true, true, false}),
    [](const auto& info) { return info.param.name; });

struct VersionRow {
  const char* name;
  // The major number is ten times the version's whole part and the minor number its hundredths, so
  // 20 and 40 stand for 2.40.
  ULONG major, minor;
  const char* face;
  friend void PrintTo(const VersionRow& row, std::ostream* os) { *os << row.name; }
};

class DefaultFaceChoice : public SettingsTest, public ::testing::WithParamInterface<VersionRow> {
 protected:
  void TearDown() override {
    PmSeamResetSystemVersion();
    SettingsTest::TearDown();
  }
};

TEST_P(DefaultFaceChoice, FollowsTheSystemVersion) {
  // Comes before LoadSettings, because DefaultFace is chosen during the load.
  PmSeamSetSystemVersion(GetParam().major, GetParam().minor);
  LoadSettings();
  EXPECT_STREQ(DefaultFace, GetParam().face);
}

// The change lies between 3.99 and 4.0, the closest pair here; from 4.0 on the face is WarpSans.
INSTANTIATE_TEST_SUITE_P(Rows, DefaultFaceChoice,
                         ::testing::Values(VersionRow{"Version2_4", 20, 40, "Times New Roman"},
                                           VersionRow{"Version4_0", 40, 0, "WarpSans"},
                                           VersionRow{"Version4_5", 40, 50, "WarpSans"},
                                           VersionRow{"Version3_99", 30, 99, "Times New Roman"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SettingsTest, SystemVersionCombinesMajorAndMinor) {
  PmSeamSetSystemVersion(20, 45);
  // 20 / 10 + 45 / 100 = 2.45, which binary floating point cannot hold exactly, so the comparison
  // allows a few units of rounding.
  EXPECT_FLOAT_EQ(SystemVersion(), 2.45f);
  // This fixture does not reset the version in a TearDown. The check above is an EXPECT, which
  // goes on after a failure, so the reset is still reached; an ASSERT there would skip it.
  PmSeamResetSystemVersion();
}

// LoadSettings reads the profile only: the date label and the day are
// LoadFirstDay's.
TEST_F(SettingsTest, LoadSettingsLeavesTheDateAndTheDayAlone) {
  // With a package present, a load of the day would fill EntryList, so the null pointer at the end
  // means that no load took place.
  WriteDayPackage("A.QDP", "Alpha", '~');
  SetClock(UtcTime(1997, 9, 3));
  const std::string calendarBefore = ItemText(CmdCalendar);
  LoadSettings();
  EXPECT_STREQ(DateLabel, "");
  EXPECT_EQ(ItemText(CmdCalendar), calendarBefore);
  EXPECT_EQ(EntryList, nullptr);
}

TEST_F(SettingsTest, LoadFirstDayShowsTheDateAndLoadsTheDay) {
  WriteDayPackage("A.QDP", "Alpha", '~');
  SetClock(UtcTime(1997, 9, 3));
  LoadSettings();
  LoadFirstDay();
  EXPECT_STREQ(DateLabel, "Wed Sep 3, 1997");
  EXPECT_EQ(ItemText(CmdCalendar), "Wed Sep 3, 1997");
  // An ASSERT, since the next line reads through the pointer.
  ASSERT_NE(EntryList, nullptr);
  EXPECT_STREQ(EntryList->Title, "Alpha");
}

// Calls nothing first: the handles must already be recorded once the fixture has created the
// window.
TEST_F(SettingsTest, TheMainWindowRecordsItsFrameControls) {
  EXPECT_NE(FrameControls.TitleBar, 0u);
  EXPECT_NE(FrameControls.SysMenu, 0u);
  EXPECT_NE(FrameControls.MinMax, 0u);
  EXPECT_EQ(FrameControls.Menu, WinWindowFromID(MainFrame, FID_MENU));
}

// No package is written, so loading the first day has to report it. StartProgram is not used,
// which leaves the window hidden at the moment of the message.
TEST_F(SettingsTest, NoPackageMessageComesBeforeTheWindowIsShown) {
  LoadSettings();
  LoadFirstDay();
  ASSERT_EQ(boxes_.calls().size(), 1u);
  EXPECT_EQ(boxes_.calls()[0].text, "No package files were found in the current directory.");
  EXPECT_FALSE(WinIsWindowVisible(MainFrame));
}

TEST_F(SettingsTest, SaveStoresThePlacementAndHideMenuOnly) {
  WriteDayPackage("A.QDP", "Alpha", '~');
  // The placement lies within the limits, so it is loaded unchanged and the same numbers can be
  // expected after the save. QuoteMethod is left out, so it could be in the file later only if
  // SaveSettings had put it there.
  WriteProgramProfile({{"x", LongValue(30)}, {"y", LongValue(40)}, {"cx", LongValue(320)}, {"cy", LongValue(280)}});
  StartProgram();
  Settings.HideMenu = 1;
  Settings.QuoteMethod = 3;  // changed by a dialog with OK only: not stored
  SaveSettings();
  EXPECT_EQ(StoredValue("x"), LongValue(30));
  EXPECT_EQ(StoredValue("y"), LongValue(40));
  EXPECT_EQ(StoredValue("cx"), LongValue(320));
  EXPECT_EQ(StoredValue("cy"), LongValue(280));
  EXPECT_EQ(StoredValue("HideMenu"), ShortValue(1));
  EXPECT_EQ(StoredValue("QuoteMethod"), "absent");
  EXPECT_NE(EntryList, nullptr) << "the day is released by SaveSettingsAndReleaseDay only";
}

TEST_F(SettingsTest, TheEndOfTheRunSavesThePlacementAndReleasesTheDay) {
  WriteDayPackage("A.QDP", "Alpha", '~');
  WriteProgramProfile({{"x", LongValue(30)}, {"y", LongValue(40)}, {"cx", LongValue(320)}, {"cy", LongValue(280)}});
  StartProgram();
  Settings.HideMenu = 1;
  SaveSettingsAndReleaseDay();
  EXPECT_EQ(StoredValue("x"), LongValue(30));
  EXPECT_EQ(StoredValue("HideMenu"), ShortValue(1));
  // The list must be null afterwards, not merely freed, so that no later reader follows an old
  // pointer.
  EXPECT_EQ(EntryList, nullptr);
}

}  // namespace

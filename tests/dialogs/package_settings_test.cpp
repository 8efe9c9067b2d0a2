// SPDX-License-Identifier: GPL-2.0-or-later
// The Package Settings dialog: the lists, the stored font shown for a
// package, the pending-change question, turning packages on and off by
// renaming, and assigning a font.
#include "dialogs/package_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "days/day_index.h"
#include "dialogs/dialog_fixture.h"
#include "dialogs/package_switch.h"
#include "packages/entry_list.h"
#include "resources/ids.h"
#include "shell/globals.h"
#include "support/files.h"

namespace {

// Both faces must be installed where the tests run, because tests choose them by name.
// FontListHoldsEachPlainFaceOnce checks that the list holds them, so its failure explains failures
// in the tests that choose them.
constexpr const char* ListedFace = "DejaVu Sans";
constexpr const char* OtherFace = "Liberation Serif";
constexpr USHORT InformationStyle = MB_OK | MB_INFORMATION;

// The tests share one pattern: write packages and profile, start the program, then drive the
// dialog inside the function given to RunPackages. Checks made inside it see the open dialog, and
// checks after it see what the dialog left in the globals, the folder and the profile.
class PackageSettingsTest : public DialogCommandTest {
 protected:
  // A.QDP and B.QDP enabled, C.OFF disabled; SaveFile on, so every load
  // writes the day file.
  void StartWithPackages(LONG quoteMethod = QuoteMethodDate) {
    WriteDayPackage("A.QDP", "Package A", '~');
    WriteDayPackage("B.QDP", "Package B", '~');
    WriteDayPackage("C.OFF", "Package C", '~');
    // The packages and this profile are written before StartProgram so that the first load already
    // sees them. A test that writes files or keys after this helper is checking what the dialog
    // itself reads later.
    WriteProgramProfile({{"QuoteMethod", LongValue(quoteMethod)}, {"SaveFile", ShortValue(1)}});
    StartProgram();
  }

  // The drive function receives the dialog's window while it is open. The returned id is compared
  // so that a test cannot pass by driving some other dialog.
  void RunPackages(const std::function<void(HWND)>& drive) {
    EXPECT_EQ(RunDialog(CmdPackages, drive), DlgPackageSettings);
  }

  // The package has to be chosen first. Without an enabled package the dialog takes back a font or
  // size choice, as PackageRefusedChoice shows, and choosing a package afterwards would replace
  // both selections with its stored font.
  static void AssignFont(HWND dialog, const char* package, const char* face, const char* size) {
    Choose(dialog, PkgEnabledList, package);
    Choose(dialog, PkgFontList, face);
    Choose(dialog, PkgSizeList, size);
    Press(dialog, PkgAssignButton);
  }

  // The package files of the folder (.QDP and .OFF), sorted by their bytes.
  std::vector<std::string> PackageFiles() {
    std::vector<std::string> packages;
    for (const std::string& name : FolderNames(dir_.path())) {
      // The length test keeps size() - 4 from wrapping on short names and passes over a bare
      // ending. "A.QDP" has five characters, so substr(1) gives ".QDP", while a file called just
      // ".QDP" is skipped. The comparison heeds case, so "D.qdp" would not be counted.
      const std::string ending = name.size() > 4 ? name.substr(name.size() - 4) : "";
      if (ending == ".QDP" || ending == ".OFF") packages.push_back(name);
    }
    return packages;
  }

  // This compares with the shortened name an entry keeps, so a file name of more than 12
  // characters is never found here; WholeEntryOf serves those. The result is null when nothing
  // matches, so callers assert on it before reading fields.
  const PackageEntry* EntryOf(const std::string& fileName) {
    for (const PackageEntry* entry = EntryList; entry; entry = entry->Next) {
      if (fileName == entry->FileName) return entry;
    }
    return nullptr;
  }
};

TEST_F(PackageSettingsTest, OpensWithThePackagesFontsAndSizes) {
  StartWithPackages();
  // These two files appear after the program has started, so the lists must be filled from the
  // folder as it is when the dialog opens. The .DLL belongs in neither list, and the lower-case
  // ending of D.qdp still counts as enabled.
  WriteFileBytes("BPMCC.DLL", "not a package");
  WriteDayPackage("D.qdp", "Package D", '~');
  RunPackages([&](HWND dialog) {
    EXPECT_EQ(Items(dialog, PkgEnabledList), (std::vector<std::string>{"A.QDP", "B.QDP", "D.qdp"}));
    EXPECT_EQ(Items(dialog, PkgDisabledList), (std::vector<std::string>{"C.OFF"}));
    const std::vector<std::string> sizes = Items(dialog, PkgSizeList);
    // The sizes run from 6 to 90, which makes 90 - 6 + 1 = 85 items. Item 3 is therefore size 9
    // and item 4 size 10, where the padding to two digits stops mattering. The count is asserted
    // because the lines below index into the vector.
    ASSERT_EQ(sizes.size(), 85u);
    EXPECT_EQ(sizes.front(), "06");
    EXPECT_EQ(sizes[3], "09");
    EXPECT_EQ(sizes[4], "10");
    EXPECT_EQ(sizes.back(), "90");
    for (USHORT list : {PkgEnabledList, PkgDisabledList, PkgFontList, PkgSizeList}) {
      // A negative selection means that no item is chosen, so the dialog must open with nothing
      // highlighted in these four lists.
      EXPECT_LT(Selection(dialog, list), 0) << list;
    }
  });
  // Opening the dialog and only reading its lists must not count as a change, or the main window
  // would reload for nothing.
  EXPECT_EQ(ReloadRequested, 0);
  EXPECT_EQ(LastPackageAction, ActionNone);
}

TEST_F(PackageSettingsTest, FontListHoldsEachPlainFaceOnce) {
  StartWithPackages();
  RunPackages([&](HWND dialog) {
    const std::vector<std::string> faces = Items(dialog, PkgFontList);
    EXPECT_NE(std::find(faces.begin(), faces.end(), ListedFace), faces.end());
    EXPECT_NE(std::find(faces.begin(), faces.end(), OtherFace), faces.end());
    // A style is looked for with its leading space, as in "Some Face Bold", so that a face whose
    // name merely starts with the word would pass. Only neighbours are compared for duplicates,
    // which finds a repeated face when its copies stand next to each other.
    for (size_t i = 0; i < faces.size(); ++i) {
      EXPECT_EQ(faces[i].find(" Bold"), std::string::npos) << faces[i];
      EXPECT_EQ(faces[i].find(" Italic"), std::string::npos) << faces[i];
      if (i > 0) {
        EXPECT_NE(faces[i], faces[i - 1]) << "listed twice";
      }
    }
  });
}

// Each list stands below its label: a list shows whole items and so ends
// below the top the template gives it.
TEST_F(PackageSettingsTest, ListsStandBelowTheirLabels) {
  StartWithPackages();
  RunPackages([&](HWND dialog) {
    const std::pair<USHORT, USHORT> lists[] = {{PkgEnabledList, PkgEnabledLabel},
                                               {PkgDisabledList, PkgDisabledLabel},
                                               {PkgFontList, PkgFontLabel},
                                               {PkgSizeList, PkgSizeLabel}};
    for (const auto& [list, label] : lists) {
      SCOPED_TRACE(list);
      SWP listPlace = {}, labelPlace = {};
      ASSERT_TRUE(WinQueryWindowPos(WinWindowFromID(dialog, list), &listPlace));
      ASSERT_TRUE(WinQueryWindowPos(WinWindowFromID(dialog, label), &labelPlace));
      // Window coordinates in Presentation Manager start at the bottom left and y grows upward, so
      // y + cy is the top edge of the list. A list at y 20 with height 60 ends at 80, and its
      // label must then start at 80 or higher.
      EXPECT_LE(listPlace.y + listPlace.cy, labelPlace.y) << "the list covers its label";
      EXPECT_GT(listPlace.cy, 0);
    }
  });
}

// ---- The stored font of a chosen package -------------------------------------------------

struct StoredFontRow {
  const char* name;
  const char* storedFace;  // null: no key
  int storedSize;          // < 0: no key
  const char* shownFace;   // "" : no selection
  const char* shownSize;   // "" : no selection
  // GoogleTest finds this function through the argument's type and prints the row's name in a
  // failure message instead of a dump of its bytes. The other row types have one for the same
  // reason.
  friend void PrintTo(const StoredFontRow& row, std::ostream* os) { *os << row.name; }
};

class PackageStoredFont : public PackageSettingsTest, public ::testing::WithParamInterface<StoredFontRow> {};

TEST_P(PackageStoredFont, ChoosingAnEnabledPackageShowsItWithoutAPendingChange) {
  const StoredFontRow& row = GetParam();
  std::vector<std::pair<std::string, std::string>> keys;
  // The stored string includes its terminating zero, which is why one is added to the std::string
  // here. The checks after Assign expect the same form.
  if (row.storedFace) keys.push_back({"A.QDP_fontname", std::string(row.storedFace) + '\0'});
  if (row.storedSize >= 0) keys.push_back({"A.QDP_fontsize", ShortValue(SHORT(row.storedSize))});
  StartWithPackages();
  // The keys are written after the program has loaded its packages, so the dialog has to look them
  // up in the profile itself to show them.
  WriteProgramProfile(keys);
  // The default face is replaced after the start, so that the row without a stored face expects a
  // face that the other tests also rely on. The size limit keeps the copy within the array and
  // ends it with a zero.
  std::snprintf(DefaultFace, sizeof DefaultFace, "%s", ListedFace);
  RunPackages([&](HWND dialog) {
    Choose(dialog, PkgFontList, OtherFace);  // an earlier selection, refused: no package yet
    Choose(dialog, PkgEnabledList, "A.QDP");
    EXPECT_EQ(SelectedText(dialog, PkgFontList), row.shownFace);
    EXPECT_EQ(SelectedText(dialog, PkgSizeList), row.shownSize);
    // Showing the stored font selects items in the font and size lists. Those selections come from
    // the dialog and not from the user, so the last action must still be the choice of the
    // package; otherwise OK would ask about an unassigned font.
    EXPECT_EQ(LastPackageAction, ActionChoseEnabled);
    Press(dialog, DID_OK);
    EXPECT_FALSE(StillOpen(dialog)) << "OK asked about a change the user did not make";
  });
  EXPECT_TRUE(boxes_.calls().empty());
}

// A stored value is shown only if the list holds exactly that item. Size 6 is found as "06" and 90
// as "90", but 5 and 91 lie outside the list and leave it unselected. Faces are compared with
// case, so "dejavu sans" does not select "DejaVu Sans". With no keys at all the default face and
// size 18 appear.
INSTANTIATE_TEST_SUITE_P(Rows, PackageStoredFont,
                         ::testing::Values(StoredFontRow{"Defaults", nullptr, -1, ListedFace, "18"},
                                           StoredFontRow{"StoredFaceAndSize", OtherFace, 12, OtherFace, "12"},
                                           StoredFontRow{"SmallestSize", OtherFace, 6, OtherFace, "06"},
                                           StoredFontRow{"LargestSize", OtherFace, 90, OtherFace, "90"},
                                           StoredFontRow{"FaceNotInstalled", "No Such Face", 20, "", "20"},
                                           StoredFontRow{"FaceOfOtherCase", "dejavu sans", 20, "", "20"},
                                           StoredFontRow{"SizeBelowList", OtherFace, 5, OtherFace, ""},
                                           StoredFontRow{"SizeAboveList", OtherFace, 91, OtherFace, ""},
                                           StoredFontRow{"NegativeSize", OtherFace, -2, OtherFace, "18"}),
                         [](const auto& info) { return info.param.name; });

// The program's own default face is not installed under its name, but the
// font list holds it (drawn with the face made with its widths), so a
// package without a stored face shows it chosen.
TEST_F(PackageSettingsTest, APackageWithoutAStoredFaceShowsTheProgramsDefaultFace) {
  StartWithPackages();
  // The test rests on this starting value, so it stops here if the program begins with another
  // default face, rather than failing later with a puzzling selection.
  ASSERT_STREQ(DefaultFace, "Times New Roman");
  RunPackages([&](HWND dialog) {
    Choose(dialog, PkgEnabledList, "B.QDP");
    EXPECT_EQ(SelectedText(dialog, PkgFontList), "Times New Roman");
    EXPECT_EQ(SelectedText(dialog, PkgSizeList), "18");
  });
}

TEST_F(PackageSettingsTest, StoredFontReplacesTheSelectionOfAnotherPackage) {
  StartWithPackages();
  // A's values can both be selected and B's cannot: its face is not installed and 99 is above the
  // largest size, 90. Choosing B after A thus gives the dialog nothing new to select, and it has
  // to clear A's selections explicitly.
  WriteProgramProfile({{"A.QDP_fontname", std::string(OtherFace) + '\0'},
                       {"A.QDP_fontsize", ShortValue(30)},
                       {"B.QDP_fontname", std::string("Missing Face") + '\0'},
                       {"B.QDP_fontsize", ShortValue(99)}});
  RunPackages([&](HWND dialog) {
    Choose(dialog, PkgEnabledList, "A.QDP");
    Choose(dialog, PkgEnabledList, "B.QDP");
    EXPECT_EQ(SelectedText(dialog, PkgFontList), "") << "A's face still shown for B";
    EXPECT_EQ(SelectedText(dialog, PkgSizeList), "") << "A's size still shown for B";
  });
}

TEST_F(PackageSettingsTest, ChoosingADisabledPackageClearsTheOtherLists) {
  StartWithPackages();
  RunPackages([&](HWND dialog) {
    Choose(dialog, PkgEnabledList, "A.QDP");
    Choose(dialog, PkgDisabledList, "C.OFF");
    // The enabled list loses its selection as well, so at most one of the two package lists has a
    // chosen item. On / Off and Assign would otherwise face two candidates.
    for (USHORT list : {PkgEnabledList, PkgFontList, PkgSizeList}) EXPECT_LT(Selection(dialog, list), 0) << list;
    EXPECT_EQ(LastPackageAction, ActionChoseDisabled);
  });
}

// The lists keep the file names the font keys are formed from; the line
// above them names the chosen package, enabled or not, by its title.
TEST_F(PackageSettingsTest, TheChosenPackageIsNamedByItsTitle) {
  StartWithPackages();
  // This file is listed because of its ending alone, although its content cannot be read as a
  // package. It gives the name line a chosen file without a title, which must empty the line
  // rather than leave the previous package's title standing.
  WriteFileBytes("E.QDP", "no package at all");
  RunPackages([&](HWND dialog) {
    EXPECT_EQ(Text(dialog, PkgNameLine), "") << "a name before any choice";
    Choose(dialog, PkgEnabledList, "B.QDP");
    EXPECT_EQ(Text(dialog, PkgNameLine), "Package B");
    Choose(dialog, PkgDisabledList, "C.OFF");
    EXPECT_EQ(Text(dialog, PkgNameLine), "Package C");
    EXPECT_EQ(LastPackageAction, ActionChoseDisabled);
    Choose(dialog, PkgEnabledList, "E.QDP");
    EXPECT_EQ(Text(dialog, PkgNameLine), "") << "a file that is no package has no title";
    Choose(dialog, PkgEnabledList, "A.QDP");
    EXPECT_EQ(Text(dialog, PkgNameLine), "Package A");
    EXPECT_EQ(LastPackageAction, ActionChoseEnabled) << "naming the package made a change pending";
    // Switching A.QDP renames it to A.OFF and refills both lists, which leaves no package chosen.
    // The name line has to be emptied along with the selection.
    Press(dialog, PkgOnOffButton);
    EXPECT_EQ(Text(dialog, PkgNameLine), "") << "the name of a package no longer chosen";
    EXPECT_EQ(Items(dialog, PkgDisabledList), (std::vector<std::string>{"A.OFF", "C.OFF"}));
  });
}

struct RefusedChoiceRow {
  const char* name;
  const char* package;  // "" : none chosen
  USHORT list;
  friend void PrintTo(const RefusedChoiceRow& row, std::ostream* os) { *os << row.name; }
};

class PackageRefusedChoice : public PackageSettingsTest, public ::testing::WithParamInterface<RefusedChoiceRow> {};

// The first two rows try a choice with no package at all, the other two with a disabled one. In
// each case the selection is taken back, the last action stays as it was, and OK closes without a
// question because nothing is pending.
TEST_P(PackageRefusedChoice, AFontOrSizeNeedsAnEnabledPackage) {
  StartWithPackages();
  RunPackages([&](HWND dialog) {
    // This holds the action that the refused choice must leave in place: none when no package was
    // chosen, or the choice of the disabled package when the row names one.
    USHORT before = ActionNone;
    if (*GetParam().package) {
      Choose(dialog, PkgDisabledList, GetParam().package);
      before = ActionChoseDisabled;
    }
    Choose(dialog, GetParam().list, GetParam().list == PkgFontList ? ListedFace : "24");
    EXPECT_LT(Selection(dialog, GetParam().list), 0);
    EXPECT_EQ(LastPackageAction, before);
    Press(dialog, DID_OK);
    EXPECT_FALSE(StillOpen(dialog));
  });
  EXPECT_TRUE(boxes_.calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, PackageRefusedChoice,
                         ::testing::Values(RefusedChoiceRow{"FontWithoutPackage", "", PkgFontList},
                                           RefusedChoiceRow{"SizeWithoutPackage", "", PkgSizeList},
                                           RefusedChoiceRow{"FontForDisabled", "C.OFF", PkgFontList},
                                           RefusedChoiceRow{"SizeForDisabled", "C.OFF", PkgSizeList}),
                         [](const auto& info) { return info.param.name; });

// ---- OK and the question about a font chosen but not assigned ----------------------------

struct QuestionRow {
  const char* name;
  USHORT chosenList;
  ULONG answer;
  // Yes means going back to assign the font, so the dialog stays open; No discards the choice and
  // lets OK finish.
  bool openAfterAnswer;
  friend void PrintTo(const QuestionRow& row, std::ostream* os) { *os << row.name; }
};

class PackageQuestion : public PackageSettingsTest, public ::testing::WithParamInterface<QuestionRow> {};

TEST_P(PackageQuestion, OkAsksOnceAboutAnUnassignedChoice) {
  StartWithPackages();
  // The answer is set before the dialog runs because the box is answered during the press of OK,
  // with no chance for the test to step in.
  boxes_.setAnswer(GetParam().answer);
  RunPackages([&](HWND dialog) {
    Choose(dialog, PkgEnabledList, "B.QDP");
    Choose(dialog, GetParam().chosenList, GetParam().chosenList == PkgFontList ? OtherFace : "40");
    // A pending font or size choice is recorded as the id of the list it was made in, so the
    // action is compared with the list id itself.
    EXPECT_EQ(LastPackageAction, GetParam().chosenList);
    Press(dialog, DID_OK);
    // The count is asserted because the next line reads the first call, which would not exist if
    // OK had closed the dialog without asking.
    ASSERT_EQ(boxes_.calls().size(), 1u);
    const PmMessageBoxCall& box = boxes_.calls()[0];
    EXPECT_EQ(box.text,
              "Font settings were changed for B.QDP. Do you want to go back and assign the new font before exiting?");
    EXPECT_EQ(box.caption, "PackageSettings");
    EXPECT_EQ(box.style, ULONG(MB_YESNO | MB_ERROR));
    EXPECT_EQ(box.owner, dialog);
    EXPECT_EQ(box.parent, HWND_DESKTOP);
    EXPECT_EQ(StillOpen(dialog), GetParam().openAfterAnswer);
    // After No the dialog has already ended, so there is nothing left to press. After Yes the
    // pending change has been dropped, and a second OK must close without adding another box.
    if (!StillOpen(dialog)) return;
    Press(dialog, DID_OK);
    EXPECT_FALSE(StillOpen(dialog)) << "the second OK asked again";
    EXPECT_EQ(boxes_.calls().size(), 1u);
  });
}

INSTANTIATE_TEST_SUITE_P(Rows, PackageQuestion,
                         ::testing::Values(QuestionRow{"FontThenNo", PkgFontList, MBID_NO, false},
                                           QuestionRow{"FontThenYes", PkgFontList, MBID_YES, true},
                                           QuestionRow{"SizeThenNo", PkgSizeList, MBID_NO, false},
                                           QuestionRow{"SizeThenYes", PkgSizeList, MBID_YES, true}),
                         [](const auto& info) { return info.param.name; });

// The question drops only the change it asked about. The first OK asks about the font, the new
// size choice makes a change pending again, and the second OK asks once more. Both boxes get Yes,
// so the dialog is still open after two calls.
TEST_F(PackageSettingsTest, AnotherChoiceAfterYesAsksAgain) {
  StartWithPackages();
  boxes_.setAnswer(MBID_YES);
  RunPackages([&](HWND dialog) {
    Choose(dialog, PkgEnabledList, "A.QDP");
    Choose(dialog, PkgFontList, OtherFace);
    Press(dialog, DID_OK);
    Choose(dialog, PkgSizeList, "33");
    Press(dialog, DID_OK);
    EXPECT_EQ(boxes_.calls().size(), 2u);
    EXPECT_TRUE(StillOpen(dialog));
  });
}

TEST_F(PackageSettingsTest, EscapeEndsWithoutTheQuestionAndTheNextOpeningStartsClean) {
  StartWithPackages();
  RunPackages([&](HWND dialog) {
    Choose(dialog, PkgEnabledList, "A.QDP");
    Choose(dialog, PkgFontList, OtherFace);
    Press(dialog, DID_CANCEL);
    EXPECT_FALSE(StillOpen(dialog));
  });
  // The last action is a global that outlives the dialog. If opening did not reset it, the font
  // choice abandoned with Escape would make OK ask in this second run, where the user has chosen
  // nothing.
  RunPackages([&](HWND dialog) {
    EXPECT_EQ(LastPackageAction, ActionNone);
    Press(dialog, DID_OK);
    EXPECT_FALSE(StillOpen(dialog));
  });
  EXPECT_TRUE(boxes_.calls().empty());
}

// ---- On / Off ---------------------------------------------------------------------------------

TEST(SwitchedPackageName, ReplacesEverythingFromTheLastDot) {
  struct Row {
    const char* name;
    const char* switched;
  };
  // An ending of QDP in either case becomes .OFF, and the other endings shown become .QDP. Only
  // the last dot counts, so NEW.YEAR.QDP keeps its first part. A name without a dot gets the
  // ending appended, and a trailing dot as in "Q." is replaced rather than doubled.
  const Row rows[] = {{"A.QDP", "A.OFF"}, {"A.OFF", "A.QDP"},     {"a.qdp", "a.OFF"}, {"NEW.YEAR.QDP", "NEW.YEAR.OFF"},
                      {"X.OLD", "X.QDP"}, {"NODOT", "NODOT.QDP"}, {"Q.", "Q.QDP"}};
  for (const Row& row : rows) {
    char switched[300];
    SwitchedPackageName(row.name, switched);
    EXPECT_STREQ(switched, row.switched) << row.name;
  }
}

// Each row gives the state before, one switch, and the result seen from two sides: the files in
// the folder and the items in the two lists. The sides are compared separately because a rename
// without a refill, or the reverse, would satisfy only one of them.
struct SwitchRow {
  const char* name;
  std::vector<std::string> extraFiles;  // written before the dialog opens
  USHORT list;
  const char* chosen;
  bool byEnter;
  bool removeChosenFirst;  // the file vanishes after it was listed
  std::vector<std::string> folderAfter;
  std::vector<std::string> enabledAfter;
  std::vector<std::string> disabledAfter;
  friend void PrintTo(const SwitchRow& row, std::ostream* os) { *os << row.name; }
};

class PackageSwitch : public PackageSettingsTest, public ::testing::WithParamInterface<SwitchRow> {};

TEST_P(PackageSwitch, OnOffRenamesAndRefillsTheLists) {
  const SwitchRow& row = GetParam();
  // These files are written before the standard packages and must not share a name with them, or
  // they would be overwritten. Their titles contain "Copy", so an extra A.OFF differs from A.QDP
  // and is moved aside when A is switched off.
  for (const std::string& file : row.extraFiles) WriteDayPackage(file, "Copy " + file, '~');
  StartWithPackages();
  RunPackages([&](HWND dialog) {
    Choose(dialog, row.list, row.chosen);
    // The file goes after the dialog has listed it, so the switch works from a name that no longer
    // exists. The lists must still be refilled, which drops the stale A.QDP and shows the A.OFF
    // that was there all along.
    if (row.removeChosenFirst) std::remove(row.chosen);
    if (row.byEnter) {
      Enter(dialog, row.list);
    } else {
      Press(dialog, PkgOnOffButton);
    }
    EXPECT_EQ(Items(dialog, PkgEnabledList), row.enabledAfter);
    EXPECT_EQ(Items(dialog, PkgDisabledList), row.disabledAfter);
    EXPECT_EQ(LastPackageAction, ActionSwitched);
    EXPECT_TRUE(StillOpen(dialog));
    // Refilling the lists left no package chosen, so this press must not rename anything. It only
    // brings up the request to highlight a package, which is the single box counted after the
    // dialog.
    Press(dialog, PkgOnOffButton);  // the selected package was emptied
  });
  // Only .QDP and .OFF files are compared, so the copy moved aside to A.OFF.bak in the row with
  // both states does not show up here. PackageOtherCopy checks those files.
  EXPECT_EQ(PackageFiles(), row.folderAfter);
  // A reload is requested in the row with the vanished file too, since the set of packages has
  // changed there as well.
  EXPECT_EQ(ReloadRequested, 1);
  ASSERT_EQ(boxes_.calls().size(), 1u);
  EXPECT_EQ(boxes_.calls()[0].text, "First highlight a package to turn on or off.");
}

// One row per case; clang-format would spread each over nine lines.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rows, PackageSwitch,
    ::testing::Values(
        SwitchRow{"TurnOff", {}, PkgEnabledList, "A.QDP", false, false, std::vector<std::string>({"A.OFF", "B.QDP", "C.OFF"}),
                  {"B.QDP"}, {"A.OFF", "C.OFF"}},
        SwitchRow{"TurnOn", {}, PkgDisabledList, "C.OFF", false, false, std::vector<std::string>({"A.QDP", "B.QDP", "C.QDP"}),
                  {"A.QDP", "B.QDP", "C.QDP"}, {}},
        SwitchRow{"EnterTurnsOff", {}, PkgEnabledList, "B.QDP", true, false, std::vector<std::string>({"A.QDP", "B.OFF", "C.OFF"}),
                  {"A.QDP"}, {"B.OFF", "C.OFF"}},
        SwitchRow{"EnterTurnsOn", {}, PkgDisabledList, "C.OFF", true, false, std::vector<std::string>({"A.QDP", "B.QDP", "C.QDP"}),
                  {"A.QDP", "B.QDP", "C.QDP"}, {}},
        SwitchRow{"BothStatesExist", {"A.OFF"}, PkgEnabledList, "A.QDP", false, false,
                  std::vector<std::string>({"A.OFF", "B.QDP", "C.OFF"}), {"B.QDP"}, {"A.OFF", "C.OFF"}},
        SwitchRow{"ChosenFileVanished", {"A.OFF"}, PkgEnabledList, "A.QDP", false, true,
                  std::vector<std::string>({"A.OFF", "B.QDP", "C.OFF"}), {"B.QDP"}, {"A.OFF", "C.OFF"}}),
    [](const auto& info) { return info.param.name; });
// clang-format on

// Switching a package whose other copy (the same name in the other state)
// exists: an identical copy is replaced, a different one is another package
// and is first moved aside to a free name that is no package (NAME.bak,
// NAME.1.bak, ...), so that nothing is lost.
struct OtherCopyRow {
  const char* name;
  USHORT list;
  const char* chosen;
  const char* other;                         // the copy in the other state
  bool identical;                            // it holds the chosen file's bytes
  std::vector<std::string> takenAsideNames;  // already present beside it
  const char* aside;                         // where the other copy ends up; "" when replaced
};

void PrintTo(const OtherCopyRow& row, std::ostream* out) { *out << row.name; }

class PackageOtherCopy : public PackageSettingsTest, public ::testing::WithParamInterface<OtherCopyRow> {};

TEST_P(PackageOtherCopy, IsReplacedOnlyWhenIdenticalAndElseKeptAside) {
  const OtherCopyRow& row = GetParam();
  StartWithPackages();
  if (row.identical) {
    // Copying the bytes of the chosen file makes the two copies equal in content, whatever their
    // names. The other branch writes a package with another title, so its bytes cannot match.
    WriteFileBytes(row.other, ReadFileBytes(row.chosen));
  } else {
    WriteDayPackage(row.other, "Another package", '-');
  }
  // Each file that occupies a name gets content made from that name, so the check after the switch
  // can tell whether it was overwritten or swapped with another.
  for (const std::string& name : row.takenAsideNames) WriteFileBytes(name, "taken " + name);
  // Both contents are read before the switch. Afterwards the chosen name is gone and the other
  // name holds the chosen file's bytes, so neither could be recovered for the comparison.
  const std::string chosenBytes = ReadFileBytes(row.chosen);
  const std::string otherBytes = ReadFileBytes(row.other);
  RunPackages([&](HWND dialog) {
    Choose(dialog, row.list, row.chosen);
    Press(dialog, PkgOnOffButton);
  });
  EXPECT_FALSE(FileExists(row.chosen));
  EXPECT_EQ(ReadFileBytes(row.other), chosenBytes);
  // An empty name means that the identical copy was replaced and nothing was moved aside. The list
  // of .bak files below then has to be free of additions.
  if (row.aside[0]) {
    ASSERT_TRUE(FileExists(row.aside));
    EXPECT_EQ(ReadFileBytes(row.aside), otherBytes);
  }
  for (const std::string& name : row.takenAsideNames) EXPECT_EQ(ReadFileBytes(name), "taken " + name);
  std::vector<std::string> bakFiles;
  for (const std::string& name : FolderNames(dir_.path())) {
    if (name.size() > 4 && name.substr(name.size() - 4) == ".bak") bakFiles.push_back(name);
  }
  // The whole set of .bak files is compared, so a stray extra copy fails the test too. Sorting
  // puts the expected names in folder order: "A.OFF.1.bak" comes before "A.OFF.bak" because the
  // digit sorts before the letter.
  std::vector<std::string> expected = row.takenAsideNames;
  if (row.aside[0]) expected.push_back(row.aside);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(bakFiles, expected);
}

// The plain .bak name is tried first and then the numbers from 1 upward. With A.OFF.bak taken the
// copy goes to A.OFF.1.bak, and with both of those taken it goes to A.OFF.2.bak.
INSTANTIATE_TEST_SUITE_P(
    Rows, PackageOtherCopy,
    ::testing::Values(
        OtherCopyRow{"TurnOffOverADifferentCopy", PkgEnabledList, "A.QDP", "A.OFF", false, {}, "A.OFF.bak"},
        OtherCopyRow{"TurnOnOverADifferentCopy", PkgDisabledList, "C.OFF", "C.QDP", false, {}, "C.QDP.bak"},
        OtherCopyRow{"TurnOffOverAnIdenticalCopy", PkgEnabledList, "A.QDP", "A.OFF", true, {}, ""},
        OtherCopyRow{"BakNameTaken", PkgEnabledList, "A.QDP", "A.OFF", false, {"A.OFF.bak"}, "A.OFF.1.bak"},
        OtherCopyRow{
            "FirstNumbersTaken", PkgEnabledList, "A.QDP", "A.OFF", false, {"A.OFF.1.bak", "A.OFF.bak"}, "A.OFF.2.bak"}),
    [](const auto& info) { return std::string(info.param.name); });

// The switch must make sure that A.QDP still exists before it touches A.OFF. Moving or deleting
// A.OFF first and then failing to rename the missing file would leave no package under either
// name.
TEST_F(PackageSettingsTest, AVanishedPackageNeverCostsTheOtherCopy) {
  WriteDayPackage("A.OFF", "The only copy left", '~');
  StartWithPackages();
  const std::string disabledBytes = ReadFileBytes("A.OFF");
  RunPackages([&](HWND dialog) {
    Choose(dialog, PkgEnabledList, "A.QDP");
    std::remove("A.QDP");
    Press(dialog, PkgOnOffButton);
    EXPECT_EQ(Items(dialog, PkgDisabledList), (std::vector<std::string>{"A.OFF", "C.OFF"}));
  });
  ASSERT_TRUE(FileExists("A.OFF"));
  EXPECT_EQ(ReadFileBytes("A.OFF"), disabledBytes);
}

// ---- Assign ------------------------------------------------------------------------------------

TEST_F(PackageSettingsTest, AssignStoresTheFontAndShowsItAtOnce) {
  StartWithPackages(QuoteMethodIncremental);
  RunPackages([&](HWND dialog) {
    // The list shows "07", but the profile and the entry must hold the number 7, so this size also
    // checks that the padding is dropped.
    AssignFont(dialog, "A.QDP", OtherFace, "07");
    EXPECT_EQ(ProfileValue("A.QDP_fontname"), std::string(OtherFace) + '\0');
    EXPECT_EQ(ProfileValue("A.QDP_fontsize"), ShortValue(7));
    // The entry is examined while the dialog is still open, so Assign itself has to update the
    // loaded package instead of leaving that to the reload afterwards.
    const PackageEntry* entry = EntryOf("A.QDP");
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->FaceName, OtherFace);
    EXPECT_EQ(entry->FontSize, 7);
    EXPECT_EQ(LastPackageAction, ActionAssigned);
    Press(dialog, DID_OK);
    EXPECT_FALSE(StillOpen(dialog)) << "OK asked after Assign";
  });
  EXPECT_EQ(ReloadRequested, 1);
  // ProfileValue gives this text for a key that is not there. Assigning a font to A must not
  // create keys for B.
  EXPECT_EQ(ProfileValue("B.QDP_fontname"), "<absent>");
  EXPECT_TRUE(boxes_.calls().empty());
}

TEST_F(PackageSettingsTest, AssignedFontOutlivesTurningThePackageOffAndOn) {
  StartWithPackages(QuoteMethodDate);
  RunPackages([&](HWND dialog) {
    AssignFont(dialog, "B.QDP", OtherFace, "44");
    // The package is chosen anew before each press because a switch empties the selection. It is
    // called B.OFF while disabled, but its font must be found again once the name is back to
    // B.QDP, from which the keys are formed.
    Choose(dialog, PkgEnabledList, "B.QDP");
    Press(dialog, PkgOnOffButton);
    Choose(dialog, PkgDisabledList, "B.OFF");
    Press(dialog, PkgOnOffButton);
    Choose(dialog, PkgEnabledList, "B.QDP");
    EXPECT_EQ(SelectedText(dialog, PkgFontList), OtherFace);
    EXPECT_EQ(SelectedText(dialog, PkgSizeList), "44");
  });
  // The reload requested by the dialog runs after it has ended. Letting it finish first means that
  // the entry checked below must have taken its font from the profile.
  PumpUntilIdle();
  const PackageEntry* entry = EntryOf("B.QDP");
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->FaceName, OtherFace);
  EXPECT_EQ(entry->FontSize, 44);
}

// A package whose name is longer than the 12 characters an entry keeps of
// it: Assign still finds its entry, under every quote method, and leaves a
// package whose name begins with the same 12 characters alone.
class PackageAssignLongName : public PackageSettingsTest, public ::testing::WithParamInterface<LONG> {
 protected:
  // Both long names are shortened to the same FileName, so only the whole name tells their entries
  // apart. EntryOf could find neither.
  const PackageEntry* WholeEntryOf(const std::string& fileName) {
    for (const PackageEntry* entry = EntryList; entry; entry = entry->Next) {
      if (fileName == entry->WholeFileName) return entry;
    }
    return nullptr;
  }
};

std::string QuoteMethodName(const ::testing::TestParamInfo<LONG>& info) {
  static const char* const names[] = {"Unset", "Random", "Incremental", "Date"};
  // The parameter is used directly as an index, so the quote method constants must run from 0 to 3
  // in the order of these names. A further method added to the suite needs a name here, or the
  // index runs past the array.
  return names[info.param];
}

TEST_P(PackageAssignLongName, ShowsTheNewFontAtOnce) {
  const std::string longName = "AVERYLONGPACKAGE.QDP";
  const std::string sameStart = "AVERYLONGPACKAGE2.QDP";
  WriteDayPackage(longName, "Long", '~');
  WriteDayPackage(sameStart, "Same start", '~');
  WriteProgramProfile({{"QuoteMethod", LongValue(GetParam())}});
  StartProgram();
  RunPackages([&](HWND dialog) {
    AssignFont(dialog, longName.c_str(), OtherFace, "33");
    const PackageEntry* entry = WholeEntryOf(longName);
    ASSERT_NE(entry, nullptr);
    // The first 12 characters of both file names are "AVERYLONGPAC". A search by this field could
    // just as well reach the second package, which is why its face and its size of 18 are checked
    // as unchanged below.
    EXPECT_STREQ(entry->FileName, "AVERYLONGPAC");
    EXPECT_STREQ(entry->FaceName, OtherFace);
    EXPECT_EQ(entry->FontSize, 33);
    const PackageEntry* other = WholeEntryOf(sameStart);
    ASSERT_NE(other, nullptr);
    EXPECT_STRNE(other->FaceName, OtherFace);
    EXPECT_EQ(other->FontSize, 18);
  });
  // The profile key is formed from the whole file name and not from the shortened one, so the two
  // packages do not share a stored font.
  EXPECT_EQ(ProfileValue(longName + "_fontsize"), ShortValue(33));
}

INSTANTIATE_TEST_SUITE_P(QuoteMethods, PackageAssignLongName,
                         ::testing::Values(QuoteMethodUnset, QuoteMethodRandom, QuoteMethodIncremental,
                                           QuoteMethodDate),
                         QuoteMethodName);

struct AssignRefusedRow {
  const char* name;
  bool package, font, size;
  friend void PrintTo(const AssignRefusedRow& row, std::ostream* os) { *os << row.name; }
};

class PackageAssignRefused : public PackageSettingsTest, public ::testing::WithParamInterface<AssignRefusedRow> {};

TEST_P(PackageAssignRefused, NeedsAPackageAFontAndASize) {
  StartWithPackages();
  RunPackages([&](HWND dialog) {
    if (GetParam().package) Choose(dialog, PkgEnabledList, "A.QDP");
    if (GetParam().font) Choose(dialog, PkgFontList, OtherFace);
    if (GetParam().size) Choose(dialog, PkgSizeList, "50");
    // Choosing the package has already selected its default face and size, so leaving out a choice
    // is not enough to test a missing one. The selections that the row does without are removed by
    // hand just before Assign.
    if (!GetParam().font) Unselect(dialog, PkgFontList);
    if (!GetParam().size) Unselect(dialog, PkgSizeList);
    Press(dialog, PkgAssignButton);
    EXPECT_TRUE(StillOpen(dialog));
  });
  ASSERT_EQ(boxes_.calls().size(), 1u);
  EXPECT_EQ(boxes_.calls()[0].text, "First choose a package, font, and size.");
  EXPECT_EQ(boxes_.calls()[0].caption, "Oops...");
  EXPECT_EQ(boxes_.calls()[0].style, InformationStyle);
  // A refused Assign must write neither key. A face stored without its size would be picked up the
  // next time the package is chosen.
  EXPECT_EQ(ProfileValue("A.QDP_fontname"), "<absent>");
  EXPECT_EQ(ProfileValue("A.QDP_fontsize"), "<absent>");
  EXPECT_EQ(ReloadRequested, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, PackageAssignRefused,
                         ::testing::Values(AssignRefusedRow{"Nothing", false, false, false},
                                           AssignRefusedRow{"PackageOnly", true, false, false},
                                           AssignRefusedRow{"NoSize", true, true, false},
                                           AssignRefusedRow{"NoFont", true, false, true},
                                           AssignRefusedRow{"NoPackage", false, true, true}),
                         [](const auto& info) { return info.param.name; });

// ---- What the main window does after the dialog -----------------------------------------------

struct ReactionRow {
  const char* name;
  LONG quoteMethod;
  bool switchC;      // turn C.OFF on in the dialog
  bool dayReloaded;  // New ran: C's reading is in the day file, the offset is reset
  friend void PrintTo(const ReactionRow& row, std::ostream* os) { *os << row.name; }
};

class PackageReaction : public PackageSettingsTest, public ::testing::WithParamInterface<ReactionRow> {};

TEST_P(PackageReaction, ADateMethodReloadsOthersOnlyLayOutAgain) {
  StartWithPackages(GetParam().quoteMethod);
  // Moving one day ahead sets the offset to 1 beforehand. Running New sets it back to 0, so the
  // offset shows afterwards whether the day was reloaded or only laid out again.
  Command(CmdDayForward);
  RunPackages([&](HWND dialog) {
    if (GetParam().switchC) {
      Choose(dialog, PkgDisabledList, "C.OFF");
      Press(dialog, PkgOnOffButton);
    }
    Press(dialog, DID_OK);
  });
  // The main window reacts to the dialog only after it has ended, so the day text and the offset
  // are read once the waiting messages have been handled.
  PumpUntilIdle();
  EXPECT_EQ(DayText().find("Package C") != std::string::npos, GetParam().dayReloaded);
  EXPECT_EQ(DayOffset, GetParam().dayReloaded ? 0 : 1);
}

// Only the date method with an actual switch reloads the day. The same switch under the
// incremental or unset method leaves Package C out of the day text and the offset at 1, as does
// the date method when nothing was changed.
INSTANTIATE_TEST_SUITE_P(Rows, PackageReaction,
                         ::testing::Values(ReactionRow{"DateMethodRunsNew", QuoteMethodDate, true, true},
                                           ReactionRow{"IncrementalOnlyLaysOut", QuoteMethodIncremental, true, false},
                                           ReactionRow{"UnsetOnlyLaysOut", QuoteMethodUnset, true, false},
                                           ReactionRow{"NoChangeNoReload", QuoteMethodDate, false, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace

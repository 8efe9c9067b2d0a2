// SPDX-License-Identifier: GPL-2.0-or-later
// Online help: setting up the help instance and its failures, the Help
// menu's items, and the requests of the menu and of the dialogs' Help
// buttons.
#include "dialogs/help.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dialogs/dialog_fixture.h"
#include "pm/resource.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "support/files.h"

namespace {

// The tests compare a box's whole style with this value, so an added flag or another set of
// buttons fails them.
constexpr USHORT ErrorStyle = MB_OK | MB_ERROR;

// A library with the panel of the Program Settings dialog only.
const char* const LibraryWithout2420 =
    ":userdoc.\n"
    ":h1 res=100.Quillday\n:p.The readings of the day.\n"
    ":h1 res=2430.Program Settings\n:p.How the day is chosen.\n";

// Adds panel 2420 to the other library. With both 2420 and 2430 present, the help requests of both
// settings dialogs succeed.
const char* const FullLibrary =
    ":userdoc.\n"
    ":h1 res=100.Quillday\n:p.The readings of the day.\n"
    ":h1 res=2420.Package Settings\n:p.Packages on and off.\n"
    ":h1 res=2430.Program Settings\n:p.How the day is chosen.\n";

class HelpTest : public DialogCommandTest {
 protected:
  // Runs even when an ASSERT ends a test early, so a call made to fail or a replaced resource
  // table does not reach the next test.
  void TearDown() override {
    DestroyHelp();
    PmSeamFailCall(PmSeamCall::WinCreateHelpInstance, false);
    PmSeamFailCall(PmSeamCall::WinAssociateHelpInstance, false);
    PmUseProgramResources(&QuilldayResources);
    DialogCommandTest::TearDown();
  }

  // Starts the program with one package (so that loading the day shows no
  // message) and sets help up as start-up does.
  void StartWithHelp(const char* library) {
    // The library must be on disk before InitHelp runs. Null writes no file, which is the
    // NoLibrary case.
    if (library) WriteFileBytes("QUILLDAY.HLP", library);
    WriteDayPackage("VERSE.QDP", "Daily Verse", '-');
    StartProgram();
    InitHelp();
  }

  // Presses twice in one run of the dialog, so a request that fails each time gives two messages,
  // and one that ends the dialog is caught by StillOpen.
  void PressHelpIn(USHORT command) {
    RunDialog(command, [&](HWND dialog) {
      Press(dialog, 998);
      Press(dialog, 998);
      EXPECT_TRUE(StillOpen(dialog));
    });
  }
};

TEST_F(HelpTest, AWorkingLibraryMakesHelpAvailable) {
  StartWithHelp(FullLibrary);
  EXPECT_EQ(HelpAvailable, 1u);
  EXPECT_NE(HelpInstance, 0u);
  EXPECT_TRUE(boxes_.calls().empty());
  InitMenu(MenuHelp);
  EXPECT_EQ(ItemAttributes(CmdUsingHelp), 0);
  EXPECT_EQ(ItemAttributes(CmdHelpIndex), 0);
  Command(CmdHelpIndex);
  Command(CmdUsingHelp);
  PressHelpIn(CmdPackages);
  PressHelpIn(CmdProgram);
  EXPECT_TRUE(boxes_.calls().empty());
}

struct FailureRow {
  const char* name;
  const char* library;                   // null: no QUILLDAY.HLP
  std::optional<PmSeamCall> failedCall;  // made to fail; none: no call fails
  bool noStrings;                        // the program's string table is missing
  const char* message;
  bool instanceKept;  // a handle remains for shutdown to destroy
  friend void PrintTo(const FailureRow& row, std::ostream* os) { *os << row.name; }
};

// HelpTest itself stays free of parameters because the plain TEST_F cases use it too.
class HelpFailure : public HelpTest, public ::testing::WithParamInterface<FailureRow> {};

TEST_P(HelpFailure, ShowsItsMessageAndLeavesHelpOff) {
  const FailureRow& row = GetParam();
  // A copy, so QuilldayResources keeps its strings for TearDown to restore. It is declared outside
  // the condition to live until the body ends, through start-up and the dialogs.
  PMRESOURCES withoutStrings = QuilldayResources;
  withoutStrings.strings = nullptr;
  withoutStrings.stringCount = 0;
  // The resources and the failing call must be in place before StartWithHelp, which runs InitHelp.
  if (row.noStrings) PmUseProgramResources(&withoutStrings);
  if (row.failedCall) PmSeamFailCall(*row.failedCall, true);
  StartWithHelp(row.library);
  EXPECT_EQ(HelpAvailable, 0u);
  // A handle alone does not mean help works: NoLibrary and NotAssociated keep one while
  // HelpAvailable is 0.
  EXPECT_EQ(HelpInstance != 0, row.instanceKept);
  // Stops the test here if there is no box, since the next lines index the first one.
  ASSERT_EQ(boxes_.calls().size(), 1u);
  EXPECT_EQ(boxes_.calls()[0].text, row.message);
  EXPECT_EQ(boxes_.calls()[0].caption, "Error");
  EXPECT_EQ(boxes_.calls()[0].style, ErrorStyle);
  EXPECT_EQ(boxes_.calls()[0].owner, HWND_DESKTOP);

  InitMenu(MenuHelp);
  EXPECT_EQ(ItemAttributes(CmdUsingHelp), MIA_DISABLED);
  EXPECT_EQ(ItemAttributes(CmdHelpIndex), MIA_DISABLED);
  // Sends the commands although their items are disabled, so the handlers themselves must stay
  // silent. The count of 1 below is the start-up message alone.
  Command(CmdHelpIndex);
  Command(CmdUsingHelp);
  PressHelpIn(CmdPackages);
  PressHelpIn(CmdProgram);
  EXPECT_EQ(boxes_.calls().size(), 1u) << "a request showed something without help";

  // Called for rows with a handle and rows without one, and once more by TearDown, so it has to
  // accept a zero HelpInstance.
  DestroyHelp();
  EXPECT_EQ(HelpInstance, 0u);
}

// NoLibrary and InstanceRefused share a message and differ in whether a handle remains. The lambda
// turns each row's name into the test's suffix, so names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, HelpFailure,
    ::testing::Values(FailureRow{"NoLibrary", nullptr, std::nullopt, false, "Unable create help instance", true},
                      FailureRow{"InstanceRefused", FullLibrary, PmSeamCall::WinCreateHelpInstance, false,
                                 "Unable create help instance", false},
                      FailureRow{"NotAssociated", FullLibrary, PmSeamCall::WinAssociateHelpInstance, false,
                                 "Unable to associate help instance", true},
                      FailureRow{"NoStrings", FullLibrary, std::nullopt, true, "Unable to load string", false}),
    [](const auto& info) { return info.param.name; });

TEST_F(HelpTest, AFailingRequestIsReportedEveryTime) {
  StartWithHelp(LibraryWithout2420);
  ASSERT_EQ(HelpAvailable, 1u);
  PressHelpIn(CmdPackages);
  ASSERT_EQ(Boxes().size(), 2u);
  for (const PmMessageBoxCall& box : Boxes()) {
    EXPECT_EQ(box.text, "Unable to display help");
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.style, ErrorStyle);
  }
  // Expecting no box after the two above relies on Boxes() not carrying messages over from the
  // previous dialog run.
  PressHelpIn(CmdProgram);
  EXPECT_TRUE(Boxes().empty()) << "panel 2430 is in the library";
  // A failed request leaves help on: only a failure during set-up turns it off.
  EXPECT_EQ(HelpAvailable, 1u);
}

}  // namespace

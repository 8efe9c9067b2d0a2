// SPDX-License-Identifier: GPL-2.0-or-later
// The two information dialogs: "About Packages" with every package file and
// the chosen one's description, and "About Quillday".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/dialog_fixture.h"
#include "dialogs/package_info.h"
#include "dialogs/product_info.h"
#include "pm/resource.h"
#include "resources/ids.h"
#include "support/files.h"
#include "support/package_writer.h"

namespace {

// The caller gives the full file name, so .QDP and .OFF files are built in the same way and differ
// only in name, title and description.
void WritePackage(const std::string& file, const std::string& title, const std::string& description) {
  package_writer::Package package;
  package.Titles = {{title}};
  package.Description = description;
  package_writer::FillEverySlot(package);
  package_writer::WriteFile(file, package_writer::Build(package));
}

class PackageInfoTest : public DialogCommandTest {
 protected:
  // The program starts before a test writes its packages, so the dialog has to find the files when
  // it opens rather than rely on what was there at start-up.
  void SetUp() override {
    DialogCommandTest::SetUp();
    StartProgram();
  }

  // Comparing the returned id makes a test fail if the command opened some other dialog.
  void RunPackageInfo(const std::function<void(HWND)>& drive) {
    EXPECT_EQ(RunDialog(CmdPackageInfo, drive), DlgPackageInfo);
  }
};

TEST_F(PackageInfoTest, ListsBothKindsAndShowsTheFirstDescription) {
  // Written as B, A, C but expected as A, B, C, so the list must be sorted by name across both
  // extensions. The first entry is selected without any action by the user.
  WritePackage("B.OFF", "Psalms", "A psalm a day.");
  WritePackage("A.QDP", "Proverbs", "A proverb a day.");
  WritePackage("C.QDP", "Quiz", "Questions.");
  RunPackageInfo([&](HWND dialog) {
    EXPECT_EQ(Items(dialog, InfoList), (std::vector<std::string>{"A.QDP", "B.OFF", "C.QDP"}));
    EXPECT_EQ(SelectedText(dialog, InfoList), "A.QDP");
    EXPECT_EQ(Text(dialog, InfoDescription), "Proverbs: A proverb a day.");
  });
}

TEST_F(PackageInfoTest, ChoosingAnotherReplacesTheWholeDescription) {
  // A.QDP comes first, so its long text is on show before the shorter ones are chosen. The exact
  // comparisons then catch any tail left behind: an empty description must leave just "Nothing: ".
  WritePackage("A.QDP", "Proverbs", "A proverb a day, with a description long enough to fill the field.");
  WritePackage("B.OFF", "Psalms", "Short.");
  WritePackage("EMPTY.QDP", "Nothing", "");
  RunPackageInfo([&](HWND dialog) {
    Choose(dialog, InfoList, "B.OFF");
    EXPECT_EQ(Text(dialog, InfoDescription), "Psalms: Short.");
    Choose(dialog, InfoList, "EMPTY.QDP");
    EXPECT_EQ(Text(dialog, InfoDescription), "Nothing: ");
  });
}

TEST_F(PackageInfoTest, ADamagedPackageShowsABoundedDescription) {
  WritePackage("A.QDP", "Proverbs", "A proverb a day.");
  // The length 4 is passed because the literal holds zero bytes; without it the string would end
  // after the first byte.
  WriteFileBytes("BROKEN.QDP", std::string("\x01\x00\x00\x07", 4));
  RunPackageInfo([&](HWND dialog) {
    Choose(dialog, InfoList, "BROKEN.QDP");
    // The wording for a damaged file is left open. What must hold is that the text stays within
    // 255 characters and the dialog survives the choice.
    EXPECT_LE(Text(dialog, InfoDescription).size(), 255u);
    EXPECT_TRUE(StillOpen(dialog));
  });
}

TEST_F(PackageInfoTest, NoPackagesSaysSo) {
  // The directory is not empty, so the message must depend on finding no package rather than no
  // file.
  WriteFileBytes("README.TXT", "no packages here");
  RunPackageInfo([&](HWND dialog) {
    EXPECT_TRUE(Items(dialog, InfoList).empty());
    EXPECT_EQ(Text(dialog, InfoDescription), "No Quillday packages were found in the current directory.");
  });
}

TEST_F(PackageInfoTest, OkAndEscapeEndIt) {
  WritePackage("A.QDP", "Proverbs", "A proverb a day.");
  // The casts give both list elements one type, which the braced list needs. Each command gets a
  // fresh dialog, since the first press ends the one it is sent to.
  for (USHORT command : {USHORT(DID_OK), USHORT(DID_CANCEL)}) {
    RunPackageInfo([&](HWND dialog) {
      Press(dialog, command);
      EXPECT_FALSE(StillOpen(dialog)) << command;
    });
    EXPECT_TRUE(Boxes().empty());
  }
}

class ProductInfoTest : public DialogCommandTest {
 protected:
  void SetUp() override {
    DialogCommandTest::SetUp();
    StartProgram();
  }

  void RunProductInfo(const std::function<void(HWND)>& drive) {
    EXPECT_EQ(RunDialog(CmdProductInfo, drive), DlgProductInfo);
  }
};

TEST_F(ProductInfoTest, ShowsTheVersionAndBothPictures) {
  RunProductInfo([&](HWND dialog) {
    EXPECT_EQ(Text(dialog, AboutVersionLine), "Version 2.0");
    for (USHORT picture : {AboutLeftPicture, AboutRightPicture}) {
      // SM_QUERYHANDLE asks the static control for the picture it holds; zero would mean that none
      // was loaded.
      EXPECT_NE(LONGFROMMR(WinSendDlgItemMsg(dialog, picture, SM_QUERYHANDLE, MPVOID, MPVOID)), 0u) << picture;
    }
  });
}

// Bitmaps 1 and 3 are 40 x 40 pixels: their controls show them at that
// size, not scaled down.
TEST_F(ProductInfoTest, BothPicturesShowAt40By40Pixels) {
  RunProductInfo([&](HWND dialog) {
    for (USHORT picture : {AboutLeftPicture, AboutRightPicture}) {
      // Reads the size the control really has in the running dialog. A control larger than 40
      // pixels also passes; one scaled down, say to 32, fails.
      SWP place = {};
      ASSERT_TRUE(WinQueryWindowPos(WinWindowFromID(dialog, picture), &place));
      EXPECT_GE(place.cx, 40) << picture;
      EXPECT_GE(place.cy, 40) << picture;
    }
  });
}

TEST_F(ProductInfoTest, HasNoSystemMenu) {
  // Checks the dialog's template, so no dialog needs to run. The title bar is checked too, so that
  // dropping the system menu does not take the whole caption with it.
  const PMDLGTEMPLATE* about = PmFindDialog(DlgProductInfo);
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->frameFlags & FCF_SYSMENU, 0u);
  EXPECT_NE(about->frameFlags & FCF_TITLEBAR, 0u);
}

// With no system menu to close it, the dialog depends on these two commands to end.
TEST_F(ProductInfoTest, OkAndEscapeEndIt) {
  for (USHORT command : {USHORT(DID_OK), USHORT(DID_CANCEL)}) {
    RunProductInfo([&](HWND dialog) {
      Press(dialog, command);
      EXPECT_FALSE(StillOpen(dialog)) << command;
    });
  }
}

}  // namespace

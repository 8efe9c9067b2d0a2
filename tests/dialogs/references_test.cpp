// SPDX-License-Identifier: GPL-2.0-or-later
// The References viewer: the list of reference modules, viewing one (title
// and picture), the failures, and that every module it loaded is released.
#include "dialogs/references.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <string>
#include <vector>

#include "base/resmod.h"
#include "dialogs/dialog_fixture.h"
#include "pm/dos.h"
#include "resources/ids.h"
#include "support/files.h"

namespace {

// Runs the References dialog over module files that the tests write themselves, and watches its
// list, its title and picture, and which modules stay loaded. The program is already started in
// SetUp, so a test writes its files afterwards but before it opens the dialog. WriteReference
// builds a module, with Png supplying its picture, and the callback given to RunReferences chooses
// and views entries. The release tests rest on the load count of a module: HandleOf obtains a
// handle without changing that count, and Loaded then tells whether anybody still holds the
// module.
const char* const LoadFailedText =
    "This is either not a valid reference, or your system's library path needs to be changed. Make sure your "
    "CONFIG.SYS contains a single dot in the LIBPATH line. Example: \"LIBPATH=.;C:\\OS2\\DLL;C:\\;\" You will need "
    "to restart your system after any changes you make.";

// Builds a picture of one colour in memory, so a test can pick the size it needs. The string
// carries its own length, so zero bytes inside the PNG data are kept.
std::string Png(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(qRgb(30, 90, 160));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

// Writes NAME.DLL with a title string 1 and a picture bitmap 1; an empty
// title or picture leaves that resource out.
void WriteReference(const std::string& file, const std::string& title, const std::string& picture) {
  PmResourceModule module;
  if (!title.empty()) module.resources.push_back(PmResource{PmResourceString, 1, title});
  if (!picture.empty()) module.resources.push_back(PmResource{PmResourceBitmap, 1, picture});
  WriteFileBytes(file, PmSerializeResourceModule(module));
}

// True while the module is loaded: its title can be read.
bool Loaded(HMODULE module) { return PmFindModuleResource(module, PmResourceString, 1) != nullptr; }

class ReferencesTest : public DialogCommandTest {
 protected:
  // The base class has to be set up before the program can start. No reference module has been
  // written at this point.
  void SetUp() override {
    DialogCommandTest::SetUp();
    StartProgram();
  }

  void RunReferences(const std::function<void(HWND)>& drive) {
    EXPECT_EQ(RunDialog(CmdReferences, drive), DlgReferences);
  }

  static std::string Title(HWND dialog) {
    // Longer titles would be cut to fit the buffer. The longest one expected here has 59
    // characters, so the limit of the dialog itself is what the tests see.
    char title[128] = "";
    WinQueryWindowText(dialog, sizeof title, title);
    return title;
  }

  // The result is 0 when the control shows no picture, which the NOPIC.DLL row relies on.
  static HBITMAP Picture(HWND dialog) {
    return HBITMAP(LONGFROMMR(WinSendDlgItemMsg(dialog, RefPicture, SM_QUERYHANDLE, MPVOID, MPVOID)));
  }

  // The handle of a loaded module, found by loading it once more and
  // letting that go again.
  static HMODULE HandleOf(const char* name) {
    // Loading a module that is already loaded gives the same handle and raises its count, and the
    // free takes that one back. Call this only while somebody else holds the module: otherwise the
    // free is the last one and the returned handle is already dead.
    HMODULE module = 0;
    if (DosLoadModule(nullptr, 0, name, &module) != NO_ERROR) return 0;
    DosFreeModule(module);
    return module;
  }
};

// "A.B.DLL" must give "A", so the first dot counts and not the last. Case is kept, a name without
// a dot is copied whole, and an empty name gives an empty string.
TEST(ReferenceName, IsTheFileNameUpToTheFirstDot) {
  struct Row {
    const char* file;
    const char* name;
  };
  for (const Row& row :
       {Row{"MAPS.DLL", "MAPS"}, Row{"A.B.DLL", "A"}, Row{"maps.dll", "maps"}, Row{"NODOT", "NODOT"}, Row{"", ""}}) {
    char name[256];
    ReferenceNameOf(row.file, name);
    EXPECT_STREQ(name, row.name) << row.file;
  }
}

// Two files must stay out of the list: BPMCC.DLL, in spite of its extension, and NOTES.TXT.
// BOOKS.DLL is written second but must come first, so the list does not follow the order of
// writing.
TEST_F(ReferencesTest, OpensWithTheModulesAndTheProgramsPicture) {
  WriteReference("MAPS.DLL", "Maps", Png(10, 10));
  WriteReference("BOOKS.DLL", "Books", Png(10, 10));
  WriteFileBytes("BPMCC.DLL", "the control library");
  WriteFileBytes("NOTES.TXT", "not a module");
  RunReferences([&](HWND dialog) {
    EXPECT_EQ(Items(dialog, RefList), (std::vector<std::string>{"BOOKS.DLL", "MAPS.DLL"}));
    EXPECT_EQ(Title(dialog), "References");
    EXPECT_NE(Picture(dialog), 0u) << "bitmap 99 is not shown";
  });
}

// With BPMCC.DLL left out there is nothing to choose, so View must answer with the message and
// keep the dialog open.
TEST_F(ReferencesTest, OnlyTheControlLibraryGivesAnEmptyListAndViewAsksForAChoice) {
  WriteFileBytes("BPMCC.DLL", "the control library");
  RunReferences([&](HWND dialog) {
    EXPECT_TRUE(Items(dialog, RefList).empty());
    Press(dialog, RefViewButton);
    EXPECT_TRUE(StillOpen(dialog));
  });
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "First select a reference to view.");
  EXPECT_EQ(Boxes()[0].caption, "Oops...");
  EXPECT_EQ(Boxes()[0].style, ULONG(MB_OK | MB_INFORMATION));
}

struct ViewRow {
  const char* name;
  const char* chosen;
  // Views through the list's own Enter action instead of the View button; both ways must give the
  // same result.
  bool byEnter;
  std::string title;
  bool picture;
  friend void PrintTo(const ViewRow& row, std::ostream* os) { *os << row.name; }
};

class ReferenceView : public ReferencesTest, public ::testing::WithParamInterface<ViewRow> {};

// A.B.DLL holds no valid module, yet viewing it must succeed: its name is cut to "A", so A.DLL is
// what gets loaded.
TEST_P(ReferenceView, ShowsTheModulesTitleAndPicture) {
  WriteReference("MAPS.DLL", "Maps of the Holy Land", Png(650, 650));
  WriteReference("A.DLL", "Module A", Png(20, 30));
  WriteFileBytes("A.B.DLL", "listed, but viewed as A");
  WriteReference("LONG.DLL", std::string(70, 'x'), Png(10, 10));
  WriteReference("NOTITLE.DLL", "", Png(10, 10));
  WriteReference("NOPIC.DLL", "No picture here", "");
  RunReferences([&](HWND dialog) {
    // The program's own picture, shown before anything is viewed. It must be gone afterwards even
    // for a module without a picture, where the handle becomes 0.
    const HBITMAP before = Picture(dialog);
    Choose(dialog, RefList, GetParam().chosen);
    if (GetParam().byEnter) {
      Enter(dialog, RefList);
    } else {
      Press(dialog, RefViewButton);
    }
    EXPECT_EQ(Title(dialog), GetParam().title);
    EXPECT_EQ(Picture(dialog) != 0, GetParam().picture);
    EXPECT_NE(Picture(dialog), before);
    EXPECT_TRUE(StillOpen(dialog));
  });
  // A missing title or picture is not an error, so these rows must not bring up a message either.
  EXPECT_TRUE(Boxes().empty());
}

// LONG.DLL has a title of 70 characters, of which 59 may appear. NOTITLE.DLL falls back to its
// file name up to the dot.
INSTANTIATE_TEST_SUITE_P(Rows, ReferenceView,
                         ::testing::Values(ViewRow{"ByButton", "MAPS.DLL", false, "Maps of the Holy Land", true},
                                           ViewRow{"ByDoubleClick", "MAPS.DLL", true, "Maps of the Holy Land", true},
                                           ViewRow{"FirstDotNamesTheModule", "A.B.DLL", false, "Module A", true},
                                           ViewRow{"TitleCutTo59", "LONG.DLL", false, std::string(59, 'x'), true},
                                           ViewRow{"NoTitleShowsTheName", "NOTITLE.DLL", false, "NOTITLE", true},
                                           ViewRow{"NoPictureShowsNone", "NOPIC.DLL", false, "No picture here", false}),
                         [](const auto& info) { return info.param.name; });

// The picture control shows a module's picture at the 325 x 325 pixels it
// is loaded at, and the program's own picture before it, never smaller.
TEST_F(ReferencesTest, PicturesShowAt325By325Pixels) {
  // At 650 pixels a side the picture is twice the size it is shown at, so a control that took on
  // the full size could outgrow its frame.
  WriteReference("MAPS.DLL", "Maps", Png(650, 650));
  RunReferences([&](HWND dialog) {
    SWP place = {};
    ASSERT_TRUE(WinQueryWindowPos(WinWindowFromID(dialog, RefPicture), &place));
    EXPECT_GE(place.cx, 325) << "bitmap 99";
    EXPECT_GE(place.cy, 325) << "bitmap 99";
    Choose(dialog, RefList, "MAPS.DLL");
    Press(dialog, RefViewButton);
    // Asked again because viewing a module may have resized or moved the control.
    ASSERT_TRUE(WinQueryWindowPos(WinWindowFromID(dialog, RefPicture), &place));
    EXPECT_GE(place.cx, 325);
    EXPECT_GE(place.cy, 325);
    SWP frame = {};
    ASSERT_TRUE(WinQueryWindowPos(WinWindowFromID(dialog, RefPictureFrame), &frame));
    // Both windows are children of the dialog, so their positions share one origin. The lower left
    // corner is compared first, then the right and top edges as position plus size.
    EXPECT_LE(frame.x, place.x);
    EXPECT_LE(frame.y, place.y);
    EXPECT_GE(frame.x + frame.cx, place.x + place.cx) << "the picture stays inside its frame";
    EXPECT_GE(frame.y + frame.cy, place.y + place.cy) << "the picture stays inside its frame";
  });
}

// MAPS.DLL is viewed first so that there is a title and a picture to lose. After the failed load
// both must still be those of MAPS.DLL, down to the same bitmap handle.
TEST_F(ReferencesTest, AModuleThatCannotBeLoadedChangesNothing) {
  WriteReference("MAPS.DLL", "Maps", Png(10, 10));
  WriteFileBytes("BROKEN.DLL", "MZ this is no reference module");
  RunReferences([&](HWND dialog) {
    Choose(dialog, RefList, "MAPS.DLL");
    Press(dialog, RefViewButton);
    const HBITMAP shown = Picture(dialog);
    Choose(dialog, RefList, "BROKEN.DLL");
    Press(dialog, RefViewButton);
    EXPECT_EQ(Title(dialog), "Maps");
    EXPECT_EQ(Picture(dialog), shown);
    EXPECT_TRUE(StillOpen(dialog));
  });
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, LoadFailedText);
  EXPECT_EQ(Boxes()[0].caption, "Unable to load reference file");
  EXPECT_EQ(Boxes()[0].style, ULONG(MB_OK | MB_WARNING));
}

TEST_F(ReferencesTest, EachModuleIsReleasedWhenTheNextIsShownAndAtTheEnd) {
  WriteReference("MAPS.DLL", "Maps", Png(10, 10));
  WriteReference("BOOKS.DLL", "Books", Png(10, 10));
  HMODULE maps = 0, books = 0;
  RunReferences([&](HWND dialog) {
    Choose(dialog, RefList, "MAPS.DLL");
    Press(dialog, RefViewButton);
    // Taken while the dialog shows MAPS.DLL and so holds it. The handle is needed later to ask
    // whether the module has gone.
    maps = HandleOf("MAPS");
    EXPECT_TRUE(Loaded(maps));
    Choose(dialog, RefList, "BOOKS.DLL");
    Press(dialog, RefViewButton);
    books = HandleOf("BOOKS");
    EXPECT_FALSE(Loaded(maps)) << "the first reference was not released";
    EXPECT_TRUE(Loaded(books));
    Press(dialog, DID_CANCEL);
  });
  // Asked after RunDialog has returned, when Cancel has closed the dialog and its last module must
  // have been given back.
  EXPECT_FALSE(Loaded(books)) << "the last reference outlived the dialog";
}

struct CloseRow {
  const char* name;
  USHORT command;
  // When false, the dialog has loaded nothing, so closing it must not free anything.
  bool view;
  friend void PrintTo(const CloseRow& row, std::ostream* os) { *os << row.name; }
};

class ReferenceClose : public ReferencesTest, public ::testing::WithParamInterface<CloseRow> {};

// The test holds the module too: the dialog gives back exactly what it took.
TEST_P(ReferenceClose, ReleasesOnlyWhatItLoaded) {
  WriteReference("MAPS.DLL", "Maps", Png(10, 10));
  HMODULE held = 0;
  // The test's own load makes the count 1, and viewing raises it to 2. Closing must bring it back
  // to exactly 1: one free too many fails the first check below, and one too few leaves the module
  // loaded after the test's own free and fails the last.
  ASSERT_EQ(DosLoadModule(nullptr, 0, "MAPS", &held), NO_ERROR);
  RunReferences([&](HWND dialog) {
    if (GetParam().view) {
      Choose(dialog, RefList, "MAPS.DLL");
      Press(dialog, RefViewButton);
    }
    Press(dialog, GetParam().command);
    EXPECT_FALSE(StillOpen(dialog));
  });
  EXPECT_TRUE(Loaded(held));
  DosFreeModule(held);
  EXPECT_FALSE(Loaded(held));
}

// OK and Cancel must both release a viewed module.
INSTANTIATE_TEST_SUITE_P(Rows, ReferenceClose,
                         ::testing::Values(CloseRow{"CancelWithoutViewing", DID_CANCEL, false},
                                           CloseRow{"CancelAfterViewing", DID_CANCEL, true},
                                           CloseRow{"OkAfterViewing", DID_OK, true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace

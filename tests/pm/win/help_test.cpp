// SPDX-License-Identifier: GPL-2.0-or-later
// The help manager: creating an instance with and without its library,
// associating it, the help messages and their results, the help window's
// links, history, keys and buttons, and destroying the instance.
#include "pm/help.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <QWindow>
#include <filesystem>
#include <ostream>
#include <vector>

#include "seams/seam.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/win/recorder.h"
#include "win/help_viewer.h"
#include "win/internal.h"

// Pages print as their kind, panel and query in failures.
void PrintTo(const PmHelpPage& page, std::ostream* out) {
  // The names are picked by the enum's numeric value, so they must stand in the order the enum
  // has. A kind added in the middle there shifts every later name, and a sixth kind would read
  // past this array.
  static const char* const Kinds[] = {"UsingHelp", "Index", "Panel", "Contents", "Search"};
  *out << Kinds[int(page.kind)];
  // The number and the query are printed just for the kind that uses them, so a failure reads
  // "Panel 2420" or "Search "quote"" and not a page with stray zeros.
  if (page.kind == PmHelpPageKind::Panel) *out << " " << page.panel;
  if (page.kind == PmHelpPageKind::Search) *out << " \"" << page.query << "\"";
}

namespace {

// Many tests lean on details of this text. Panel 2420 exists and 9999 does not, so the overview
// holds one live and one dead link. "fonts" is an index entry and no panel title, so it shows in
// the index but not in the contents. The lower-case "program settings" tells an index sorted
// without regard to case from one sorted by bytes, where "fonts" would come after "Package
// Settings".
const char* const Library =
    ":h1 res=100.Overview\n"
    ":p.Start here. See :link reftype=hd res=2420.Package Settings:elink. and\n"
    ":link reftype=hd res=9999.a panel that is not there:elink..\n"
    ":h1 res=2420.Package Settings\n:i1.fonts\n:p.Turning packages on and off.\n"
    ":h1 res=2430.program settings\n:p.The quote methods.\n";

// Each test gets a fresh fixture with the library file already written, and makes its own instance
// through Create. From then on tests work from two sides: messages through Send, as a program
// would, and the Qt window through PmHelpViewerOf. The anchor block and message queue handles come
// from the base class.
class Help : public WinTestBase {
 protected:
  void SetUp() override {
    WinTestBase::SetUp();
    WriteFileBytes("quillday.hlp", Library);
  }
  void TearDown() override {
    // The failures are switched through free functions, not through this object, so a test that
    // turns one on would spoil the tests after it. Switching both off here lets a test leave its
    // failure on, even when it ends early on a failed assertion.
    PmSeamFailCall(PmSeamCall::WinCreateHelpInstance, false);
    PmSeamFailCall(PmSeamCall::WinAssociateHelpInstance, false);
    WinTestBase::TearDown();
  }

  // A help instance titled "Quillday Help" on the library name given.
  HWND Create(const char* libraryName, ULONG* returnCode = nullptr) {
    // Fields not set below stay zero.
    HELPINIT init{};
    init.cb = sizeof init;
    // A value that is neither zero nor an expected error code. If the call left the field alone,
    // the caller would see 0x5555 and the comparison would fail, so a result of 0 proves that it
    // was written.
    init.ulReturnCode = 0x5555;
    init.phtHelpTable = 0xFFFF0000u | 1000;
    init.pszHelpWindowTitle = title_;
    // The field is a pointer to non-const characters, so the literal's const has to be cast away.
    // The title avoids the cast by living in a writable array.
    init.pszHelpLibraryName = const_cast<PSZ>(libraryName);
    const HWND instance = WinCreateHelpInstance(hab_, &init);
    // Copied whatever handle came back, because a valid handle can go together with an error code.
    if (returnCode) *returnCode = init.ulReturnCode;
    return instance;
  }

  // The help manager answers a message with 0 when it showed the page and with an HMERR_ code when
  // it did not. Both parameters default to zero for messages that take none.
  static ULONG Send(HWND instance, ULONG msg, ULONG mp1 = 0, ULONG mp2 = 0) {
    return LONGFROMMR(WinSendMsg(instance, msg, MPFROMLONG(mp1), MPFROMLONG(mp2)));
  }

  // Needs a living instance: for a destroyed one PmHelpViewerOf gives null, which is dereferenced
  // here.
  static QString Shown(HWND instance) { return PmHelpViewerOf(instance)->Browser()->toPlainText(); }

  ScopedTempDir dir_;
  // Thirteen characters and the NUL fit in the 20.
  char title_[20] = "Quillday Help";
};

// Each row creates an instance, compares the code left in HELPINIT and destroys the instance
// again, so no row sees the window of the one before.
TEST_F(Help, CreationReportsWhetherTheLibraryWasRead) {
  std::filesystem::create_directory("FOLDER.HLP");
  // The length is given because the text holds NULs, at which a plain C string would end: 1 + 3 +
  // 3 + 6 = 13 bytes. The literal is split after \x7F because the E of "ELF" is a hex digit and
  // would be read as part of the escape.
  WriteFileBytes("GARBAGE.HLP", std::string("\x7F"
                                            "ELF\0\0\0binary",
                                            13));
  // Readable markup, but with no heading there is no panel to show, and that counts as a library
  // that could not be opened.
  WriteFileBytes("NOPANELS.HLP", ":userdoc.\n:p.text outside any panel\n");
  std::filesystem::create_directory("sub");
  WriteFileBytes("sub/OTHER.HLP", ":h1 res=1.Other\n");
  struct Row {
    const char* name;
    const char* library;
    ULONG returnCode;
  };
  // The file on disk is "quillday.hlp", so the first row passes only if letter case is ignored in
  // the search. The wildcard row must fail although several files here would match the pattern; a
  // name is taken literally.
  const Row rows[] = {
      {"bare name, found whatever its letter case", "QUILLDAY.HLP", 0},
      {"a path", "sub/OTHER.HLP", 0},
      {"missing", "MISSING.HLP", HMERR_OPEN_LIB_FILE},
      {"a directory", "FOLDER.HLP", HMERR_OPEN_LIB_FILE},
      {"not a help library", "GARBAGE.HLP", HMERR_OPEN_LIB_FILE},
      {"a library without panels", "NOPANELS.HLP", HMERR_OPEN_LIB_FILE},
      {"a wildcard", "*.HLP", HMERR_OPEN_LIB_FILE},
      {"no name", nullptr, HMERR_OPEN_LIB_FILE},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ULONG returnCode = 0;
    const HWND instance = Create(row.library, &returnCode);
    // The handle comes back also when the library could not be read.
    ASSERT_NE(instance, 0u);
    EXPECT_EQ(returnCode, row.returnCode);
    EXPECT_TRUE(WinIsWindow(hab_, instance));
    EXPECT_NE(PmHelpViewerOf(instance), nullptr);
    // An instance without a library is still a full one and can be destroyed like the others.
    EXPECT_TRUE(WinDestroyHelpInstance(instance));
  }
}

// Here no window is made at all, unlike a missing library, which still yields a handle.
TEST_F(Help, CreationFailsWithoutAHandle) {
  HELPINIT small{};
  // One byte short of the structure is enough to be refused.
  small.cb = sizeof small - 1;
  EXPECT_EQ(WinCreateHelpInstance(hab_, &small), 0u);
  EXPECT_EQ(WinCreateHelpInstance(hab_, nullptr), 0u);
  EXPECT_EQ(WinCreateHelpInstance(0, &small), 0u);
  // The same call with a good library name fails once the seam is told to; TearDown switches this
  // off.
  PmSeamFailCall(PmSeamCall::WinCreateHelpInstance, true);
  EXPECT_EQ(Create("QUILLDAY.HLP"), 0u);
}

// One instance may serve several windows, here a frame and its child. Each refused call differs
// from an accepted one by its window or by its instance.
TEST_F(Help, AssociationNeedsAnInstanceAndAWindow) {
  const HWND instance = Create("QUILLDAY.HLP");
  const HWND frame = CreateRecorder(HWND_DESKTOP);
  const HWND child = CreateRecorder(frame, 5);
  EXPECT_TRUE(WinAssociateHelpInstance(instance, frame));
  EXPECT_TRUE(WinAssociateHelpInstance(instance, child));
  EXPECT_FALSE(WinAssociateHelpInstance(instance, 0));
  EXPECT_FALSE(WinAssociateHelpInstance(instance, frame + 0x10000));  // a stale handle
  EXPECT_FALSE(WinAssociateHelpInstance(frame, frame));               // not a help instance
  // The very pair of handles accepted at the top is now refused, so only the injected failure can
  // be the cause.
  PmSeamFailCall(PmSeamCall::WinAssociateHelpInstance, true);
  EXPECT_FALSE(WinAssociateHelpInstance(instance, frame));
}

// The rows run in order on one instance and depend on each other: a failed request must leave the
// page of the row before it in place. That is why the three rows with HMERR_PANEL_NOT_FOUND expect
// the package page and its text.
TEST_F(Help, MessagesShowPagesAndAnswerZero) {
  const HWND instance = Create("QUILLDAY.HLP");
  PmHelpViewer* viewer = PmHelpViewerOf(instance);
  // Creating the instance makes the window but does not show it; the first page does.
  EXPECT_FALSE(viewer->isVisible());
  EXPECT_EQ(viewer->windowTitle(), "Quillday Help");
  struct Row {
    const char* name;
    ULONG msg, mp1, mp2;
    ULONG result;
    PmHelpPage page;   // the page shown afterwards
    const char* text;  // a part of what the window shows
  };
  const PmHelpPage index{PmHelpPageKind::Index};
  const PmHelpPage usingHelp{PmHelpPageKind::UsingHelp};
  const PmHelpPage package{PmHelpPageKind::Panel, 2420};
  // Two rows use numbers that would succeed if handled loosely. The low 16 bits of 0x10000 + 2420
  // are 2420, so cutting the id to 16 bits would find the panel. The row by name passes 2430, the
  // id of a real panel, so it fails for its HM_PANELNAME alone.
  const Row rows[] = {
      {"the index", HM_HELP_INDEX, 0, 0, 0, index, "Index\nfonts\nOverview\nPackage Settings\nprogram settings"},
      {"a panel", HM_DISPLAY_HELP, 2420, HM_RESOURCEID, 0, package, "Package Settings\nTurning packages on and off."},
      {"an unknown panel", HM_DISPLAY_HELP, 2421, HM_RESOURCEID, HMERR_PANEL_NOT_FOUND, package, "Turning"},
      {"a panel id over 16 bits", HM_DISPLAY_HELP, 0x10000 + 2420, HM_RESOURCEID, HMERR_PANEL_NOT_FOUND, package,
       "Turning"},
      {"a panel by name", HM_DISPLAY_HELP, 2430, HM_PANELNAME, HMERR_PANEL_NOT_FOUND, package, "Turning"},
      {"using help", HM_DISPLAY_HELP, 0, 0, 0, usingHelp, "Using help"},
      {"the other panel", HM_DISPLAY_HELP, 2430, HM_RESOURCEID, 0, {PmHelpPageKind::Panel, 2430}, "The quote methods."},
      {"the contents",
       HM_HELP_CONTENTS,
       0,
       0,
       0,
       {PmHelpPageKind::Contents},
       "Contents\nOverview\nPackage Settings\nprogram settings"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Send(instance, row.msg, row.mp1, row.mp2), row.result);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->CurrentPage(), row.page);
    EXPECT_TRUE(Shown(instance).contains(QString::fromUtf8(row.text))) << Shown(instance).toStdString();
  }
}

// The error depends on the request: index and contents answer that the library could not be
// opened, a panel that it was not found. None of the three refusals may open an empty window.
TEST_F(Help, WithoutItsLibraryOnlyUsingHelpIsShown) {
  const HWND instance = Create("MISSING.HLP");
  EXPECT_EQ(Send(instance, HM_HELP_INDEX), ULONG(HMERR_OPEN_LIB_FILE));
  EXPECT_EQ(Send(instance, HM_HELP_CONTENTS), ULONG(HMERR_OPEN_LIB_FILE));
  EXPECT_EQ(Send(instance, HM_DISPLAY_HELP, 2420, HM_RESOURCEID), ULONG(HMERR_PANEL_NOT_FOUND));
  EXPECT_FALSE(PmHelpViewerOf(instance)->isVisible());
  // With both parameters zero the message asks for the page on using help, which does not come
  // from the library.
  EXPECT_EQ(Send(instance, HM_DISPLAY_HELP, 0, 0), 0u);
  EXPECT_TRUE(PmHelpViewerOf(instance)->isVisible());
  EXPECT_TRUE(Shown(instance).startsWith("Using help"));
}

TEST_F(Help, AskingForTheShownPanelShowsItAgain) {
  const HWND instance = Create("QUILLDAY.HLP");
  PmHelpViewer* viewer = PmHelpViewerOf(instance);
  ASSERT_EQ(Send(instance, HM_DISPLAY_HELP, 2420, HM_RESOURCEID), 0u);
  // The first page has nothing before it.
  EXPECT_FALSE(viewer->BackButton()->isEnabled());
  // Hidden here, so that the second request has to bring the window back even though its page is
  // already the current one.
  viewer->hide();
  EXPECT_EQ(Send(instance, HM_DISPLAY_HELP, 2420, HM_RESOURCEID), 0u);
  EXPECT_TRUE(viewer->isVisible());
  // The same panel twice is one step of the history.
  EXPECT_FALSE(viewer->BackButton()->isEnabled());
  // The requests so far were 2420, 2420 and 2430. One step back reaches 2420 and leaves nothing
  // behind it, which holds only if the repeated request added no entry.
  ASSERT_EQ(Send(instance, HM_DISPLAY_HELP, 2430, HM_RESOURCEID), 0u);
  viewer->BackButton()->click();
  EXPECT_EQ(viewer->CurrentPage(), (PmHelpPage{PmHelpPageKind::Panel, 2420}));
  EXPECT_FALSE(viewer->BackButton()->isEnabled());
}

TEST_F(Help, LinksBackForwardAndIndex) {
  const HWND instance = Create("QUILLDAY.HLP");
  PmHelpViewer* viewer = PmHelpViewerOf(instance);
  ASSERT_EQ(Send(instance, HM_DISPLAY_HELP, 100, HM_RESOURCEID), 0u);
  const QString html = viewer->Browser()->toHtml();
  // A link is read from the HTML, since the plain text shows only its words. Its target is
  // "panel:" and the panel's number.
  EXPECT_TRUE(html.contains("href=\"panel:2420\"")) << html.toStdString();
  EXPECT_FALSE(html.contains("panel:9999"));  // a link to a panel the library lacks is plain text
  EXPECT_TRUE(Shown(instance).contains("a panel that is not there."));

  viewer->FollowLink(QUrl("panel:2420"));
  EXPECT_EQ(viewer->CurrentPage(), (PmHelpPage{PmHelpPageKind::Panel, 2420}));
  // A panel the library lacks and a foreign scheme are both ignored: the page stays, and no step
  // is added to the history.
  viewer->FollowLink(QUrl("panel:9999"));
  viewer->FollowLink(QUrl("https://example.invalid/"));
  EXPECT_EQ(viewer->CurrentPage(), (PmHelpPage{PmHelpPageKind::Panel, 2420}));

  viewer->IndexButton()->click();
  EXPECT_EQ(viewer->CurrentPage(), PmHelpPage{PmHelpPageKind::Index});
  EXPECT_FALSE(viewer->ForwardButton()->isEnabled());
  // The history is 100, 2420, Index, so two steps back reach 100. Had one of the ignored links
  // been recorded, two steps would not get that far.
  viewer->BackButton()->click();
  viewer->BackButton()->click();
  EXPECT_EQ(viewer->CurrentPage(), (PmHelpPage{PmHelpPageKind::Panel, 100}));
  EXPECT_TRUE(viewer->ForwardButton()->isEnabled());
  viewer->ForwardButton()->click();
  EXPECT_EQ(viewer->CurrentPage(), (PmHelpPage{PmHelpPageKind::Panel, 2420}));
  // A new page drops the pages ahead.
  viewer->FollowLink(QUrl("panel:2430"));
  // After the step forward the index was still ahead of 2420. Following a link from there cuts it
  // off, and the history becomes 100, 2420, 2430.
  EXPECT_FALSE(viewer->ForwardButton()->isEnabled());
  viewer->BackButton()->click();
  EXPECT_EQ(viewer->CurrentPage(), (PmHelpPage{PmHelpPageKind::Panel, 2420}));
}

TEST_F(Help, F1ShowsUsingHelpAndEscapeCloses) {
  const HWND instance = Create("QUILLDAY.HLP");
  const HWND frame = CreateRecorder(HWND_DESKTOP);
  // Without the association there would be no owner to give the keyboard back to when the window
  // closes.
  ASSERT_TRUE(WinAssociateHelpInstance(instance, frame));
  PmHelpViewer* viewer = PmHelpViewerOf(instance);
  ASSERT_EQ(Send(instance, HM_DISPLAY_HELP, 2430, HM_RESOURCEID), 0u);
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  // Sent to the text browser, where the keyboard usually is while reading, so the key must be
  // handled there or passed on to the window.
  QCoreApplication::sendEvent(viewer->Browser(), &f1);
  EXPECT_EQ(viewer->CurrentPage(), PmHelpPage{PmHelpPageKind::UsingHelp});
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(viewer->Browser(), &escape);
  EXPECT_FALSE(viewer->isVisible());
  // The keyboard goes back to the window the help belongs to.
  PumpUntilIdle();
  EXPECT_EQ(QApplication::activeWindow(), PmWidgetOfWindow(frame));
  EXPECT_TRUE(WinIsWindow(hab_, instance));  // closing the window keeps the instance
  EXPECT_EQ(Send(instance, HM_HELP_INDEX), 0u);
  // The same viewer pointer is used again: Escape hides the widget and does not delete it.
  EXPECT_TRUE(viewer->isVisible());
}

// Records whether Qt last told the widget it was blocked by a modal window.
class BlockWatcher : public QObject {
 public:
  bool blocked = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowBlocked) blocked = true;
    if (event->type() == QEvent::WindowUnblocked) blocked = false;
    // The base class answers false, so the filter only looks on and the event still reaches the
    // widget.
    return QObject::eventFilter(watched, event);
  }
};

TEST_F(Help, HelpAskedForFromAModalDialogTakesInput) {
  const HWND instance = Create("QUILLDAY.HLP");
  PmHelpViewer* viewer = PmHelpViewerOf(instance);
  BlockWatcher watcher;
  // Installed before the first page is shown, so that no change of the blocked state is missed.
  viewer->installEventFilter(&watcher);
  ASSERT_EQ(Send(instance, HM_HELP_INDEX), 0u);
  {
    // The block sets the end of the dialog's life: it is destroyed while the help window is still
    // open.
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    PumpUntilIdle();
    EXPECT_TRUE(watcher.blocked);  // help shown before the dialog waits for it
    // Asking again while the dialog is up ties the help window to the dialog as its transient
    // child. Qt blocks other windows under an application-modal dialog but not those that belong
    // to it.
    ASSERT_EQ(Send(instance, HM_DISPLAY_HELP, 2420, HM_RESOURCEID), 0u);
    PumpUntilIdle();
    EXPECT_FALSE(watcher.blocked);
    EXPECT_EQ(viewer->windowHandle()->transientParent(), dialog.windowHandle());
    // Closed, it hands the keyboard back to the dialog.
    viewer->close();
    PumpUntilIdle();
    EXPECT_EQ(QApplication::activeWindow(), &dialog);
    // Opened once more so that the help window hangs on the dialog at the moment the dialog is
    // destroyed.
    ASSERT_EQ(Send(instance, HM_DISPLAY_HELP, 2420, HM_RESOURCEID), 0u);
  }
  // The dialog is gone; the help window stays, on its own.
  PumpUntilIdle();
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_EQ(viewer->windowHandle()->transientParent(), nullptr);
  EXPECT_EQ(Send(instance, HM_HELP_INDEX), 0u);
  EXPECT_FALSE(watcher.blocked);
}

TEST_F(Help, DestroyingEndsTheInstanceAndItsWindow) {
  const HWND instance = Create("QUILLDAY.HLP");
  ASSERT_EQ(Send(instance, HM_HELP_INDEX), 0u);
  // A QPointer turns null by itself when the widget is deleted, so the test can ask about it
  // without touching freed memory.
  QPointer<QWidget> viewer = PmHelpViewerOf(instance);
  const HWND other = CreateRecorder(HWND_DESKTOP);
  // An ordinary window is refused and must survive the attempt.
  EXPECT_FALSE(WinDestroyHelpInstance(other));
  EXPECT_TRUE(WinIsWindow(hab_, other));
  EXPECT_TRUE(WinDestroyHelpInstance(instance));
  EXPECT_FALSE(WinIsWindow(hab_, instance));
  EXPECT_EQ(PmHelpViewerOf(instance), nullptr);
  EXPECT_FALSE(WinDestroyHelpInstance(instance));
  // The widget may be deleted later than the call returns, so the event loop runs before the
  // check.
  PumpUntilIdle();
  EXPECT_TRUE(viewer.isNull());
}

TEST_F(Help, AnInstanceLeftAtTheEndGoesWithTheWindowSystem) {
  const HWND instance = Create("QUILLDAY.HLP");
  ASSERT_EQ(Send(instance, HM_DISPLAY_HELP, 0, 0), 0u);
  QPointer<QWidget> viewer = PmHelpViewerOf(instance);
  WinDestroyMsgQueue(hmq_);
  WinTerminate(hab_);
  // No events are pumped in between: the widget has to be gone by the time WinTerminate returns.
  EXPECT_TRUE(viewer.isNull());
  // The fixture's handles are dead now. New ones give TearDown a living window system to close,
  // and let the last line check that the old instance handle means nothing in it.
  hab_ = WinInitialize(0);
  hmq_ = WinCreateMsgQueue(hab_, 0);
  EXPECT_EQ(PmHelpViewerOf(instance), nullptr);
}

}  // namespace

// ---- Contents and Search ---------------------------------------------------------------

namespace {

// Types one key into the help window as the window system would, so that
// it reaches the widget with the keyboard and the window's shortcuts.
void Key(PmHelpViewer* viewer, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // The native window exists only once the viewer has been shown; before that windowHandle() is
  // null.
  QTest::keyClick(viewer->windowHandle(), Qt::Key(key), modifiers);
}

void Type(PmHelpViewer* viewer, const char* text) {
  // Sends byte by byte, so the text must be plain ASCII.
  for (const char* c = text; *c; ++c) QTest::keyClick(viewer->windowHandle(), *c);
}

}  // namespace

TEST_F(Help, ContentsListsEveryPanelAndLeadsToIt) {
  const HWND instance = Create("QUILLDAY.HLP");
  PmHelpViewer* viewer = PmHelpViewerOf(instance);
  ASSERT_EQ(Send(instance, HM_DISPLAY_HELP, 2430, HM_RESOURCEID), 0u);
  viewer->ContentsButton()->click();
  EXPECT_EQ(viewer->CurrentPage(), PmHelpPage{PmHelpPageKind::Contents});
  const QString html = viewer->Browser()->toHtml();
  for (const char* link : {"panel:100", "panel:2420", "panel:2430"}) EXPECT_TRUE(html.contains(link)) << link;
  // The titles stand in the library's order, and the index entry "fonts" is not among them.
  EXPECT_TRUE(Shown(instance).startsWith("Contents\nOverview\nPackage Settings\nprogram settings"))
      << Shown(instance).toStdString();
  // The overview, first in the contents, is one link away.
  viewer->FollowLink(QUrl("panel:100"));
  EXPECT_EQ(viewer->CurrentPage(), (PmHelpPage{PmHelpPageKind::Panel, 100}));
  viewer->BackButton()->click();
  EXPECT_EQ(viewer->CurrentPage(), PmHelpPage{PmHelpPageKind::Contents});
}

struct SearchCase {
  const char* name;
  const char* query;
  std::vector<const char*> found;  // the titles listed, in order
};

TEST_F(Help, SearchListsThePanelsHoldingEveryWord) {
  // Every word of the query must begin a word of the panel's title or text. "sett" finds the
  // overview through the words of its link, "Package Settings". In the last row "fonts" and
  // "turning" do occur, but "zebra" does not, and so nothing is listed.
  const SearchCase cases[] = {
      {"OneWordInTheText", "packages", {"Package Settings"}},
      {"WordsInAnyCaseAndOrder", "METHODS quote", {"program settings"}},
      {"BeginningOfAWordInTitleOrText", "sett", {"Overview", "Package Settings", "program settings"}},
      {"AWordNowhere", "fonts turning zebra", {}},
  };
  const HWND instance = Create("QUILLDAY.HLP");
  PmHelpViewer* viewer = PmHelpViewerOf(instance);
  for (const SearchCase& row : cases) {
    SCOPED_TRACE(row.name);
    viewer->SearchField()->setText(QString::fromUtf8(row.query));
    // setText does not count as pressing Enter, so the signal that starts the search is raised by
    // hand. The test by keyboard goes the whole way.
    emit viewer->SearchField()->returnPressed();
    EXPECT_EQ(viewer->CurrentPage(), (PmHelpPage{PmHelpPageKind::Search, 0, row.query}));
    QStringList lines = Shown(instance).split('\n');
    ASSERT_GE(lines.size(), 2);
    // The second line opens with the number of hits, as in "3 ". Comparing two characters works as
    // long as a row expects fewer than ten.
    EXPECT_EQ(lines[1].left(2), QString::number(row.found.size()) + " ");
    // What follows the first two lines is one title to a line; empty lines are layout and are
    // dropped.
    QStringList titles = lines.mid(2);
    titles.removeAll(QString());
    QStringList expected;
    for (const char* title : row.found) expected << title;
    EXPECT_EQ(titles, expected);
  }
}

// The whole window works from the keyboard: Alt with a button's letter,
// Alt+S into the search field, Enter to search, Tab to a link and Enter to
// follow it, Escape to close.
TEST_F(Help, ContentsSearchAndLinksByKeyboard) {
  const HWND instance = Create("QUILLDAY.HLP");
  PmHelpViewer* viewer = PmHelpViewerOf(instance);
  ASSERT_EQ(Send(instance, HM_DISPLAY_HELP, 2430, HM_RESOURCEID), 0u);
  // Shortcuts and the focus work only in the active window, so the test goes no further until the
  // viewer is.
  QApplication::setActiveWindow(viewer);
  ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));

  // A button's mnemonic presses it the way a click does, after a moment.
  const auto pressShows = [viewer](int key, const PmHelpPage& page) {
    Key(viewer, key, Qt::AltModifier);
    return PumpUntil([&] { return viewer->CurrentPage() == page; }, 2000);
  };
  // Contents, then index, then back: the third press returns to the contents, which shows that
  // keyboard steps enter the history as clicks do.
  EXPECT_TRUE(pressShows(Qt::Key_C, PmHelpPage{PmHelpPageKind::Contents}));
  EXPECT_TRUE(pressShows(Qt::Key_I, PmHelpPage{PmHelpPageKind::Index}));
  EXPECT_TRUE(pressShows(Qt::Key_B, PmHelpPage{PmHelpPageKind::Contents}));

  // From the contents, the first link is the overview.
  viewer->Browser()->setFocus();
  Key(viewer, Qt::Key_Tab);
  Key(viewer, Qt::Key_Return);
  EXPECT_EQ(viewer->CurrentPage(), (PmHelpPage{PmHelpPageKind::Panel, 100}));

  Key(viewer, Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), viewer->SearchField());
  Type(viewer, "quote");
  Key(viewer, Qt::Key_Return);
  EXPECT_EQ(viewer->CurrentPage(), (PmHelpPage{PmHelpPageKind::Search, 0, "quote"}));
  // From the search field one Tab goes into the page and onto its first link, here the single hit
  // for "quote".
  Key(viewer, Qt::Key_Tab);
  Key(viewer, Qt::Key_Return);
  EXPECT_EQ(viewer->CurrentPage(), (PmHelpPage{PmHelpPageKind::Panel, 2430}));

  // Tab goes through the buttons and the field in the order they stand.
  viewer->ContentsButton()->setFocus();
  const QWidget* order[] = {viewer->IndexButton(), viewer->BackButton(), viewer->ForwardButton(), viewer->SearchField(),
                            viewer->Browser()};
  for (const QWidget* next : order) {
    // Tab skips disabled buttons. The last link opened a new page, so nothing lies ahead and the
    // forward button is passed over.
    if (!next->isEnabled()) continue;
    Key(viewer, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
  }

  // Escape must close the window from the entry field too, not only from the text.
  viewer->SearchField()->setFocus();
  Key(viewer, Qt::Key_Escape);
  EXPECT_FALSE(viewer->isVisible());
}

// SPDX-License-Identifier: GPL-2.0-or-later
// Accessibility: each control of a dialog describes itself to a screen
// reader with its role, name and state, and a window the program paints is
// a document whose text is the visible text it drew, in drawing order.
#include "win/accessible.h"

#include <QAccessible>
#include <QImage>
#include <QPainter>
#include <cstring>

#include "pm/gpi.h"
#include "support/win/dialog_fixture.h"
#include "win/internal.h"

namespace {

// Queries dialog controls and painted windows through QAccessible, as a screen reader would. The
// Accessible fixture opens ControlsDialog and asks its widgets for role, name and state. The Page
// fixture draws lines with the Win and Gpi calls and reads back the text collected while they were
// drawn, so recording has to be on before the painting starts. That switch lies outside the
// fixture object, and Page turns it off again in TearDown.
class Accessible : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_NE(Open(ControlsDialog), 0u);
  }
  // Qt keeps the returned interface in its own cache, so the caller must not delete it.
  static QAccessibleInterface* Of(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget); }
};

// The name becomes part of the test's name, so it has to be unique among the rows and made of
// letters, digits or underscores.
struct RoleCase {
  const char* name;
  ULONG id;
  QAccessible::Role role;
  const char* accessibleName;  // null: not checked
};

class ControlRole : public Accessible, public ::testing::WithParamInterface<RoleCase> {};

TEST_P(ControlRole, ReportsRoleAndName) {
  const RoleCase& row = GetParam();
  QAccessibleInterface* control = Of(Widget(row.id));
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->role(), row.role);
  if (row.accessibleName) EXPECT_EQ(control->text(QAccessible::Name), QString::fromLatin1(row.accessibleName));
}

// Picture, Rule, List and Field pass null, so only their role is checked. Static controls do not
// share one role: text, picture and rule are told apart.
INSTANTIATE_TEST_SUITE_P(
    Controls, ControlRole,
    ::testing::Values(RoleCase{"AutoRadioButton", DateRadio, QAccessible::RadioButton, "Date"},
                      RoleCase{"AutoCheckBox", FileCheck, QAccessible::CheckBox, "Save to File"},
                      RoleCase{"PlainCheckBox", PlainCheck, QAccessible::CheckBox, "Plain"},
                      RoleCase{"PushButton", OkButton, QAccessible::Button, "OK"},
                      RoleCase{"BitmapButtonByItsFaceCaption", SaveButton, QAccessible::Button, SaveFaceCaption},
                      RoleCase{"BitmapButtonByItsRole", CancelButton, QAccessible::Button, "Cancel"},
                      RoleCase{"StaticTextWithoutMnemonic", NameLabel, QAccessible::StaticText, "Name"},
                      RoleCase{"StaticTextCentred", CentredText, QAccessible::StaticText, "Centred"},
                      RoleCase{"Picture", Picture, QAccessible::Graphic, nullptr},
                      RoleCase{"FilledRule", Rule, QAccessible::Separator, nullptr},
                      RoleCase{"GroupFrame", MethodFrame, QAccessible::Grouping, "Method"},
                      RoleCase{"List", List, QAccessible::List, nullptr},
                      RoleCase{"EntryField", Field, QAccessible::EditableText, nullptr}),
    [](const ::testing::TestParamInfo<RoleCase>& row) { return std::string(row.param.name); });

TEST_F(Accessible, DialogIsNamedByItsTitle) {
  QAccessibleInterface* dialog = Of(PmWidgetOfWindow(dialog_));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->role(), QAccessible::Dialog);
  EXPECT_EQ(dialog->text(QAccessible::Name), QStringLiteral("Controls"));
}

TEST_F(Accessible, ChoicesReportTheirCheck) {
  WinSendDlgItemMsg(dialog_, IncrementalRadio, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
  // The state is a copy taken at this moment. It does not follow later changes, which is why the
  // check box below is asked for its state again after the press.
  const QAccessible::State checked = Of(Widget(IncrementalRadio))->state();
  EXPECT_TRUE(checked.checkable);
  EXPECT_TRUE(checked.checked);
  EXPECT_FALSE(Of(Widget(DateRadio))->state().checked);
  EXPECT_TRUE(Of(Widget(DateRadio))->state().checkable);
  QAccessibleInterface* file = Of(Widget(FileCheck));
  EXPECT_FALSE(file->state().checked);
  // The press comes in through the accessibility interface. Its effect is then read both there and
  // with BM_QUERYCHECK, so the two views of the control have to agree.
  file->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(file->state().checked) << "pressed as a click";
  EXPECT_EQ(LONGFROMMR(WinSendDlgItemMsg(dialog_, FileCheck, BM_QUERYCHECK, MPVOID, MPVOID)), 1);
}

// ---- A painted page ---------------------------------------------------------------

class Page : public WinTestBase {
 protected:
  void SetUp() override {
    WinTestBase::SetUp();
    window = CreateRecorder(HWND_DESKTOP, 1, WS_VISIBLE, 0, 0, 0, 300, 100);
    // No screen reader runs during the test, so recording is switched on by hand.
    PmSeamRecordPageText(true);
  }
  void TearDown() override {
    // Turned off here so that recording does not carry over into later tests.
    PmSeamRecordPageText(false);
    WinTestBase::TearDown();
  }
  struct Line {
    LONG colour;
    const char* text;
    bool concealed = false;
  };
  // Paints the window as its widget paint would: the page, then each line
  // in its colour, one below the other.
  void PaintLines(const std::vector<Line>& lines, LONG page = SYSCLR_WINDOW) {
    QImage image(300, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    // The painter is attached to the window before WinBeginPaint, which is given no painter of its
    // own, and the two are ended in reverse order. The image has the same 300 by 100 size as the
    // window.
    PmBeginWidgetPaint(window, &painter, image.rect());
    RECTL area;
    const HPS hps = WinBeginPaint(window, NULLHANDLE, &area);
    // The fill also decides which text counts as visible: white text is left out on the window
    // colour but read on pale grey.
    WinFillRect(hps, &area, page);
    // Presentation Manager counts y from the bottom, so 90 is near the top and going down means
    // subtracting. Five lines fit, at 90, 70, 50, 30 and 10.
    LONG y = 90;
    for (const Line& line : lines) {
      GpiSetColor(hps, line.colour);
      // Set for every line, also to false, so that the mark of one line does not reach the next.
      PmGpiSetConcealed(hps, line.concealed);
      const POINTL at = {4, y};
      GpiMove(hps, &at);
      GpiCharString(hps, LONG(std::strlen(line.text)), line.text);
      y -= 20;
    }
    WinEndPaint(hps);
    PmEndWidgetPaint(window);
  }
  QString PageText() {
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(PmWidgetOfWindow(window));
    return page && page->textInterface() ? page->textInterface()->text(0, -1) : QStringLiteral("<none>");
  }

  HWND window = 0;
};

TEST_F(Page, IsADocumentOfTheVisibleLinesInDrawingOrder) {
  PaintLines({{CLR_BLUE, "Daily Quiz"}, {CLR_BLACK, "Who built the ark?"}, {CLR_WHITE, "Noah"}});
  QAccessibleInterface* page = QAccessible::queryAccessibleInterface(PmWidgetOfWindow(window));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->role(), QAccessible::Document);
  EXPECT_EQ(PageText(), QStringLiteral("Daily Quiz\nWho built the ark?")) << "white on the white page is hidden";
  EXPECT_EQ(page->textInterface()->characterCount(), PageText().size());
  // The end offset is exclusive: "Daily " takes offsets 0 to 5, and "Quiz" takes 6 to 9.
  EXPECT_EQ(page->textInterface()->text(6, 10), QStringLiteral("Quiz"));

  // A new painting replaces the recorded text; if it were appended, the title would appear twice
  // below.
  PaintLines({{CLR_BLUE, "Daily Quiz"}, {CLR_BLACK, "Who built the ark?"}, {CLR_BLACK, "Noah"}});
  EXPECT_EQ(PageText(), QStringLiteral("Daily Quiz\nWho built the ark?\nNoah")) << "the answer shown is read";
}

// Whatever the colours, a concealed line is not read: on a page of another
// colour than the white a hidden answer is drawn in, the answer stays
// unread, while the same line drawn plainly is read.
TEST_F(Page, AConcealedLineIsNeverReadWhateverThePageColour) {
  // On the window colour the white answer would be left out anyway. Pale grey and black are the
  // telling cases, because white stands out there and only the concealed mark can keep it unread.
  // On black the black question cannot be seen either, so just the title is expected in every
  // round.
  for (const LONG page : {LONG(SYSCLR_WINDOW), LONG(CLR_PALEGRAY), LONG(CLR_BLACK)}) {
    SCOPED_TRACE(page);
    PaintLines({{CLR_BLUE, "Daily Quiz"}, {CLR_BLACK, "Who built the ark?"}, {CLR_WHITE, "Noah", true}}, page);
    EXPECT_FALSE(PageText().contains(QStringLiteral("Noah"))) << "the concealed answer is read";
    EXPECT_TRUE(PageText().contains(QStringLiteral("Daily Quiz"))) << "the visible title is left out";
  }
  PaintLines({{CLR_BLUE, "Daily Quiz"}, {CLR_WHITE, "Noah"}}, CLR_PALEGRAY);
  EXPECT_EQ(PageText(), QStringLiteral("Daily Quiz\nNoah")) << "white on grey, not concealed, is read";
}

TEST_F(Page, NothingIsKeptWhileNoScreenReaderListens) {
  PaintLines({{CLR_BLACK, "First"}});
  PmSeamRecordPageText(false);
  // With a real screen reader active, "Second" might be recorded despite the switch, and the
  // expectation below would prove nothing.
  ASSERT_FALSE(QAccessible::isActive());
  PaintLines({{CLR_BLACK, "Second"}});
  // Painting without recording leaves the earlier text as it was; it neither adds to it nor clears
  // it.
  EXPECT_EQ(PageText(), QStringLiteral("First"));
}

}  // namespace

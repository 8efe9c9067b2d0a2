// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/win/dialog_fixture.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QKeyEvent>

#include "pm/bpmcc.h"
#include "pm/dos.h"
#include "pm/resource.h"
#include "seams/seam.h"
#include "win/core.h"
#include "win/internal.h"

namespace {

// Builds dialog templates and bitmaps in memory and binds them as the program's resources, for a
// fixture that opens a dialog and drives it with made-up key events. SetUp must bind the resources
// before Open can load a template, and TearDown destroys the dialog before it frees BPMCC and
// unbinds the resources. Open keeps the window in dialog_, which Item, Focus and Press rely on,
// and empties the message log so that a test sees what its own actions cause.
constexpr ULONG Visible = WS_VISIBLE;
constexpr ULONG Text = SS_TEXT | Visible;
constexpr ULONG Cell = ES_READONLY | ES_CENTER | ES_MARGIN | ES_AUTOSCROLL | WS_GROUP | Visible;

// The order of the rows forms the groups: the three radio buttons have no WS_GROUP, so they belong
// to the group that MethodFrame starts and OptionsFrame ends. Places are in dialog units from the
// bottom left, so NameLabel at y 136 with height 8 ends at 144, just under the top of the 150-unit
// dialog.
const PMDLGCONTROL ControlsItems[] = {
    {WC_STATIC, NameLabel, "~Name", 6, 136, 40, 8, Text | DT_LEFT | DT_MNEMONIC},
    {WC_LISTBOX, List, "", 6, 70, 80, 64, WS_TABSTOP | WS_GROUP | Visible},
    {WC_ENTRYFIELD, Field, "", 6, 56, 40, 10, Cell},
    {WC_MLE, Notes, "", 6, 6, 80, 46,
     MLS_READONLY | MLS_WORDWRAP | MLS_BORDER | MLS_VSCROLL | MLS_IGNORETAB | WS_TABSTOP | WS_GROUP | Visible},
    {"BorShade", MethodFrame, "Method", 94, 100, 80, 44, PmShadeGroupFrame | WS_GROUP | Visible},
    {WC_BUTTON, DateRadio, "~Date", 100, 126, 60, 10, BS_AUTORADIOBUTTON | WS_TABSTOP | Visible},
    {WC_BUTTON, IncrementalRadio, "~Incremental", 100, 116, 70, 10, BS_AUTORADIOBUTTON | WS_TABSTOP | Visible},
    {WC_BUTTON, RandomRadio, "~Random", 100, 106, 60, 10, BS_AUTORADIOBUTTON | WS_TABSTOP | Visible},
    {"BorShade", OptionsFrame, "Options", 94, 50, 80, 46, PmShadeGroupFrame | WS_GROUP | Visible},
    {WC_BUTTON, FileCheck, "Save to ~File", 100, 78, 70, 10, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP | Visible},
    {WC_BUTTON, JustifyCheck, "~Justify Text", 100, 66, 70, 10, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP | Visible},
    {WC_BUTTON, PlainCheck, "~Plain", 100, 54, 70, 10, BS_CHECKBOX | WS_TABSTOP | WS_GROUP | Visible},
    {"BorShade", SunkenFrame, "", 92, 4, 44, 44, PmShadeSunkenPanel | WS_GROUP | Visible},
    {WC_STATIC, Picture, "#7", 94, 6, 40, 40, SS_BITMAP | WS_GROUP | Visible},
    {WC_STATIC, CentredText, "Centred", 138, 30, 36, 16, Text | DT_CENTER | DT_VCENTER},
    {WC_STATIC, WrappedText, "Words wrap here", 138, 6, 36, 22, Text | DT_CENTER | DT_WORDBREAK},
    {"BorShade", VerticalRule, "Sample", 178, 4, 2, 142, PmShadeVerticalRule | WS_GROUP | Visible},
    {WC_BUTTON, OkButton, "~OK", 184, 126, 50, 16, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP | Visible},
    {WC_BUTTON, ApplyButton, "~Apply", 184, 106, 50, 16, BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | Visible},
    {"BorBtn", SaveButton, "~Save", 184, 80, 50, 20, WS_TABSTOP | Visible},
    {"BorBtn", CancelButton, "Sample", 184, 56, 50, 20, WS_TABSTOP | WS_GROUP | Visible},
    {"BorShade", HorizontalRule, "Sample", 184, 50, 50, 2, PmShadeHorizontalRule | WS_GROUP | Visible},
    {WC_STATIC, Rule, "", 184, 46, 50, 1, SS_FGNDRECT | WS_GROUP | Visible},
    {"BorShade", EtchedFrame, "", 184, 4, 50, 38, PmShadeEtchedFrame | WS_GROUP | Visible},
};

const PMDLGCONTROL PlainItems[] = {
    {WC_STATIC, CentredText, "About this test", 4, 30, 92, 8, Text | DT_CENTER},
    {"BorBtn", OkButton, "Sample", 28, 4, 43, 20, WS_TABSTOP | WS_GROUP | Visible},
};

const PMDLGCONTROL BareItems[] = {
    {WC_ENTRYFIELD, Field, "January 1994", 20, 30, 60, 8, Cell},
    {WC_BUTTON, BackButton, "<", 4, 28, 12, 12, BS_PUSHBUTTON | WS_GROUP | Visible},
};

// A valid control stands before the one with the unknown class, so the load fails partway through
// the list and not at its first row.
const PMDLGCONTROL BrokenItems[] = {
    {WC_STATIC, CentredText, "Fine", 4, 4, 40, 8, Text},
    {"NoSuchClass", 50, "", 4, 20, 40, 8, Visible},
};

const PMDLGCONTROL UnitsItems[] = {
    {WC_STATIC, UnitsText, "Forty by eight", 4, 2, 40, 8, Text},
};

constexpr ULONG DialogFrame = FCF_TITLEBAR | FCF_SYSMENU;
constexpr ULONG DialogStyle = FS_DLGBORDER;

const PMDLGTEMPLATE Dialogs[] = {
    {ControlsDialog, "Controls", 10, 10, 240, 150, DialogFrame, DialogStyle, ControlsItems, std::size(ControlsItems)},
    {PlainDialog, "Plain", 10, 10, 100, 44, FCF_TITLEBAR, DialogStyle, PlainItems, std::size(PlainItems)},
    {BareDialog, "Bare", -40, -20, 100, 50, DialogFrame, DialogStyle, BareItems, std::size(BareItems)},
    {BrokenDialog, "Broken", 10, 10, 100, 40, DialogFrame, DialogStyle, BrokenItems, std::size(BrokenItems)},
    {UnitsDialog, "Units", 0, 0, 60, 20, DialogFrame, DialogStyle, UnitsItems, std::size(UnitsItems)},
};

// Text set on a QImage before it is saved is written into the PNG, which is how the caption gets
// into the returned bytes.
QByteArray Png(QRgb colour, const char* caption = nullptr) {
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(colour);
  if (caption) image.setText(QStringLiteral("Title"), QString::fromLatin1(caption));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The byte arrays own the PNG data; table and resources only point into them and into this object.
// They must therefore stay unchanged while bound, and a copy of the struct would still point at
// the table of the first one.
struct TestBitmaps {
  QByteArray picture = Png(qRgb(200, 0, 0));
  QByteArray up = Png(qRgb(0, 160, 0), SaveFaceCaption);
  QByteArray down = Png(qRgb(0, 0, 160));
  QByteArray disabled = Png(qRgb(128, 128, 128));
  PMBITMAP table[4];
  PMRESOURCES resources{};

  TestBitmaps() {
    const auto entry = [](ULONG id, const QByteArray& bytes) {
      return PMBITMAP{id, reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size())};
    };
    table[0] = entry(PictureBitmap, picture);
    // The faces are found by the button's id plus an offset: SaveButton is 9, so up, down and
    // disabled become 1009, 3009 and 5009.
    table[1] = entry(SaveButton + 1000, up);
    table[2] = entry(SaveButton + 3000, down);
    table[3] = entry(SaveButton + 5000, disabled);
    resources.dialogs = Dialogs;
    resources.dialogCount = std::size(Dialogs);
    resources.bitmaps = table;
    resources.bitmapCount = std::size(table);
  }
};

// One set serves all tests. It is built on first use and lives until the process exits, so the
// pointers handed to PmUseProgramResources stay valid from test to test.
TestBitmaps& Resources() {
  static TestBitmaps bitmaps;
  return bitmaps;
}

}  // namespace

void DialogTest::SetUp() {
  WinTestBase::SetUp();
  PmUseProgramResources(&Resources().resources);
  // The null buffer of length 0 says that the name of a module that failed to load is not wanted.
  ASSERT_EQ(DosLoadModule(nullptr, 0, "BPMCC", &bpmcc_), APIRET(NO_ERROR));
}

void DialogTest::TearDown() {
  // Drops a hook that a test may have set, so that it does not outlive the test.
  PmSeamOnDialogCreated(nullptr);
  if (dialog_) WinDestroyWindow(dialog_);
  DosFreeModule(bpmcc_);
  PmUseProgramResources(nullptr);
  WinTestBase::TearDown();
}

// When the load fails, dialog_ stays 0, TearDown has nothing to destroy, and the log is not
// cleared, so the messages of the failed attempt can still be read.
HWND DialogTest::Open(ULONG idDlg, HWND owner) {
  dialog_ = WinLoadDlg(HWND_DESKTOP, owner, RecordingDlgProc, 0, idDlg, nullptr);
  if (!dialog_) return 0;
  WinShowWindow(dialog_, TRUE);
  QWidget* widget = PmWidgetOfWindow(dialog_);
  widget->activateWindow();
  widget->setFocus();  // the dialog keeps the focus when it has no tab stop
  for (HWND child = WinQueryWindow(dialog_, QW_TOP); child; child = WinQueryWindow(child, QW_NEXT)) {
    if (PmFindWindow(child)->style & WS_TABSTOP) {
      WinSetFocus(HWND_DESKTOP, child);
      break;
    }
  }
  // Pump first, then clear: messages posted while the dialog opened would otherwise be logged
  // after the clearing and look like results of the test.
  PumpUntilIdle();
  ClearRecorded();
  return dialog_;
}

void DialogTest::Focus(ULONG id) {
  WinSetFocus(HWND_DESKTOP, Item(id));
  PumpUntilIdle();
  ClearRecorded();
}

// An answer from the handler makes RecordingDlgProc return at once, so WinDefDlgProc does not see
// the WM_COMMAND and cannot dismiss the dialog; nullopt lets other messages through. This replaces
// a handler set earlier and lasts until another is set or the test ends.
void DialogTest::HoldOnCommands() {
  SetRecorderHandler([](HWND, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
    if (msg == WM_COMMAND) return MRESULT(0);
    return std::nullopt;
  });
}

QWidget* DialogTest::Widget(ULONG id) const { return PmWidgetOfWindow(Item(id)); }

// QWidget::focusWidget names the child that last got setFocus, even when the desktop has not made
// the window active. With no such child the dialog's own widget is the target.
QWidget* DialogTest::FocusWidget() const {
  QWidget* widget = PmWidgetOfWindow(dialog_);
  return widget && widget->focusWidget() ? widget->focusWidget() : widget;
}

// A key press and its release, with the text a keyboard gives: letters
// (upper case with Shift) and the space.
void DialogTest::Press(int qtKey, Qt::KeyboardModifiers modifiers) {
  QString text;
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
    // Qt::Key_C is 0x43, the code of "C", so with Shift it is used as it is; without Shift, 0x43 -
    // 0x41 + 'a' gives "c". Keys outside the two cases, such as Enter, carry empty text.
    text = QChar(modifiers & Qt::ShiftModifier ? qtKey : qtKey - Qt::Key_A + 'a');
  } else if (qtKey == Qt::Key_Space) {
    text = QStringLiteral(" ");
  }
  // Looked up once, so that the release goes to the widget that got the press even when the press
  // moves the focus.
  QWidget* target = FocusWidget();
  QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
  QApplication::sendEvent(target, &release);
  PumpUntilIdle();
}

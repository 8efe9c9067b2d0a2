// SPDX-License-Identifier: GPL-2.0-or-later
// Dialogs from templates: WinLoadDlg makes a dialog window (a Qt top-level
// dialog owned by the owner's window) with every control of the template,
// then sends WM_INITDLG; WinProcessDlg shows it application-modal and runs a
// nested loop on the one thread until WinDismissDlg. While it runs, posted
// messages and Qt events go on (the owner keeps painting, timers keep
// ticking) but no other window of ours gets input. A WM_QUIT ends the loop
// and stays waiting for the outer loop.
//
// Sizes are in dialog units of the dialog font (the application's font),
// so dialogs grow with the font and the screen's scale. A dialog is centred
// over its owner's window; without an owner it stands at its template place
// relative to its parent (the screen for HWND_DESKTOP). Either way it is
// moved onto the screen when it would fall off it. A dialog's size is
// fixed: its controls stay where the template puts them.
#include "win/dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

#include "pm/bpmcc.h"
#include "pm/resource.h"
#include "seams/seam.h"
#include "win/accessible.h"
#include "win/core.h"
#include "win/dialog_labels.h"
#include "win/internal.h"

namespace {

const char* const DialogClass = "PmDialog";

std::function<void(HWND, ULONG)>& CreatedHook() {
  static std::function<void(HWND, ULONG)> hook;
  return hook;
}

class DialogWidget : public QWidget, public PmControlKeys, public PmAccessibleWidget {
 public:
  explicit DialogWidget(QWidget* parent) : QWidget(parent, Qt::Dialog) { setFocusPolicy(Qt::StrongFocus); }

  bool UsesKey(const QKeyEvent* /*event*/) const override { return false; }
  // Named by its title.
  QAccessibleInterface* MakeAccessible() override { return PmAccessibleControl(this, QAccessible::Dialog, nullptr); }

  bool dismissed = false;
  ULONG result = DID_ERROR;
  bool managerSetsFocus = true;  // WM_INITDLG left the focus to us
  QRect wanted;                  // where the dialog's own area should stand

 protected:
  // The title bar's close is refused by Qt and becomes WM_CLOSE; the dialog
  // procedure decides.
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    WinPostMsg(PmWindowOfWidget(this), WM_CLOSE, MPVOID, MPVOID);
  }
};

DialogWidget* DialogOf(HWND hwnd) { return dynamic_cast<DialogWidget*>(PmWidgetOfWindow(hwnd)); }

QWidget* MakeDialogWidget(QWidget* /*parentWidget*/, const PmCreateInfo& /*info*/) {
  auto* widget = new DialogWidget(nullptr);
  PmRouteKeys(widget);
  return widget;
}

void ShowDialogTitle(QWidget* widget, const std::string& text) { widget->setWindowTitle(PmQString(text)); }

Qt::WindowFlags DialogFlags(ULONG frameFlags) {
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
  if (frameFlags & FCF_TITLEBAR) flags |= Qt::WindowTitleHint;
  if (frameFlags & FCF_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  return flags;
}

// Where the dialog's own area goes on the screen, in Qt's coordinates,
// before it is kept on the screen.
QRect WantedPlace(const PMDLGTEMPLATE& dialog, HWND parent, HWND owner, QSize size) {
  QRect place(QPoint(), size);
  if (QWidget* ownerWidget = PmWidgetOfWindow(owner)) {
    place.moveCenter(ownerWidget->window()->frameGeometry().center());
  } else {
    const POINTL origin = PmFindWindow(parent) ? PmDesktopOrigin(parent) : POINTL{0, 0};
    const LONG bottom = origin.y + PmDialogUnitsToPixelsY(dialog.y);
    place.moveTopLeft(QPoint(origin.x + PmDialogUnitsToPixelsX(dialog.x), PmScreenHeight() - bottom - size.height()));
  }
  return place;
}

// The desktop's decorations around a dialog: known before it is shown
// where the window manager tells them; otherwise a title bar's height is
// reckoned above it.
QMargins Decorations(const QWidget* widget) {
  if (const std::optional<QMargins> known = PmKnownDecorationMargins(widget)) return *known;
  return QMargins(0, QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0);
}

void SetWindowRect(HWND hwnd, const QRect& rect) {
  PmSetWindowGeometry(hwnd, rect.left(), PmScreenHeight() - rect.bottom() - 1, rect.width(), rect.height());
}

// Places the dialog's own area at the wanted place, moved so that it and
// its decorations lie on the screen. The window core takes the whole
// window with its decorations. Returns the margins reckoned with.
QMargins PlaceDialog(HWND hwnd, QWidget* widget, const QRect& wanted) {
  const QMargins decorations = Decorations(widget);
  QRect frame = wanted.marginsAdded(decorations);
  QScreen* screen = QGuiApplication::screenAt(wanted.center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) {
    const QRect room = screen->availableGeometry();
    frame.moveLeft(std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width())));
    frame.moveTop(std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height())));
  }
  widget->setFixedSize(wanted.size());
  SetWindowRect(hwnd, frame);
  return decorations;
}

// The width a dialog needs so that a window manager shows its whole title:
// the title in a bold title-bar font, and room for the icon and the
// buttons of a title bar beside it. A dialog made wider for its title
// keeps its controls where the template puts them.
int TitleRoom(const char* title) {
  if (!title || !*title) return 0;
  QFont font = QApplication::font();
  font.setBold(true);
  // The icon, up to three buttons and the label's padding, each about a
  // title bar's height wide.
  const int buttons = 6 * QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
  return QFontMetrics(font).horizontalAdvance(PmQString(title)) + buttons;
}

// A control's rectangle in the dialog, in pixels, y up. Both edges are
// converted, so that controls that touch in units touch in pixels.
RECTL ControlRect(const PMDLGCONTROL& control) {
  const LONG left = PmDialogUnitsToPixelsX(control.x);
  const LONG bottom = PmDialogUnitsToPixelsY(control.y);
  return RECTL{left, bottom, PmDialogUnitsToPixelsX(control.x + control.cx),
               PmDialogUnitsToPixelsY(control.y + control.cy)};
}

// The name a label gives the control it names: a static's text without its
// "~" where it marks a mnemonic, or a frame's caption as it stands.
QString NameFromLabel(const PMDLGCONTROL& label) {
  const bool marksMnemonic = std::string_view(label.className) == WC_STATIC && (label.style & DT_MNEMONIC);
  return marksMnemonic ? PmWithoutMnemonic(PmMnemonicText(label.text)) : PmQString(label.text);
}

// Names each control that shows no text of its own after the control that
// labels it (PmLabelOfControl).
void NameControlsByLabels(const PMDLGTEMPLATE& dialogTemplate, const std::vector<HWND>& controls) {
  for (size_t i = 0; i < dialogTemplate.count && i < controls.size(); ++i) {
    const PMDLGCONTROL* label = PmLabelOfControl(dialogTemplate, dialogTemplate.controls[i]);
    QWidget* widget = PmWidgetOfWindow(controls[i]);
    if (label && widget) widget->setAccessibleName(NameFromLabel(*label));
  }
}

// Creates the controls in template order: the first is the top of the
// z-order and the first in the keyboard's order. False when one cannot be
// made (an unknown class).
bool CreateControls(HWND dialog, const PMDLGTEMPLATE& dialogTemplate) {
  std::vector<HWND> created;
  for (size_t i = 0; i < dialogTemplate.count; ++i) {
    const PMDLGCONTROL& control = dialogTemplate.controls[i];
    const RECTL rect = ControlRect(control);
    const HWND hwnd = WinCreateWindow(dialog, control.className, control.text, control.style, rect.xLeft, rect.yBottom,
                                      rect.xRight - rect.xLeft, rect.yTop - rect.yBottom, dialog, HWND_BOTTOM,
                                      control.id, nullptr, nullptr);
    if (!hwnd) return false;
    PmRestackWindow(hwnd, HWND_BOTTOM);
    created.push_back(hwnd);
  }
  NameControlsByLabels(dialogTemplate, created);
  return true;
}

HWND FirstTabStop(HWND dialog) {
  for (HWND child = WinQueryWindow(dialog, QW_TOP); child; child = WinQueryWindow(child, QW_NEXT)) {
    if (PmFindWindow(child)->style & WS_TABSTOP) return child;
  }
  return 0;
}

// The dialog window, sized and placed, still hidden and without controls.
HWND CreateDialogWindow(const PMDLGTEMPLATE& dialogTemplate, HWND parent, HWND owner) {
  const QSize size(std::max<int>(PmDialogUnitsToPixelsX(dialogTemplate.cx), TitleRoom(dialogTemplate.title)),
                   PmDialogUnitsToPixelsY(dialogTemplate.cy));
  const HWND hwnd = WinCreateWindow(HWND_DESKTOP, DialogClass, dialogTemplate.title, dialogTemplate.style & ~WS_VISIBLE,
                                    0, 0, size.width(), size.height(), owner, HWND_TOP, dialogTemplate.id, nullptr,
                                    nullptr);
  QWidget* widget = PmWidgetOfWindow(hwnd);
  if (!widget) return hwnd;
  QWidget* ownerWidget = PmWidgetOfWindow(owner);
  widget->setParent(ownerWidget ? ownerWidget->window() : nullptr, DialogFlags(dialogTemplate.frameFlags));
  auto* dialog = dynamic_cast<DialogWidget*>(widget);
  if (!dialog) return hwnd;
  dialog->wanted = WantedPlace(dialogTemplate, parent, owner, size);
  PlaceDialog(hwnd, dialog, dialog->wanted);
  return hwnd;
}

HWND LoadDialog(HWND parent, HWND owner, PFNWP dialogProc, HMODULE hmod, ULONG idDlg, PVOID createParams) {
  // Dialog templates come from the program's own resources only.
  const PMDLGTEMPLATE* dialogTemplate = hmod == NULLHANDLE ? PmFindDialog(idDlg) : nullptr;
  if (!dialogTemplate || !dialogProc) return 0;
  const HWND hwnd = CreateDialogWindow(*dialogTemplate, parent, owner);
  if (!hwnd) return 0;
  if (!DialogOf(hwnd) || !CreateControls(hwnd, *dialogTemplate)) {
    WinDestroyWindow(hwnd);
    return 0;
  }
  PmFindWindow(hwnd)->proc = dialogProc;
  const MRESULT focused = WinSendMsg(hwnd, WM_INITDLG, MPFROMHWND(FirstTabStop(hwnd)), MPFROMP(createParams));
  if (DialogWidget* widget = DialogOf(hwnd)) widget->managerSetsFocus = !LONGFROMMR(focused);
  return PmFindWindow(hwnd) ? hwnd : 0;
}

// Shows the dialog modal to the whole application and gives it the focus.
void ShowModal(HWND hwnd, DialogWidget* widget) {
  if (widget->isVisible()) widget->hide();
  widget->setWindowModality(Qt::ApplicationModal);
  // Placed among the decorations it will have, before it is shown.
  PmLearnDecorationMargins(widget);
  const QMargins reckoned = PlaceDialog(hwnd, widget, widget->wanted);
  WinShowWindow(hwnd, TRUE);
  // Where the decorations could not be known before, they are now.
  if (Decorations(widget) != reckoned) PlaceDialog(hwnd, widget, widget->wanted);
  widget->raise();
  widget->activateWindow();
  PmShowFocusAlways(widget);
  if (!widget->managerSetsFocus) return;
  const HWND first = FirstTabStop(hwnd);
  if (!first || !WinSetFocus(HWND_DESKTOP, first)) widget->setFocus(Qt::OtherFocusReason);
}

}  // namespace

// ---- Dialog units ---------------------------------------------------------------------

LONG PmDialogUnitsToPixelsX(LONG units) {
  const QFontMetrics metrics(QApplication::font());
  return LONG(std::lround(double(units) * metrics.averageCharWidth() / 4.0));
}

// Eight units up are a line of dialog text as a control holds it: the
// font's height with a pixel of room above and below. Templates give one
// line of text 8 units, and pictures their size in pixels at 2 pixels a
// unit, which this keeps at the usual 14-pixel dialog font.
LONG PmDialogUnitsToPixelsY(LONG units) {
  const QFontMetrics metrics(QApplication::font());
  return LONG(std::lround(double(units) * (metrics.height() + 2) / 8.0));
}

// ---- Registration ---------------------------------------------------------------------

void PmRegisterDialogClasses() {
  PmClassInfo info;
  info.proc = WinDefDlgProc;
  info.factory = MakeDialogWidget;
  info.applyText = ShowDialogTitle;
  PmRegisterWindowClass(DialogClass, info);
  PmRegisterButtonClass();
  PmRegisterStaticClass();
  PmRegisterEntryFieldClass();
  PmRegisterListBoxClass();
  PmRegisterMleClass();
}

// ---- Running dialogs ------------------------------------------------------------------

HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg, PVOID pCreateParams) {
  const HWND hwnd = LoadDialog(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams);
  const PMDLGTEMPLATE* dialogTemplate = PmFindDialog(idDlg);
  if (hwnd && (dialogTemplate->style & WS_VISIBLE) && !DialogOf(hwnd)->dismissed) WinShowWindow(hwnd, TRUE);
  return hwnd;
}

ULONG WinProcessDlg(HWND hwndDlg) {
  DialogWidget* widget = DialogOf(hwndDlg);
  if (!widget) return DID_ERROR;
  if (!widget->dismissed) ShowModal(hwndDlg, widget);
  if (CreatedHook() && DialogOf(hwndDlg)) CreatedHook()(hwndDlg, WinQueryWindowUShort(hwndDlg, QWS_ID));
  const HWND owner = WinQueryWindow(hwndDlg, QW_OWNER);
  PmRunModalLoop([hwndDlg] {
    const DialogWidget* dialog = DialogOf(hwndDlg);
    return !dialog || dialog->dismissed || PmQuitWaiting();
  });
  if (QWidget* ownerWidget = PmWidgetOfWindow(owner)) ownerWidget->window()->activateWindow();
  widget = DialogOf(hwndDlg);
  return widget && widget->dismissed ? widget->result : DID_ERROR;
}

ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg, PVOID pCreateParams) {
  const HWND hwnd = LoadDialog(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams);
  if (!hwnd) return DID_ERROR;
  const ULONG result = WinProcessDlg(hwnd);
  WinDestroyWindow(hwnd);
  return result;
}

BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult) {
  DialogWidget* widget = DialogOf(hwndDlg);
  if (!widget) return FALSE;
  widget->dismissed = true;
  widget->result = usResult;
  WinShowWindow(hwndDlg, FALSE);
  return TRUE;
}

void PmSeamOnDialogCreated(std::function<void(HWND hwndDlg, ULONG idDlg)> hook) { CreatedHook() = std::move(hook); }

// ---- Items --------------------------------------------------------------------------------

MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinSendMsg(WinWindowFromID(hwndDlg, idItem), msg, mp1, mp2);
}

BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText) {
  return WinSetWindowText(WinWindowFromID(hwndDlg, idItem), pszText);
}

ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG lMaxText, PSZ pszText) {
  return ULONG(WinQueryWindowText(WinWindowFromID(hwndDlg, idItem), lMaxText, pszText));
}

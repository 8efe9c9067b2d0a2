// SPDX-License-Identifier: GPL-2.0-or-later
// What the windows of the layer tell assistive technology (a screen reader
// through AT-SPI): each control's role, name and state, and the text a
// window of the program shows. Internal to pm/win.
//
// Nothing here runs while no assistive technology listens: Qt asks the
// factory for an interface only then, and a window's text is recorded
// only while accessibility is active.
#pragma once

#include <QAccessible>
#include <QString>
#include <functional>

#include "pm/os2def.h"

class QAbstractButton;
class QAccessibleInterface;
class QColor;
class QWidget;

// A widget of the layer that describes itself: the factory that
// PmInstallAccessibility installs asks it for its interface.
class PmAccessibleWidget {
 public:
  virtual ~PmAccessibleWidget() = default;
  virtual QAccessibleInterface* MakeAccessible() = 0;
};

// The interfaces of ours derive from this too, to be told from Qt's.
class PmOwnAccessible {
 public:
  virtual ~PmOwnAccessible() = default;
};

// Installs the factory (WinInitialize); costs nothing until a screen
// reader asks.
void PmInstallAccessibility();
// Makes sure a widget that describes itself has its own interface once it
// is bound to its window: Qt may have asked for one while the widget was
// still being built (and got its own, wrong one), and keeps what it got.
void PmClaimAccessible(QWidget* widget);
// While set, windows record the text they paint even without a screen
// reader (for tests, where no accessibility bridge is ever active).
void PmSeamRecordPageText(bool always);

// A control with a fixed role whose name is asked afresh each time: static
// texts, pictures and rules, dialogs.
QAccessibleInterface* PmAccessibleControl(QWidget* widget, QAccessible::Role role, std::function<QString()> name);
// A check box or radio button: the role, its text as name, and whether it
// is checked.
QAccessibleInterface* PmAccessibleChoice(QAbstractButton* button, QAccessible::Role role);
// A window whose contents the program paints: a document whose text is
// what the window last showed, in the order it was drawn.
QAccessibleInterface* PmAccessiblePage(QWidget* widget);

// A text without its mnemonic marks, as Qt writes them ("&", "&&" for "&").
QString PmWithoutMnemonic(const QString& text);

// ---- The text a window shows (accessible_page.cpp) ------------------------------------
// Called by the painting calls: a paint of the window begins, fills its
// page with a colour, draws a line of text in a colour, ends. The text of
// a finished paint becomes the window's text; lines drawn in the colour of
// the page are invisible and left out. Concealed text (PmGpiSetConcealed)
// never comes here.
void PmPageTextBegin(HWND hwnd);
void PmPageTextFill(HWND hwnd, const QColor& color);
void PmPageTextLine(HWND hwnd, const QString& text, const QColor& color);
void PmPageTextEnd(HWND hwnd);

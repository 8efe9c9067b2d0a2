// SPDX-License-Identifier: GPL-2.0-or-later
// Multi-line entry fields (class WC_MLE): text set and read as the window's
// text, lines ending in "\n" ("\r\n" is taken as "\n"). MLS_READONLY lets the
// user scroll, select and copy but not change it; MLS_WORDWRAP wraps lines
// at the width; MLS_BORDER draws a border; MLS_VSCROLL and MLS_HSCROLL give
// scroll bars, shown when there is something to scroll; MLS_IGNORETAB
// leaves Tab to the dialog, which moves the focus on (a read-only field
// always does).
#include <QKeyEvent>
#include <QPlainTextEdit>

#include "win/core.h"
#include "win/dialog.h"
#include "win/internal.h"

namespace {

class Mle : public QPlainTextEdit, public PmControlKeys {
 public:
  Mle(QWidget* parent, ULONG style) : QPlainTextEdit(parent), ignoreTab_(style & MLS_IGNORETAB) {
    setReadOnly(style & MLS_READONLY);
    setTextInteractionFlags(isReadOnly() ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                         : Qt::TextEditorInteraction);
    setLineWrapMode(style & MLS_WORDWRAP ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    setFrameShape(style & MLS_BORDER ? QFrame::StyledPanel : QFrame::NoFrame);
    setVerticalScrollBarPolicy(style & MLS_VSCROLL ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(style & MLS_HSCROLL ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
      if (!showing_) PmKeepUserText(PmWindowOfWidget(this), toPlainText());
    });
  }

  void Show(const QString& text) {
    showing_ = true;
    setPlainText(QString(text).remove(QLatin1Char('\r')));
    showing_ = false;
  }

  // Escape, Alt's keys, Tab when it is not typed into the text, and Enter in
  // a read-only field go to the dialog.
  bool UsesKey(const QKeyEvent* event) const override {
    if (event->modifiers() & Qt::AltModifier) return false;
    switch (event->key()) {
      case Qt::Key_Escape:
      case Qt::Key_Backtab: return false;
      case Qt::Key_Tab: return !ignoreTab_ && !isReadOnly() && !event->modifiers();
      case Qt::Key_Return:
      case Qt::Key_Enter: return !isReadOnly();
      default: return true;
    }
  }

 private:
  bool ignoreTab_;
  bool showing_ = false;  // the program sets the text: nothing to keep
};

QWidget* MakeMle(QWidget* parentWidget, const PmCreateInfo& info) {
  auto* mle = new Mle(parentWidget, info.style);
  PmRouteKeys(mle);
  return mle;
}

void ShowMleText(QWidget* widget, const std::string& text) { static_cast<Mle*>(widget)->Show(PmQString(text)); }

}  // namespace

void PmRegisterMleClass() {
  PmClassInfo info;
  info.proc = WinDefWindowProc;
  info.factory = MakeMle;
  info.applyText = ShowMleText;
  PmRegisterWindowClass(WC_MLE, info);
}

// SPDX-License-Identifier: GPL-2.0-or-later
// Entry fields (class WC_ENTRYFIELD): one line of text, set and read as the
// window's text. ES_READONLY lets the user select and copy but not change
// it; ES_CENTER and ES_RIGHT place it; ES_MARGIN draws a thin border inside
// the control; the text always scrolls sideways to follow the cursor, so
// ES_AUTOSCROLL changes nothing. What the user types becomes the window's
// text at once.
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "win/core.h"
#include "win/dialog.h"
#include "win/internal.h"

namespace {

class EntryField : public QLineEdit, public PmControlKeys {
 public:
  EntryField(QWidget* parent, ULONG style) : QLineEdit(parent), margin_(style & ES_MARGIN) {
    setFrame(false);
    setReadOnly(style & ES_READONLY);
    if (style & ES_CENTER) {
      setAlignment(Qt::AlignCenter);
    } else {
      setAlignment(Qt::AlignVCenter | (style & ES_RIGHT ? Qt::AlignRight : Qt::AlignLeft));
    }
    // Qt keeps 2 pixels inside the text area at each side; the text gets
    // them all, so that a field as narrow as two digits (a calendar's day)
    // shows them whole between the lines of its border.
    setTextMargins(-2, 0, -2, 0);
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString& text) { PmKeepUserText(PmWindowOfWidget(this), text); });
  }

  // An editable field edits and moves within its line; Tab, Enter, Escape,
  // the up and down keys and everything with Alt go to the dialog. A
  // read-only field keeps only Ctrl's keys (copy, select all), so the
  // arrows still reach a dialog that answers them (a calendar's months).
  bool UsesKey(const QKeyEvent* event) const override {
    if (event->modifiers() & Qt::AltModifier) return false;
    if (isReadOnly()) return event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Escape:
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown: return false;
      default: return true;
    }
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QLineEdit::paintEvent(event);
    if (!margin_) return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }

 private:
  bool margin_;
};

QWidget* MakeEntryField(QWidget* parentWidget, const PmCreateInfo& info) {
  auto* field = new EntryField(parentWidget, info.style);
  PmRouteKeys(field);
  return field;
}

void ShowEntryFieldText(QWidget* widget, const std::string& text) {
  static_cast<QLineEdit*>(widget)->setText(PmQString(text));
}

}  // namespace

void PmRegisterEntryFieldClass() {
  PmClassInfo info;
  info.proc = WinDefWindowProc;
  info.factory = MakeEntryField;
  info.applyText = ShowEntryFieldText;
  PmRegisterWindowClass(WC_ENTRYFIELD, info);
}

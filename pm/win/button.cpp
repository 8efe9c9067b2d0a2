// SPDX-License-Identifier: GPL-2.0-or-later
// Buttons (class WC_BUTTON): push buttons post WM_COMMAND with their id to
// the owner; check boxes and radio buttons send it WM_CONTROL BN_CLICKED.
// An auto check box flips when clicked; an auto radio button checks itself
// and unchecks the other auto radio buttons of its group (from a WS_GROUP
// control up to the next). Plain check boxes and radio buttons change only
// by BM_SETCHECK: the program decides.
//
// The box or circle of a check box or radio button is outlined in the
// text's colour as well as the style's, so that it shows under any
// palette: the style outlines it in a shade of the window's colour, which
// vanishes when that colour is black (a high-contrast palette).
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyleOption>

#include "win/accessible.h"
#include "win/core.h"
#include "win/dialog.h"
#include "win/internal.h"

namespace {

enum class Kind { Push, Check, AutoCheck, Radio, AutoRadio };

Kind KindOf(ULONG style) {
  switch (style & 0x000F) {
    case BS_CHECKBOX:
    case BS_3STATE: return Kind::Check;
    case BS_AUTOCHECKBOX:
    case BS_AUTO3STATE: return Kind::AutoCheck;
    case BS_RADIOBUTTON: return Kind::Radio;
    case BS_AUTORADIOBUTTON: return Kind::AutoRadio;
    default: return Kind::Push;
  }
}

bool IsSpace(const QKeyEvent* event) { return event->key() == Qt::Key_Space && !event->modifiers(); }

class IndicatorStyle : public QProxyStyle {
 public:
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton) return;
    QColor ink = option->palette.color(QPalette::WindowText);
    ink.setAlpha(120);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(ink, 1));
    painter->setBrush(Qt::NoBrush);
    const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    if (element == PE_IndicatorRadioButton) {
      painter->drawEllipse(box);
    } else {
      painter->drawRoundedRect(box, 1, 1);
    }
    painter->restore();
  }
};

QStyle* OutlinedIndicators() {
  static QPointer<IndicatorStyle> style;
  if (!style) {
    style = new IndicatorStyle;
    style->setParent(QCoreApplication::instance());
  }
  return style;
}

void UncheckGroupPeers(HWND hwnd) {
  for (HWND peer : PmGroupOf(hwnd)) {
    const PmWindow* window = PmFindWindow(peer);
    if (peer != hwnd && window && window->className == WC_BUTTON && KindOf(window->style) == Kind::AutoRadio) {
      WinSendMsg(peer, BM_SETCHECK, MPFROMSHORT(0), MPVOID);
    }
  }
}

// A check box or radio button. A click changes the check only for the auto
// kinds, then tells the owner.
template <class Base>
class ChoiceButton : public Base, public PmControlKeys, public PmAccessibleWidget {
 public:
  ChoiceButton(QWidget* parent, Kind kind) : Base(parent), kind_(kind) {
    this->setAutoExclusive(false);
    this->setStyle(OutlinedIndicators());
    QObject::connect(this, &QAbstractButton::clicked, this, [this] { PmNotifyOwner(Window(), BN_CLICKED); });
  }
  bool UsesKey(const QKeyEvent* event) const override { return IsSpace(event); }
  // A radio button says so even though the layer, not Qt, keeps its group.
  QAccessibleInterface* MakeAccessible() override {
    const bool radio = kind_ == Kind::Radio || kind_ == Kind::AutoRadio;
    return PmAccessibleChoice(this, radio ? QAccessible::RadioButton : QAccessible::CheckBox);
  }

 protected:
  void nextCheckState() override {
    if (kind_ == Kind::AutoCheck) this->setChecked(!this->isChecked());
    if (kind_ != Kind::AutoRadio) return;
    this->setChecked(true);
    UncheckGroupPeers(Window());
  }

 private:
  HWND Window() const { return PmWindowOfWidget(this); }
  Kind kind_;
};

QWidget* MakeButton(QWidget* parentWidget, const PmCreateInfo& info) {
  const Kind kind = KindOf(info.style);
  QAbstractButton* button;
  if (kind == Kind::Push) {
    auto* push = new PmPushButton(parentWidget);
    push->setDefault(info.style & BS_DEFAULT);
    button = push;
  } else if (kind == Kind::Radio || kind == Kind::AutoRadio) {
    button = new ChoiceButton<QRadioButton>(parentWidget, kind);
  } else {
    button = new ChoiceButton<QCheckBox>(parentWidget, kind);
  }
  PmRouteKeys(button);
  return button;
}

QAbstractButton* ButtonOf(HWND hwnd) { return static_cast<QAbstractButton*>(PmWidgetOfWindow(hwnd)); }

ULONG ChoiceCode(const PmWindow* window) {
  const Kind kind = KindOf(window->style);
  const ULONG code = kind == Kind::Radio || kind == Kind::AutoRadio ? PMDLGC_RADIOBUTTON : PMDLGC_CHECKBOX;
  return code | (PmMnemonicOf(window->text) ? PMDLGC_MNEMONIC : 0);
}

// The index of the checked radio button among the radio buttons of the
// group, -1 when none is checked.
LONG CheckedIndexInGroup(HWND hwnd) {
  LONG index = 0;
  for (HWND peer : PmGroupOf(hwnd)) {
    if (!(LONGFROMMR(WinSendMsg(peer, PMDLG_QUERYCODE, MPVOID, MPVOID)) & PMDLGC_RADIOBUTTON)) continue;
    if (LONGFROMMR(WinSendMsg(peer, BM_QUERYCHECK, MPVOID, MPVOID))) return index;
    ++index;
  }
  return -1;
}

MRESULT ChoiceProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  QAbstractButton* button = ButtonOf(hwnd);
  switch (msg) {
    case BM_SETCHECK: {
      const bool was = button && button->isChecked();
      if (button) button->setChecked(SHORT1FROMMP(mp1) != 0);
      return MRFROMSHORT(was ? 1 : 0);
    }
    case BM_QUERYCHECK: return MRFROMSHORT(button && button->isChecked() ? 1 : 0);
    case BM_QUERYCHECKINDEX: return MRFROMSHORT(SHORT(CheckedIndexInGroup(hwnd)));
    case BM_CLICK:
      if (button) button->click();
      return MRESULT(0);
    case PMDLG_QUERYCODE: return MRFROMLONG(ChoiceCode(PmFindWindow(hwnd)));
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

MRESULT ButtonWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const PmWindow* window = PmFindWindow(hwnd);
  if (!window) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  if (KindOf(window->style) == Kind::Push) {
    if (msg == BM_QUERYCHECK || msg == BM_SETCHECK) return MRFROMSHORT(0);
    return PmPushButtonProc(hwnd, msg, mp1, mp2);
  }
  return ChoiceProc(hwnd, msg, mp1, mp2);
}

}  // namespace

// ---- Push buttons, shared with "BorBtn" -----------------------------------------------

PmPushButton::PmPushButton(QWidget* parent) : QPushButton(parent) {
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this] {
    PmPostButtonCommand(PmWindowOfWidget(this), byPointer_);
    byPointer_ = false;
  });
}

void PmShowButtonText(QWidget* widget, const std::string& cp850) {
  auto* button = static_cast<QAbstractButton*>(widget);
  button->setText(PmMnemonicText(cp850));
  button->setShortcut(QKeySequence());
}

bool PmPushButton::UsesKey(const QKeyEvent* event) const { return IsSpace(event); }

void PmPushButton::mousePressEvent(QMouseEvent* event) {
  byPointer_ = true;
  QPushButton::mousePressEvent(event);
}

void PmPushButton::keyPressEvent(QKeyEvent* event) {
  byPointer_ = false;
  QPushButton::keyPressEvent(event);
}

MRESULT PmPushButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const PmWindow* window = PmFindWindow(hwnd);
  switch (msg) {
    case BM_CLICK:
      if (auto* button = dynamic_cast<QPushButton*>(PmWidgetOfWindow(hwnd))) button->click();
      return MRESULT(0);
    case PMDLG_QUERYCODE: {
      if (!window) return MRESULT(0);
      ULONG code = PMDLGC_PUSHBUTTON | (window->style & BS_DEFAULT ? PMDLGC_DEFAULT : 0);
      return MRFROMLONG(code | (PmMnemonicOf(window->text) ? PMDLGC_MNEMONIC : 0));
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

void PmRegisterButtonClass() {
  PmClassInfo info;
  info.proc = ButtonWndProc;
  info.factory = MakeButton;
  info.applyText = PmShowButtonText;
  PmRegisterWindowClass(WC_BUTTON, info);
}

// The built-in control library "BPMCC": loading it registers the window
// classes "BorBtn" (a push button that sends WM_COMMAND with its id to its
// owner) and "BorShade" (a frame, captioned when it has a text, or a rule).
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>

#include "win/core.h"
#include "win/internal.h"

namespace {

// Style words of "BorShade" rules (low 16 bits); every other style is a frame.
constexpr USHORT ShadeHorizontalRule = 0x8002;
constexpr USHORT ShadeVerticalRule = 0x8003;

class BorButton : public QPushButton {
 public:
  explicit BorButton(QWidget* parent) : QPushButton(parent) {
    connect(this, &QPushButton::clicked, this, [this] { Press(); });
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    byPointer_ = true;
    QPushButton::mousePressEvent(event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    byPointer_ = false;
    QPushButton::keyPressEvent(event);
  }

 private:
  // Posts WM_COMMAND (mp1 = the id; mp2 = CMDSRC_PUSHBUTTON and whether the
  // mouse pressed it) to the owner, or to the parent when there is none.
  void Press() {
    const HWND hwnd = PmWindowOfWidget(this);
    HWND target = WinQueryWindow(hwnd, QW_OWNER);
    if (!target) target = WinQueryWindow(hwnd, QW_PARENT);
    WinPostMsg(target, WM_COMMAND, MPFROMSHORT(WinQueryWindowUShort(hwnd, QWS_ID)),
               MPFROM2SHORT(CMDSRC_PUSHBUTTON, byPointer_ ? TRUE : FALSE));
    byPointer_ = false;
  }

  bool byPointer_ = false;
};

QWidget* MakeButton(QWidget* parentWidget, const PmCreateInfo& info) {
  BorButton* button = new BorButton(parentWidget);
  button->setText(PmMnemonicText(info.text));
  return button;
}

void ShowButtonText(QWidget* widget, const std::string& text) {
  static_cast<QPushButton*>(widget)->setText(PmMnemonicText(text));
}

MRESULT BorBtnWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == BM_CLICK) {
    if (QPushButton* button = static_cast<QPushButton*>(PmWidgetOfWindow(hwnd))) button->click();
    return MRESULT(0);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// A shade only draws: the mouse passes through it to what lies below.
QWidget* MakeShade(QWidget* parentWidget, const PmCreateInfo& info) {
  const USHORT style = USHORT(info.style);
  QWidget* shade;
  if (style == ShadeHorizontalRule || style == ShadeVerticalRule) {
    QFrame* rule = new QFrame(parentWidget);
    rule->setFrameStyle((style == ShadeHorizontalRule ? QFrame::HLine : QFrame::VLine) | QFrame::Sunken);
    shade = rule;
  } else {
    QGroupBox* frame = new QGroupBox(PmQString(info.text), parentWidget);
    shade = frame;
  }
  shade->setAttribute(Qt::WA_TransparentForMouseEvents);
  return shade;
}

void ShowShadeText(QWidget* widget, const std::string& text) {
  if (QGroupBox* frame = dynamic_cast<QGroupBox*>(widget)) frame->setTitle(PmQString(text));
}

}  // namespace

bool PmLoadBpmcc() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  PmClassInfo button;
  button.proc = BorBtnWndProc;
  button.factory = MakeButton;
  button.applyText = ShowButtonText;
  PmClassInfo shade;
  shade.proc = WinDefWindowProc;
  shade.factory = MakeShade;
  shade.applyText = ShowShadeText;
  return PmRegisterWindowClass("BorBtn", button) && PmRegisterWindowClass("BorShade", shade);
}

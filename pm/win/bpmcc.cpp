// SPDX-License-Identifier: GPL-2.0-or-later
// The built-in control library "BPMCC": loading it registers two classes.
//
// "BorBtn" is a push button: a click (mouse, Space, its mnemonic through the
// dialog, BM_CLICK) posts WM_COMMAND with its id (CMDSRC_PUSHBUTTON) to its
// owner. For id N its face is the program's bitmap N+1000, N+3000 while
// pressed and N+5000 while disabled (the up face stands in for a missing
// one), scaled to the button. Without bitmap N+1000 it is a plain push
// button with its template text. The standard ids 1 (OK), 2 (Cancel) and
// 998 (Help) carry the desktop's icon for that role, and their label reads
// "OK", "Cancel" or "Help" when the template gives only the placeholder
// "Sample" or no text.
//
// "BorShade" only draws and takes neither the focus nor the mouse; its
// styles are named in pm/bpmcc.h.
#include "pm/bpmcc.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "pm/resource.h"
#include "win/core.h"
#include "win/dialog.h"
#include "win/internal.h"

namespace {

constexpr ULONG HelpId = 998;
// The faces of button N are bitmaps N + these.
constexpr ULONG UpFace = 1000;
constexpr ULONG DownFace = 3000;
constexpr ULONG DisabledFace = 5000;

QImage FaceImage(ULONG id) {
  const PMBITMAP* bitmap = PmFindBitmap(id);
  return bitmap ? QImage::fromData(bitmap->data, int(bitmap->size)) : QImage();
}

class BorButton : public PmPushButton {
 public:
  BorButton(QWidget* parent, ULONG id);
  void ShowLabel(const std::string& text);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ULONG id_;
  QPixmap up_, down_, disabled_;
};

BorButton::BorButton(QWidget* parent, ULONG id) : PmPushButton(parent), id_(id) {
  const QImage up = FaceImage(id + UpFace);
  up_ = QPixmap::fromImage(up);
  down_ = QPixmap::fromImage(FaceImage(id + DownFace));
  disabled_ = QPixmap::fromImage(FaceImage(id + DisabledFace));
  // The caption the face shows (its picture's "Title" text) names the
  // button for a screen reader, also when the template gives it no text.
  const QString caption = up.text(QStringLiteral("Title"));
  if (!caption.isEmpty()) setAccessibleName(caption);
  QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
  if (id == DID_OK) icon = QStyle::SP_DialogOkButton;
  if (id == DID_CANCEL) icon = QStyle::SP_DialogCancelButton;
  if (id == HelpId) icon = QStyle::SP_DialogHelpButton;
  if (icon != QStyle::SP_CustomBase && up_.isNull()) setIcon(QApplication::style()->standardIcon(icon));
}

void BorButton::ShowLabel(const std::string& text) {
  const bool placeholder = text.empty() || text == "Sample";
  std::string label = text;
  if (placeholder && id_ == DID_OK) label = "OK";
  if (placeholder && id_ == DID_CANCEL) label = "Cancel";
  if (placeholder && id_ == HelpId) label = "Help";
  PmShowButtonText(this, label);
}

void BorButton::paintEvent(QPaintEvent* event) {
  if (up_.isNull()) {
    PmPushButton::paintEvent(event);
    return;
  }
  const QPixmap& face = !isEnabled() && !disabled_.isNull() ? disabled_ : isDown() && !down_.isNull() ? down_ : up_;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(rect(), face);
  if (!hasFocus()) return;
  QStyleOptionFocusRect focus;
  focus.initFrom(this);
  focus.rect = rect().adjusted(3, 3, -3, -3);
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

QWidget* MakeButton(QWidget* parentWidget, const PmCreateInfo& info) {
  const PmWindow* window = PmFindWindow(info.hwnd);
  auto* button = new BorButton(parentWidget, window ? window->id : 0);
  button->ShowLabel(info.text);
  PmRouteKeys(button);
  return button;
}

void ShowButtonText(QWidget* widget, const std::string& text) { static_cast<BorButton*>(widget)->ShowLabel(text); }

QWidget* MakeShade(QWidget* parentWidget, const PmCreateInfo& info) {
  const USHORT style = USHORT(info.style);
  QWidget* shade;
  if (style == PmShadeHorizontalRule || style == PmShadeVerticalRule) {
    auto* rule = new QFrame(parentWidget);
    rule->setFrameStyle((style == PmShadeHorizontalRule ? QFrame::HLine : QFrame::VLine) | QFrame::Sunken);
    shade = rule;
  } else if (!info.text.empty()) {
    shade = new QGroupBox(PmQString(info.text), parentWidget);
  } else {
    auto* frame = new QFrame(parentWidget);
    const bool sunkenPanel = (style & PmShadeShapeMask) == PmShadeSunkenPanel;
    frame->setFrameStyle(sunkenPanel ? QFrame::Panel | QFrame::Sunken : QFrame::Box | QFrame::Sunken);
    shade = frame;
  }
  shade->setFocusPolicy(Qt::NoFocus);
  shade->setAttribute(Qt::WA_TransparentForMouseEvents);
  return shade;
}

void ShowShadeText(QWidget* widget, const std::string& text) {
  if (auto* frame = dynamic_cast<QGroupBox*>(widget)) frame->setTitle(PmQString(text));
}

MRESULT ShadeWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == PMDLG_QUERYCODE) return MRFROMLONG(PMDLGC_STATIC);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

bool PmLoadBpmcc() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  PmClassInfo button;
  button.proc = PmPushButtonProc;
  button.factory = MakeButton;
  button.applyText = ShowButtonText;
  PmClassInfo shade;
  shade.proc = ShadeWndProc;
  shade.factory = MakeShade;
  shade.applyText = ShowShadeText;
  return PmRegisterWindowClass(PmBpmccButtonClass, button) && PmRegisterWindowClass(PmBpmccShadeClass, shade);
}

// SPDX-License-Identifier: GPL-2.0-or-later
// The generic widget behind a window of a registered class. Qt's events
// become the window's messages: painting and sizing are sent at once, input
// (mouse buttons, keys, the wheel, the request for a context menu) is posted
// to the queue as the platform queues input.
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "win/accessible.h"
#include "win/core.h"
#include "win/internal.h"

namespace {

const char* const WindowProperty = "pmHwnd";

// One notch of a wheel is 120 units and scrolls three lines.
constexpr int WheelNotch = 120;
constexpr int LinesPerNotch = 3;

// The program paints it: to a screen reader it is a page of text.
class WindowWidget : public QWidget, public PmAccessibleWidget {
 public:
  explicit WindowWidget(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
  QAccessibleInterface* MakeAccessible() override { return PmAccessiblePage(this); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The press that Qt turns into a double click is left out: the platform
  // reports DOWN, UP, DBLCLK, UP.
  void mousePressEvent(QMouseEvent* event) override {
    if (!(event->flags() & Qt::MouseEventCreatedDoubleClick)) PostButton(event, 0);
  }
  void mouseReleaseEvent(QMouseEvent* event) override { PostButton(event, 1); }
  void mouseDoubleClickEvent(QMouseEvent* event) override { PostButton(event, 2); }
  void keyPressEvent(QKeyEvent* event) override { PostKey(event); }
  void keyReleaseEvent(QKeyEvent* event) override { PostKey(event); }
  void wheelEvent(QWheelEvent* event) override;
  // Button 2, or the menu key (which Qt reports at the pointer).
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  HWND Window() const { return PmWindowOfWidget(this); }
  void PostButton(QMouseEvent* event, int kind);
  void PostKey(QKeyEvent* event);

  int wheelRest_ = 0;  // wheel units short of a whole notch
};

// Button messages run DOWN, UP, DBLCLK for button 1, then the same for
// button 2.
ULONG ButtonMessage(Qt::MouseButton button, int kind) {
  if (button == Qt::LeftButton) return WM_BUTTON1DOWN + kind;
  if (button == Qt::RightButton) return WM_BUTTON2DOWN + kind;
  return 0;
}

void WindowWidget::paintEvent(QPaintEvent* event) {
  const HWND hwnd = Window();
  if (!hwnd) return;
  QPainter painter(this);
  PmBeginWidgetPaint(hwnd, &painter, event->rect());
  WinSendMsg(hwnd, WM_PAINT, MPVOID, MPVOID);
  PmEndWidgetPaint(hwnd);
}

void WindowWidget::resizeEvent(QResizeEvent* event) {
  PmNoteWindowSize(Window(), event->size().width(), event->size().height());
}

void WindowWidget::PostButton(QMouseEvent* event, int kind) {
  const ULONG msg = ButtonMessage(event->button(), kind);
  const HWND hwnd = Window();
  if (!msg || !hwnd) return;
  PmNotePointerPosition(event->globalPosition().toPoint());
  const POINTL at = PmPointFromWidget(this, event->position().toPoint());
  WinPostMsg(hwnd, msg, MPFROM2SHORT(at.x, at.y), MPFROM2SHORT(0, PmKeyStateFlags(event->modifiers())));
}

void WindowWidget::contextMenuEvent(QContextMenuEvent* event) {
  const HWND hwnd = Window();
  if (!hwnd) return;
  const POINTL at = PmPointFromWidget(this, event->pos());
  const BOOL pointer = event->reason() == QContextMenuEvent::Mouse ? TRUE : FALSE;
  WinPostMsg(hwnd, WM_CONTEXTMENU, MPFROM2SHORT(at.x, at.y), MPFROM2SHORT(0, pointer));
  event->accept();
}

void WindowWidget::PostKey(QKeyEvent* event) { PmPostKey(Window(), event); }

void WindowWidget::wheelEvent(QWheelEvent* event) {
  const HWND hwnd = Window();
  if (!hwnd) return;
  wheelRest_ += event->angleDelta().y();
  const HWND bar = PmFrameVertScroll(WinQueryWindow(hwnd, QW_PARENT));
  const USHORT barId = bar ? WinQueryWindowUShort(bar, QWS_ID) : 0;
  while (wheelRest_ >= WheelNotch || wheelRest_ <= -WheelNotch) {
    const USHORT command = wheelRest_ > 0 ? SB_LINEUP : SB_LINEDOWN;
    wheelRest_ += wheelRest_ > 0 ? -WheelNotch : WheelNotch;
    for (int line = 0; line < LinesPerNotch; ++line) {
      const SHORT position = bar ? SHORT(LONGFROMMR(WinSendMsg(bar, SBM_QUERYPOS, MPVOID, MPVOID))) : 0;
      WinPostMsg(hwnd, WM_VSCROLL, MPFROMSHORT(barId), MPFROM2SHORT(position, command));
    }
  }
  event->accept();
}

}  // namespace

void PmBindWidget(QWidget* widget, HWND hwnd) {
  widget->setProperty(WindowProperty, QVariant::fromValue(hwnd));
  PmClaimAccessible(widget);
}

void PmForgetWidget(QWidget* widget) { widget->setProperty(WindowProperty, QVariant()); }

HWND PmWindowOfWidgetProperty(const QWidget* widget) {
  return widget ? widget->property(WindowProperty).value<HWND>() : 0;
}

QWidget* PmMakeWindowWidget(QWidget* parentWidget, const PmCreateInfo& /*info*/) {
  return new WindowWidget(parentWidget);
}

// SPDX-License-Identifier: GPL-2.0-or-later
// Scroll bars (class WC_SCROLLBAR): a QScrollBar whose position the program
// alone sets (SBM_SETSCROLLBAR, SBM_SETPOS). The user's clicks and drags
// only report to the owner: WM_VSCROLL (WM_HSCROLL for SBS_HORZ) with the
// bar's id in mp1 and, in mp2, the position and the command. A click on an
// arrow sends SB_LINEUP or SB_LINEDOWN and the slider stays where it is until
// the program moves it; a drag sends SB_SLIDERTRACK as the slider follows
// the mouse and SB_SLIDERPOSITION on release; SB_ENDSCROLL follows when the
// mouse button is let go. A bar whose last position is not above its first
// is disabled and reports nothing.
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "win/core.h"
#include "win/internal.h"

namespace {

// One notch of a wheel is 120 units and scrolls three lines.
constexpr int WheelNotch = 120;
constexpr int LinesPerNotch = 3;
// Largest page step given to Qt, which only uses it to size the slider.
constexpr qint64 MaxPageStep = 1 << 20;

class ScrollBarWidget : public QScrollBar {
 public:
  ScrollBarWidget(Qt::Orientation orientation, QWidget* parent);

  void SetRange(SHORT position, SHORT first, SHORT last);
  void SetThumbSize(SHORT visible, SHORT total);

  SHORT first = 0;  // the range as the program set it
  SHORT last = 0;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void OnAction(int action);
  void OnReleased();
  void Report(USHORT command, int position);
  void SizeSlider();

  SHORT visible_ = 0;  // the slider is visible_ / total_ of the track
  SHORT total_ = 0;
  bool acted_ = false;  // something was reported since the button went down
  int wheelRest_ = 0;
};

ScrollBarWidget::ScrollBarWidget(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
  setTracking(false);
  setFocusPolicy(Qt::NoFocus);
  setContextMenuPolicy(Qt::NoContextMenu);
  setRange(0, 0);
  setEnabled(false);
  connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { OnAction(action); });
  connect(this, &QAbstractSlider::sliderMoved, this, [this](int position) { Report(SB_SLIDERTRACK, position); });
  connect(this, &QAbstractSlider::sliderReleased, this, [this] { OnReleased(); });
}

void ScrollBarWidget::SetRange(SHORT position, SHORT firstPosition, SHORT lastPosition) {
  first = firstPosition;
  last = lastPosition;
  setRange(first, std::max(first, last));
  setValue(position);
  setEnabled(last > first);
  SizeSlider();
}

void ScrollBarWidget::SetThumbSize(SHORT visible, SHORT total) {
  visible_ = visible;
  total_ = total;
  SizeSlider();
}

// Qt draws the slider as pageStep / (range + pageStep) of the track; the
// page step is chosen so that this is visible / total. A slider as large as
// the whole (or no sizes given) fills the track.
void ScrollBarWidget::SizeSlider() {
  const qint64 range = qint64(maximum()) - minimum();
  qint64 step = MaxPageStep;
  if (visible_ > 0 && total_ > visible_)
    step = std::clamp<qint64>(range * visible_ / (total_ - visible_), 1, MaxPageStep);
  setPageStep(int(step));
}

void ScrollBarWidget::Report(USHORT command, int position) {
  const HWND hwnd = PmWindowOfWidget(this);
  HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  if (!owner) owner = WinQueryWindow(hwnd, QW_PARENT);
  const ULONG msg = orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL;
  WinSendMsg(owner, msg, MPFROMSHORT(WinQueryWindowUShort(hwnd, QWS_ID)), MPFROM2SHORT(position, command));
}

// Qt has moved the slider for an action but not yet the value: the slider
// goes back to the value (the program's position) and the action is
// reported. (Without tracking, a drag moves only the slider and reports
// through sliderMoved.)
void ScrollBarWidget::OnAction(int action) {
  USHORT command = 0;
  switch (action) {
    case SliderSingleStepSub: command = SB_LINEUP; break;
    case SliderSingleStepAdd: command = SB_LINEDOWN; break;
    case SliderPageStepSub: command = SB_PAGEUP; break;
    case SliderPageStepAdd: command = SB_PAGEDOWN; break;
    default: break;
  }
  setSliderPosition(value());
  if (!command) return;
  acted_ = true;
  Report(command, value());
}

void ScrollBarWidget::OnReleased() {
  const int position = sliderPosition();
  setSliderPosition(value());
  acted_ = true;
  Report(SB_SLIDERPOSITION, position);
}

void ScrollBarWidget::mouseReleaseEvent(QMouseEvent* event) {
  QScrollBar::mouseReleaseEvent(event);
  if (!acted_) return;
  acted_ = false;
  Report(SB_ENDSCROLL, value());
}

void ScrollBarWidget::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (!isEnabled()) return;
  wheelRest_ += orientation() == Qt::Vertical ? event->angleDelta().y() : event->angleDelta().x();
  bool scrolled = false;
  while (wheelRest_ >= WheelNotch || wheelRest_ <= -WheelNotch) {
    const USHORT command = wheelRest_ > 0 ? SB_LINEUP : SB_LINEDOWN;
    wheelRest_ += wheelRest_ > 0 ? -WheelNotch : WheelNotch;
    for (int line = 0; line < LinesPerNotch; ++line) Report(command, value());
    scrolled = true;
  }
  if (scrolled) Report(SB_ENDSCROLL, value());
}

ScrollBarWidget* BarOf(HWND hwnd) { return dynamic_cast<ScrollBarWidget*>(PmWidgetOfWindow(hwnd)); }

MRESULT ScrollBarWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  ScrollBarWidget* bar = BarOf(hwnd);
  switch (msg) {
    case SBM_SETSCROLLBAR:
      if (bar) bar->SetRange(SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT1FROMMP(mp2)), SHORT(SHORT2FROMMP(mp2)));
      return MRFROMSHORT(bar ? TRUE : FALSE);
    case SBM_SETPOS:
      if (bar) bar->setValue(SHORT(SHORT1FROMMP(mp1)));
      return MRFROMSHORT(bar ? TRUE : FALSE);
    case SBM_SETTHUMBSIZE:
      if (bar) bar->SetThumbSize(SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1)));
      return MRFROMSHORT(bar ? TRUE : FALSE);
    case SBM_QUERYPOS: return MRFROMSHORT(bar ? bar->value() : 0);
    case SBM_QUERYRANGE: return bar ? MRFROM2SHORT(bar->first, bar->last) : MRESULT(0);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

QWidget* MakeScrollBar(QWidget* parentWidget, const PmCreateInfo& info) {
  return new ScrollBarWidget(info.style & SBS_VERT ? Qt::Vertical : Qt::Horizontal, parentWidget);
}

}  // namespace

void PmRegisterScrollBarClass() {
  PmClassInfo info;
  info.proc = ScrollBarWndProc;
  info.factory = MakeScrollBar;
  PmRegisterWindowClass(WC_SCROLLBAR, info);
}

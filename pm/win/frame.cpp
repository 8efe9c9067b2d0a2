// SPDX-License-Identifier: GPL-2.0-or-later
// The standard frame: a top-level Qt window that holds, top to bottom, the
// menu bar (FID_MENU) and, beside the client (FID_CLIENT), the vertical
// scroll bar (FID_VERTSCROLL). The title bar, system menu and min/max
// buttons are the desktop's decorations; they have windows in the table
// (FID_TITLEBAR, FID_SYSMENU, FID_MINMAX) but no widgets. When all three are
// moved to HWND_OBJECT, WM_UPDATEFRAME makes the window frameless: it then
// draws a sizing border of its own and resizes from it.
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QWindow>

#include "pm/resource.h"
#include "seams/seam_calls.h"
#include "win/core.h"
#include "win/internal.h"

namespace {

// Width of the sizing border of a frameless frame, and the length of the
// corner zones where a drag resizes in both directions.
constexpr int BorderWidth = 4;
constexpr int CornerLength = 16;

struct FrameCreateData {
  ULONG flags;  // FCF_*
  HMODULE hmod;
  ULONG idResources;
};

class FrameWidget : public QWidget {
 public:
  explicit FrameWidget(QWidget* parent) : QWidget(parent, parent ? Qt::Widget : Qt::Window) {}

  bool frameless = false;  // the desktop's decorations are hidden

  // Switches the decorations, keeping the window's rectangle on the screen,
  // its visibility, activation and focus. (Changing Qt's window flags hides
  // a window and may move it.)
  void SetFrameless(bool on);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  Qt::Edges EdgesAt(const QPoint& point) const;
};

void FrameWidget::SetFrameless(bool on) {
  if (frameless == on) return;
  frameless = on;
  setMouseTracking(on);
  update();
  if (!isWindow()) return;
  // A window that exists on the desktop changes its decorations in place
  // (the desktop is told through the window's hints), so it keeps its
  // position, stacking and focus; setting the widget's flags instead would
  // unmap and map it again, and a window manager may then place it anew.
  if (QWindow* window = windowHandle()) {
    window->setFlag(Qt::FramelessWindowHint, on);
    const HWND hwnd = PmWindowOfWidget(this);
    // The desktop changes its decorations in its own time; the rectangle
    // is kept until it has.
    if (isVisible()) PmSettleDecorations(hwnd);
    PmApplyFrameRect(hwnd);
    return;
  }
  setWindowFlag(Qt::FramelessWindowHint, on);
  PmApplyFrameRect(PmWindowOfWidget(this));
}

// The user's close (the window manager's close button, Alt+F4 taken by the
// desktop) is refused by Qt and becomes WM_CLOSE; the program decides.
void FrameWidget::closeEvent(QCloseEvent* event) {
  event->ignore();
  WinPostMsg(PmWindowOfWidget(this), WM_CLOSE, MPVOID, MPVOID);
}

void FrameWidget::resizeEvent(QResizeEvent* event) {
  PmNoteWindowSize(PmWindowOfWidget(this), event->size().width(), event->size().height());
}

void FrameWidget::paintEvent(QPaintEvent* /*event*/) {
  if (!frameless) return;
  QPainter painter(this);
  painter.setPen(QPen(palette().dark(), 1));
  painter.setBrush(palette().button());
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

Qt::Edges FrameWidget::EdgesAt(const QPoint& point) const {
  Qt::Edges edges;
  const int corner = CornerLength;
  if (point.x() < BorderWidth ||
      (point.x() < corner && (point.y() < BorderWidth || point.y() >= height() - BorderWidth)))
    edges |= Qt::LeftEdge;
  if (point.x() >= width() - BorderWidth ||
      (point.x() >= width() - corner && (point.y() < BorderWidth || point.y() >= height() - BorderWidth)))
    edges |= Qt::RightEdge;
  if (point.y() < BorderWidth ||
      (point.y() < corner && (point.x() < BorderWidth || point.x() >= width() - BorderWidth)))
    edges |= Qt::TopEdge;
  if (point.y() >= height() - BorderWidth ||
      (point.y() >= height() - corner && (point.x() < BorderWidth || point.x() >= width() - BorderWidth)))
    edges |= Qt::BottomEdge;
  return edges;
}

void FrameWidget::mousePressEvent(QMouseEvent* event) {
  const Qt::Edges edges = frameless ? EdgesAt(event->position().toPoint()) : Qt::Edges();
  if (edges && event->button() == Qt::LeftButton && windowHandle()) windowHandle()->startSystemResize(edges);
}

void FrameWidget::mouseMoveEvent(QMouseEvent* event) {
  const Qt::Edges edges = frameless ? EdgesAt(event->position().toPoint()) : Qt::Edges();
  if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge)) {
    setCursor(Qt::SizeFDiagCursor);
  } else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge)) {
    setCursor(Qt::SizeBDiagCursor);
  } else if (edges & (Qt::LeftEdge | Qt::RightEdge)) {
    setCursor(Qt::SizeHorCursor);
  } else if (edges & (Qt::TopEdge | Qt::BottomEdge)) {
    setCursor(Qt::SizeVerCursor);
  } else {
    unsetCursor();
  }
}

FrameWidget* FrameWidgetOf(HWND frame) { return dynamic_cast<FrameWidget*>(PmWidgetOfWindow(frame)); }

// The widget of a frame control that is still one of the frame's children.
QWidget* ControlWidget(HWND frame, ULONG id) { return PmWidgetOfWindow(WinWindowFromID(frame, id)); }

// Lays the controls out inside the frame: the menu bar across the top, the
// scroll bar at the right, the client in the rest. Coordinates are the
// frame's own, y up.
void LayoutFrame(HWND frame) {
  FrameWidget* widget = FrameWidgetOf(frame);
  if (!widget) return;
  const int border = widget->frameless ? BorderWidth : 0;
  const int width = std::max(widget->width() - 2 * border, 0);
  int top = widget->height() - border;
  if (QWidget* menu = ControlWidget(frame, FID_MENU)) {
    const int menuHeight = menu->heightForWidth(width) > 0 ? menu->heightForWidth(width) : menu->sizeHint().height();
    top -= menuHeight;
    PmPlaceWindow(WinWindowFromID(frame, FID_MENU), border, top, width, menuHeight);
  }
  const int height = std::max(top - border, 0);
  int clientWidth = width;
  if (QWidget* bar = ControlWidget(frame, FID_VERTSCROLL)) {
    const int barWidth = std::min(bar->sizeHint().width(), width);
    clientWidth -= barWidth;
    PmPlaceWindow(WinWindowFromID(frame, FID_VERTSCROLL), border + clientWidth, border, barWidth, height);
  }
  if (HWND client = WinWindowFromID(frame, FID_CLIENT)) PmPlaceWindow(client, border, border, clientWidth, height);
}

// The decorations show while any of the title bar, system menu and min/max
// buttons is a child of the frame.
bool HasDecorations(HWND frame) {
  return WinWindowFromID(frame, FID_TITLEBAR) || WinWindowFromID(frame, FID_SYSMENU) ||
         WinWindowFromID(frame, FID_MINMAX);
}

void UpdateFrame(HWND frame) {
  if (FrameWidget* widget = FrameWidgetOf(frame)) widget->SetFrameless(!HasDecorations(frame));
  LayoutFrame(frame);
}

// Qt's window flags for the decorations the creation flags ask for.
Qt::WindowFlags DecorationFlags(ULONG flags) {
  const ULONG all = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_MAXBUTTON;
  if ((flags & all) == all) return Qt::Window;
  Qt::WindowFlags qt = Qt::Window | Qt::CustomizeWindowHint;
  if (flags & FCF_TITLEBAR) qt |= Qt::WindowTitleHint;
  if (flags & FCF_SYSMENU) qt |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (flags & FCF_MINBUTTON) qt |= Qt::WindowMinimizeButtonHint;
  if (flags & FCF_MAXBUTTON) qt |= Qt::WindowMaximizeButtonHint;
  return qt;
}

void SetIcon(QWidget* widget, ULONG idResources) {
  const QIcon icon = PmBitmapIcon(idResources);
  if (!icon.isNull()) widget->setWindowIcon(icon);
}

void CreateDecoration(HWND frame, PCSZ className, ULONG id) {
  WinCreateWindow(frame, className, nullptr, WS_VISIBLE, 0, 0, 0, 0, frame, HWND_TOP, id, nullptr, nullptr);
}

// WM_CREATE of a frame: the controls of the creation flags.
void CreateControls(HWND frame, const FrameCreateData& data) {
  if (data.flags & FCF_TITLEBAR) {
    CreateDecoration(frame, WC_TITLEBAR, FID_TITLEBAR);
    WinSetWindowText(WinWindowFromID(frame, FID_TITLEBAR), PmFindWindow(frame)->text.c_str());
  }
  if (data.flags & FCF_SYSMENU) CreateDecoration(frame, WC_MENU, FID_SYSMENU);
  if (data.flags & FCF_MINMAX) CreateDecoration(frame, WC_MENU, FID_MINMAX);
  // Resources come from the program's own table (module 0) only.
  const bool ownResources = data.hmod == 0;
  if ((data.flags & FCF_MENU) && ownResources) PmCreateMenuBar(frame, data.idResources);
  if (data.flags & FCF_VERTSCROLL) {
    WinCreateWindow(frame, WC_SCROLLBAR, nullptr, SBS_VERT | WS_VISIBLE, 0, 0, 0, 0, frame, HWND_TOP, FID_VERTSCROLL,
                    nullptr, nullptr);
  }
  if ((data.flags & FCF_ACCELTABLE) && ownResources) PmSetFrameAccelTable(frame, data.idResources);
  FrameWidget* widget = FrameWidgetOf(frame);
  if (!widget) return;
  if (widget->isWindow()) widget->setWindowFlags(DecorationFlags(data.flags));
  if ((data.flags & FCF_ICON) && ownResources) SetIcon(widget, data.idResources);
  widget->frameless = !HasDecorations(frame);
  widget->setWindowFlag(Qt::FramelessWindowHint, widget->frameless && widget->isWindow());
}

// Keys the client left: the arrows and page keys scroll the client as if
// from the scroll bar; Ctrl+Home and Ctrl+End go to the top and the bottom.
MRESULT FrameKeys(HWND frame, MPARAM mp1, MPARAM mp2) {
  const USHORT flags = SHORT1FROMMP(mp1);
  const HWND bar = PmFrameVertScroll(frame);
  const HWND client = WinWindowFromID(frame, FID_CLIENT);
  const QWidget* barWidget = PmWidgetOfWindow(bar);
  // A scroll bar with nothing to scroll is disabled and reports nothing.
  if ((flags & KC_KEYUP) || !(flags & KC_VIRTUALKEY) || !barWidget || !barWidget->isEnabled() || !client)
    return MRFROMSHORT(FALSE);
  const USHORT modifiers = flags & (KC_CTRL | KC_ALT | KC_SHIFT);
  const SHORT position = SHORT(LONGFROMMR(WinSendMsg(bar, SBM_QUERYPOS, MPVOID, MPVOID)));
  const ULONG range = LONGFROMMR(WinSendMsg(bar, SBM_QUERYRANGE, MPVOID, MPVOID));
  USHORT command = 0;
  SHORT target = position;
  switch (SHORT2FROMMP(mp2)) {
    case VK_UP: command = modifiers ? 0 : SB_LINEUP; break;
    case VK_DOWN: command = modifiers ? 0 : SB_LINEDOWN; break;
    case VK_PAGEUP: command = modifiers ? 0 : SB_PAGEUP; break;
    case VK_PAGEDOWN: command = modifiers ? 0 : SB_PAGEDOWN; break;
    case VK_HOME:
      command = modifiers == KC_CTRL ? SB_SLIDERPOSITION : 0;
      target = SHORT(LOUSHORT(range));
      break;
    case VK_END:
      command = modifiers == KC_CTRL ? SB_SLIDERPOSITION : 0;
      target = SHORT(HIUSHORT(range));
      break;
    default: break;
  }
  if (!command) return MRFROMSHORT(FALSE);
  WinSendMsg(client, WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL), MPFROM2SHORT(target, command));
  return MRFROMSHORT(TRUE);
}

// What the frame's controls report goes on to the client.
MRESULT ForwardToClient(HWND frame, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const HWND client = WinWindowFromID(frame, FID_CLIENT);
  return client ? WinSendMsg(client, msg, mp1, mp2) : WinDefWindowProc(frame, msg, mp1, mp2);
}

MRESULT FrameWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE:
      if (mp1) CreateControls(hwnd, *static_cast<const FrameCreateData*>(PVOIDFROMMP(mp1)));
      return MRESULT(0);
    case WM_SIZE: LayoutFrame(hwnd); return MRESULT(0);
    case WM_UPDATEFRAME: UpdateFrame(hwnd); return MRFROMSHORT(TRUE);
    case WM_CHAR: return FrameKeys(hwnd, mp1, mp2);
    case WM_CLOSE:
    case WM_COMMAND:
    case WM_CONTROL:
    case WM_VSCROLL:
    case WM_HSCROLL: return ForwardToClient(hwnd, msg, mp1, mp2);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

QWidget* MakeFrameWidget(QWidget* parentWidget, const PmCreateInfo& /*info*/) { return new FrameWidget(parentWidget); }

void ShowTitle(QWidget* widget, const std::string& text) {
  widget->setWindowTitle(PmQString(text));
  PmSettleXlibRequests();
}

}  // namespace

void PmRegisterFrameClasses() {
  PmClassInfo frame;
  frame.proc = FrameWndProc;
  frame.style = CS_FRAME;
  frame.factory = MakeFrameWidget;
  frame.applyText = ShowTitle;
  PmRegisterWindowClass(WC_FRAME, frame);
  PmClassInfo titleBar;
  titleBar.proc = WinDefWindowProc;
  titleBar.factory = PmNoWidget;
  PmRegisterWindowClass(WC_TITLEBAR, titleBar);
}

HWND PmFrameVertScroll(HWND frame) { return WinWindowFromID(frame, FID_VERTSCROLL); }

HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass, PCSZ pszTitle,
                        ULONG flClientStyle, HMODULE hmod, ULONG idResources, HWND* phwndClient) {
  if (phwndClient) *phwndClient = 0;
  if (PmSeamCallFails(PmSeamCall::WinCreateStdWindow)) return 0;
  FrameCreateData data{pflCreateFlags ? *pflCreateFlags : 0, hmod, idResources};
  const HWND frame = WinCreateWindow(hwndParent, WC_FRAME, pszTitle, flStyle & ~WS_VISIBLE, 0, 0, 0, 0, 0, HWND_TOP, 0,
                                     &data, nullptr);
  if (!frame) return 0;
  HWND client = 0;
  if (pszClientClass && *pszClientClass) {
    client = WinCreateWindow(frame, pszClientClass, nullptr, flClientStyle, 0, 0, 0, 0, frame, HWND_BOTTOM, FID_CLIENT,
                             nullptr, nullptr);
    if (!client) {
      WinDestroyWindow(frame);
      return 0;
    }
    if (QWidget* widget = PmWidgetOfWindow(frame)) widget->setFocusProxy(PmWidgetOfWindow(client));
  }
  LayoutFrame(frame);
  if (flStyle & WS_VISIBLE) WinShowWindow(frame, TRUE);
  if (phwndClient) *phwndClient = client;
  return frame;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// The window table: classes, creation and destruction, the window tree,
// sent messages, texts, and the link between windows and their widgets.
//
// A handle is a slot number plus a generation count in the high 16 bits, so
// a handle stays unique long after its window is gone and a stale handle
// finds nothing. Slot numbers start above HWND_BOTTOM, so no handle is ever 0
// or one of the special handles 1 to 4; freed records are reused oldest first.
#include <algorithm>
#include <cstring>
#include <deque>
#include <map>

#include "seams/seam.h"
#include "seams/seam_calls.h"
#include "win/core.h"
#include "win/dde_bus.h"
#include "win/internal.h"

namespace {

constexpr ULONG SlotBase = 0x10;
constexpr ULONG MaxSlots = 0xFFFF - SlotBase;

struct Slot {
  USHORT generation = 0;
  bool used = false;
  PmWindow window;
};

struct WindowTable {
  std::deque<Slot> records;  // a deque: records stay put while procedures create windows
  std::deque<ULONG> freeSlots;
  std::vector<HWND> desktopChildren;
  std::vector<HWND> objectChildren;
};

WindowTable& Table() {
  static WindowTable table;
  return table;
}

std::map<std::string, PmClassInfo>& Classes() {
  static std::map<std::string, PmClassInfo> classes;
  return classes;
}

HWND HandleOf(ULONG slot, USHORT generation) { return (ULONG(generation) << 16) | (slot + SlotBase); }

// A free slot, or MaxSlots when the table is full.
ULONG TakeSlot() {
  WindowTable& table = Table();
  // Reuse a slot only when enough others are free, so that a handle just
  // freed is not handed out again at once.
  if (table.freeSlots.size() > 64 || (table.records.size() >= MaxSlots && !table.freeSlots.empty())) {
    ULONG slot = table.freeSlots.front();
    table.freeSlots.pop_front();
    return slot;
  }
  if (table.records.size() >= MaxSlots) return MaxSlots;
  table.records.emplace_back();
  return ULONG(table.records.size() - 1);
}

// The list of children of a parent, also of the desktop and the object
// window; null for a handle that is neither.
std::vector<HWND>* ChildrenOf(HWND parent) {
  if (parent == HWND_DESKTOP) return &Table().desktopChildren;
  if (parent == HWND_OBJECT) return &Table().objectChildren;
  PmWindow* window = PmFindWindow(parent);
  return window ? &window->children : nullptr;
}

void Unlink(HWND hwnd, HWND parent) {
  if (std::vector<HWND>* siblings = ChildrenOf(parent)) {
    siblings->erase(std::remove(siblings->begin(), siblings->end(), hwnd), siblings->end());
  }
}

// Inserts hwnd among its new siblings: on top, at the bottom, or just below
// insertBehind.
void Link(HWND hwnd, HWND parent, HWND insertBehind) {
  std::vector<HWND>* siblings = ChildrenOf(parent);
  if (!siblings) return;
  auto at = siblings->begin();
  if (insertBehind == HWND_BOTTOM) {
    at = siblings->end();
  } else if (insertBehind != HWND_TOP) {
    auto behind = std::find(siblings->begin(), siblings->end(), insertBehind);
    at = behind == siblings->end() ? siblings->begin() : behind + 1;
  }
  siblings->insert(at, hwnd);
}

bool IsParentHandle(HWND parent) { return parent == HWND_DESKTOP || parent == HWND_OBJECT || PmFindWindow(parent); }

// The widget a child of this parent is shown in; null when the child has no
// widget (under the object window or under a window without one).
bool ParentWidget(HWND parent, QWidget** widget) {
  if (parent == HWND_DESKTOP) {
    *widget = nullptr;
    return true;
  }
  PmWindow* window = PmFindWindow(parent);
  *widget = window ? window->widget.data() : nullptr;
  return *widget != nullptr;
}

HWND NewWindow(HWND parent, const std::string& className, const PmClassInfo& info, ULONG style, HWND owner, ULONG id,
               PCSZ text) {
  ULONG slot = TakeSlot();
  if (slot == MaxSlots) return 0;
  Slot& entry = Table().records[slot];
  entry.generation = USHORT(entry.generation + 1);
  entry.used = true;
  entry.window = PmWindow();
  PmWindow& window = entry.window;
  window.hwnd = HandleOf(slot, entry.generation);
  window.className = className;
  window.proc = info.proc;
  window.parent = parent;
  window.owner = owner;
  window.id = id;
  window.style = style;
  window.text = text ? text : "";
  window.applyText = info.applyText;
  return window.hwnd;
}

void FreeWindow(HWND hwnd) {
  ULONG slot = (hwnd & 0xFFFF) - SlotBase;
  Slot& entry = Table().records[slot];
  entry.used = false;
  entry.window = PmWindow();
  Table().freeSlots.push_back(slot);
}

// Announces creation; a window procedure that answers WM_CREATE with TRUE
// refuses to be created.
bool AnnounceCreation(HWND hwnd, PVOID ctlData) {
  return WinSendMsg(hwnd, WM_CREATE, MPFROMP(ctlData), MPVOID) == MRESULT(0) && PmFindWindow(hwnd);
}

// Sends WM_DESTROY to the window and then to its children, as they go.
void AnnounceDestruction(HWND hwnd) {
  WinSendMsg(hwnd, WM_DESTROY, MPVOID, MPVOID);
  PmWindow* window = PmFindWindow(hwnd);
  if (!window) return;
  std::vector<HWND> children = window->children;
  for (HWND child : children) {
    if (PmWindow* record = PmFindWindow(child)) record->destroying = true;
    AnnounceDestruction(child);
  }
}

// Frees the records of a window and its children; their widgets are deleted
// later, so that a widget may destroy its own window from its event handler.
void ReleaseTree(HWND hwnd) {
  PmWindow* window = PmFindWindow(hwnd);
  if (!window) return;
  std::vector<HWND> children = window->children;
  for (HWND child : children) ReleaseTree(child);
  window = PmFindWindow(hwnd);
  PmStopWindowTimers(hwnd);
  PmForgetFrameAccelTable(hwnd);
  if (QWidget* widget = window->widget.data()) {
    PmForgetWidget(widget);
    widget->hide();
    widget->deleteLater();
  }
  Unlink(hwnd, window->parent);
  FreeWindow(hwnd);
}

}  // namespace

// ---- Classes ------------------------------------------------------------------------

BOOL PmRegisterWindowClass(const std::string& name, const PmClassInfo& info) {
  if (name.empty() || !info.proc) return FALSE;
  Classes()[name] = info;
  return TRUE;
}

void PmForgetWindowClasses() { Classes().clear(); }

BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG /*cbWindowData*/) {
  if (!hab || !pszClassName || PmSeamCallFails(PmSeamCall::WinRegisterClass)) return FALSE;
  PmClassInfo info;
  info.proc = pfnWndProc;
  info.style = flStyle;
  return PmRegisterWindowClass(pszClassName, info);
}

// ---- Lookups ---------------------------------------------------------------------------

PmWindow* PmFindWindow(HWND hwnd) {
  ULONG low = hwnd & 0xFFFF;
  if (low < SlotBase) return nullptr;
  ULONG slot = low - SlotBase;
  WindowTable& table = Table();
  if (slot >= table.records.size()) return nullptr;
  Slot& entry = table.records[slot];
  if (!entry.used || entry.generation != USHORT(hwnd >> 16)) return nullptr;
  return &entry.window;
}

std::vector<HWND> PmAllWindows() {
  std::vector<HWND> all;
  for (const Slot& entry : Table().records) {
    if (entry.used) all.push_back(entry.window.hwnd);
  }
  return all;
}

HWND PmTopLevelOf(HWND hwnd) {
  PmWindow* window = PmFindWindow(hwnd);
  while (window && PmFindWindow(window->parent)) window = PmFindWindow(window->parent);
  return window ? window->hwnd : 0;
}

BOOL WinIsWindow(HAB /*hab*/, HWND hwnd) { return PmFindWindow(hwnd) ? TRUE : FALSE; }

QWidget* PmWidgetOfWindow(HWND hwnd) {
  PmWindow* window = PmFindWindow(hwnd);
  return window ? window->widget.data() : nullptr;
}

HWND PmWindowOfWidget(const QWidget* widget) {
  HWND hwnd = PmWindowOfWidgetProperty(widget);
  PmWindow* window = PmFindWindow(hwnd);
  return window && window->widget.data() == widget ? hwnd : 0;
}

// ---- Creation and destruction ------------------------------------------------------------

HWND PmCreateWindowWithWidget(HWND parent, const char* className, ULONG style, HWND owner, ULONG id, QWidget* widget) {
  auto found = Classes().find(className);
  if (found == Classes().end() || !IsParentHandle(parent)) return 0;
  HWND hwnd = NewWindow(parent, className, found->second, style, owner, id, nullptr);
  if (!hwnd) return 0;
  Link(hwnd, parent, HWND_TOP);
  if (widget) {
    PmFindWindow(hwnd)->widget = widget;
    PmBindWidget(widget, hwnd);
  }
  if (!AnnounceCreation(hwnd, nullptr)) {
    WinDestroyWindow(hwnd);
    return 0;
  }
  return hwnd;
}

HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y, LONG cx, LONG cy,
                     HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID pCtlData, PVOID /*pPresParams*/) {
  if (!pszClass || !IsParentHandle(hwndParent)) return 0;
  auto found = Classes().find(pszClass);
  if (found == Classes().end()) return 0;
  const PmClassInfo& info = found->second;
  HWND owner = PmFindWindow(hwndOwner) ? hwndOwner : 0;
  HWND hwnd = NewWindow(hwndParent, pszClass, info, flStyle & ~WS_VISIBLE, owner, id, pszName);
  if (!hwnd) return 0;
  Link(hwnd, hwndParent, hwndInsertBehind);
  QWidget* parentWidget = nullptr;
  if (ParentWidget(hwndParent, &parentWidget)) {
    PmWindow* window = PmFindWindow(hwnd);
    PmCreateInfo create{hwnd, flStyle, window->text};
    QWidget* widget = info.factory ? info.factory(parentWidget, create) : PmMakeWindowWidget(parentWidget, create);
    if (widget) {
      widget->hide();
      window->widget = widget;
      PmBindWidget(widget, hwnd);
      if (window->applyText && !window->text.empty()) window->applyText(widget, window->text);
    }
  }
  cx = std::max<LONG>(cx, 0);
  cy = std::max<LONG>(cy, 0);
  PmSetWindowGeometry(hwnd, x, y, cx, cy);
  if (!AnnounceCreation(hwnd, pCtlData)) {
    WinDestroyWindow(hwnd);
    return 0;
  }
  PmNoteWindowSize(hwnd, cx, cy);
  if (flStyle & WS_VISIBLE) WinShowWindow(hwnd, TRUE);
  return PmFindWindow(hwnd) ? hwnd : 0;
}

BOOL WinDestroyWindow(HWND hwnd) {
  PmWindow* window = PmFindWindow(hwnd);
  if (!window || window->destroying) return FALSE;
  window->destroying = true;
  AnnounceDestruction(hwnd);
  ReleaseTree(hwnd);
  return TRUE;
}

void PmDestroyAllWindows() {
  std::vector<HWND> roots = Table().desktopChildren;
  roots.insert(roots.end(), Table().objectChildren.begin(), Table().objectChildren.end());
  for (HWND hwnd : roots) WinDestroyWindow(hwnd);
}

// ---- Messages ----------------------------------------------------------------------------

namespace {

// How each window procedure now running was reached, innermost last: true
// for a posted message handed out by WinDispatchMsg, false for a sent one.
std::vector<bool>& Deliveries() {
  static std::vector<bool> deliveries;
  return deliveries;
}

MRESULT Deliver(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, bool posted) {
  PmWindow* window = PmFindWindow(hwnd);
  if (!window || !window->proc) return MRESULT(0);
  PFNWP proc = window->proc;
  Deliveries().push_back(posted);
  MRESULT result = proc(hwnd, msg, mp1, mp2);
  Deliveries().pop_back();
  return result;
}

}  // namespace

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) { return Deliver(hwnd, msg, mp1, mp2, false); }

MRESULT PmDispatchPosted(const QMSG& qmsg) {
  const PmDdeReceivedBlock received = PmDdeNoteReceived(qmsg.msg, qmsg.mp2);
  const MRESULT result = Deliver(qmsg.hwnd, qmsg.msg, qmsg.mp1, qmsg.mp2, true);
  PmDdeReleaseReceived(received);
  return result;
}

bool PmSeamDispatchingPosted() { return !Deliveries().empty() && Deliveries().back(); }

QWidget* PmNoWidget(QWidget* /*parentWidget*/, const PmCreateInfo& /*info*/) { return nullptr; }

// ---- The window tree ------------------------------------------------------------------------

HWND WinQueryWindow(HWND hwnd, LONG lCode) {
  PmWindow* window = PmFindWindow(hwnd);
  if (!window) return 0;
  if (lCode == QW_PARENT) return window->parent;
  if (lCode == QW_OWNER) return window->owner;
  if (lCode == QW_TOP || lCode == QW_BOTTOM) {
    if (window->children.empty()) return 0;
    return lCode == QW_TOP ? window->children.front() : window->children.back();
  }
  std::vector<HWND>* siblings = ChildrenOf(window->parent);
  if (!siblings) return 0;
  auto at = std::find(siblings->begin(), siblings->end(), hwnd);
  if (lCode == QW_NEXT) return at + 1 < siblings->end() ? *(at + 1) : 0;
  if (lCode == QW_PREV) return at != siblings->begin() && at != siblings->end() ? *(at - 1) : 0;
  return 0;
}

HWND WinWindowFromID(HWND hwndParent, ULONG id) {
  std::vector<HWND>* children = ChildrenOf(hwndParent);
  if (!children) return 0;
  for (HWND child : *children) {
    PmWindow* window = PmFindWindow(child);
    if (window && window->id == id) return child;
  }
  return 0;
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index) {
  PmWindow* window = PmFindWindow(hwnd);
  return window && index == QWS_ID ? USHORT(window->id) : 0;
}

BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner) {
  PmWindow* window = PmFindWindow(hwnd);
  if (!window || (hwndNewOwner && !PmFindWindow(hwndNewOwner))) return FALSE;
  window->owner = hwndNewOwner;
  return TRUE;
}

BOOL WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL /*fRedraw*/) {
  PmWindow* window = PmFindWindow(hwnd);
  if (!window || !IsParentHandle(hwndNewParent) || hwndNewParent == hwnd) return FALSE;
  for (HWND up = hwndNewParent; PmFindWindow(up); up = PmFindWindow(up)->parent) {
    if (up == hwnd) return FALSE;  // a window cannot become its own descendant
  }
  if (window->parent == hwndNewParent) return TRUE;
  Unlink(hwnd, window->parent);
  window->parent = hwndNewParent;
  Link(hwnd, hwndNewParent, HWND_TOP);
  if (QWidget* widget = window->widget.data()) {
    QWidget* parentWidget = nullptr;
    ParentWidget(hwndNewParent, &parentWidget);
    if (hwndNewParent == HWND_OBJECT || parentWidget) {
      // An object window keeps its widget, detached and hidden. A detached
      // widget is a window to Qt; back under a parent it must be a plain
      // child again, or it would come back as a window of its own.
      if (hwndNewParent == HWND_OBJECT) {
        widget->setParent(nullptr, widget->windowFlags());
      } else {
        widget->setParent(parentWidget, (widget->windowFlags() & ~Qt::WindowType_Mask) | Qt::Widget);
      }
      widget->setVisible((window->style & WS_VISIBLE) && hwndNewParent != HWND_OBJECT);
    }
  }
  return TRUE;
}

void PmRestackWindow(HWND hwnd, HWND insertBehind) {
  PmWindow* window = PmFindWindow(hwnd);
  if (!window || insertBehind == hwnd) return;
  Unlink(hwnd, window->parent);
  Link(hwnd, window->parent, insertBehind);
  QWidget* widget = window->widget.data();
  if (!widget) return;
  if (insertBehind == HWND_TOP) {
    // A top-level window rises with the windows it owns (its dialogs and
    // message boxes), which stay above it.
    if (widget->isWindow()) {
      PmRaiseWithOwnedWindows(widget);
    } else {
      widget->raise();
    }
  } else if (insertBehind == HWND_BOTTOM) {
    widget->lower();
  } else if (QWidget* above = PmWidgetOfWindow(insertBehind)) {
    widget->stackUnder(above);
  }
}

// ---- Texts ----------------------------------------------------------------------------------

BOOL WinSetWindowText(HWND hwnd, PCSZ pszText) {
  PmWindow* window = PmFindWindow(hwnd);
  if (!window) return FALSE;
  window->text = pszText ? pszText : "";
  if (window->applyText && window->widget) window->applyText(window->widget, window->text);
  return TRUE;
}

LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer) {
  PmWindow* window = PmFindWindow(hwnd);
  if (!pchBuffer || cchBufferMax <= 0) return 0;
  pchBuffer[0] = '\0';
  if (!window) return 0;
  size_t count = std::min<size_t>(window->text.size(), size_t(cchBufferMax - 1));
  std::memcpy(pchBuffer, window->text.data(), count);
  pchBuffer[count] = '\0';
  return LONG(count);
}

LONG WinQueryWindowTextLength(HWND hwnd) {
  PmWindow* window = PmFindWindow(hwnd);
  return window ? LONG(window->text.size()) : 0;
}

BOOL WinEnableWindow(HWND hwnd, BOOL fEnable) {
  PmWindow* window = PmFindWindow(hwnd);
  if (!window) return FALSE;
  bool wasEnabled = !(window->style & WS_DISABLED);
  window->style = fEnable ? window->style & ~WS_DISABLED : window->style | WS_DISABLED;
  if (window->widget) window->widget->setEnabled(fEnable);
  if (wasEnabled != bool(fEnable)) WinSendMsg(hwnd, WM_ENABLE, MPFROMSHORT(fEnable ? TRUE : FALSE), MPVOID);
  return TRUE;
}

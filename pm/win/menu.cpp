// SPDX-License-Identifier: GPL-2.0-or-later
// Menus (class WC_MENU): a frame's menu bar is built from a menu template,
// each submenu a QMenu. The bar and every submenu have windows that answer
// the MM_* messages; submenus are object windows owned by the menu above
// them. Before a submenu opens its menu's owner gets WM_INITMENU; a chosen
// item posts WM_COMMAND to it. The owner of the bar is the frame, which
// leaves both to its client.
//
// A pop-up menu (WinLoadMenu, WinPopupMenu) is a QMenu of its own, built
// from a template the same way; its owner is the window that pops it up.
//
// The menu bar wraps its items onto further rows when the frame is too
// narrow for one, as the platform's menu bar does, so that every item (the
// date at the right end too) stays on the bar. Each row is a QMenuBar with
// the items that fit on it; the frame asks the bar for its height at the
// frame's width.
#include <QActionEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStyleOptionMenuItem>
#include <algorithm>
#include <cstring>
#include <map>

#include "pm/resource.h"
#include "win/core.h"
#include "win/internal.h"

namespace {

struct MenuItem {
  USHORT id;
  USHORT style;      // MIS_*
  USHORT attr;       // MIA_*
  std::string text;  // as given, code page 850 with "~"
  QAction* action;
  HWND submenu;  // the submenu's window, 0 for other items
};

// One menu window: the bar, a pop-up menu or a submenu, with its items in
// order.
struct MenuState {
  std::vector<MenuItem> items;
};

std::map<HWND, MenuState>& Menus() {
  static std::map<HWND, MenuState> menus;
  return menus;
}

// An item of the menu, looked for in its submenus too (depth first, in
// item order) when search is set; parents receives the submenu items passed
// on the way down.
MenuItem* FindItem(HWND menu, USHORT id, bool search, std::vector<MenuItem*>* parents = nullptr) {
  auto found = Menus().find(menu);
  if (found == Menus().end()) return nullptr;
  for (MenuItem& item : found->second.items) {
    if (item.id == id) return &item;
  }
  if (!search) return nullptr;
  for (MenuItem& item : found->second.items) {
    if (!item.submenu) continue;
    if (parents) parents->push_back(&item);
    if (MenuItem* inner = FindItem(item.submenu, id, true, parents)) return inner;
    if (parents) parents->pop_back();
  }
  return nullptr;
}

void ApplyAttributes(MenuItem& item) {
  item.action->setEnabled(!(item.attr & MIA_DISABLED));
  // Only a checked item is checkable, so that an unchecked one shows no box.
  const bool checked = item.attr & MIA_CHECKED;
  item.action->setCheckable(checked);
  item.action->setChecked(checked);
}

// Owner chains are short; the bound only keeps a cycle from hanging.
constexpr int MaxMenuDepth = 32;

// The window that hears of a menu: the first owner above it that is not a
// menu; a frame leaves it to its client.
HWND NotifyTarget(HWND menu) {
  HWND owner = WinQueryWindow(menu, QW_OWNER);
  for (int depth = 0; depth < MaxMenuDepth && Menus().count(owner); ++depth) owner = WinQueryWindow(owner, QW_OWNER);
  const HWND client = WinWindowFromID(owner, FID_CLIENT);
  return client ? client : owner;
}

void Choose(HWND menu, USHORT id) {
  // Qt flips a checkable action when chosen; the program decides checks.
  if (MenuItem* item = FindItem(menu, id, false)) ApplyAttributes(*item);
  WinPostMsg(NotifyTarget(menu), WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
}

// WM_INITMENU to the menu's owner each time the QMenu is about to show.
void SendInitMenu(QMenu* qmenu, HWND menu, USHORT id) {
  QObject::connect(qmenu, &QMenu::aboutToShow,
                   [menu, id] { WinSendMsg(NotifyTarget(menu), WM_INITMENU, MPFROMSHORT(id), MPFROMHWND(menu)); });
}

// One row of the menu bar.
class MenuRow : public QMenuBar {
 public:
  explicit MenuRow(QWidget* parent) : QMenuBar(parent) { setNativeMenuBar(false); }

  // The width an item takes on a row, with the space that follows it.
  int ItemWidth(const QAction* action) const {
    QStyleOptionMenuItem option;
    initStyleOption(&option, action);
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, action->text());
    return style()->sizeFromContents(QStyle::CT_MenuBarItem, &option, text, this).width() +
           Metric(QStyle::PM_MenuBarItemSpacing);
  }

  // The width of a row's frame and margins, with the space before its first item.
  int RowMargins() const {
    return 2 * (Metric(QStyle::PM_MenuBarPanelWidth) + Metric(QStyle::PM_MenuBarHMargin)) +
           Metric(QStyle::PM_MenuBarItemSpacing);
  }

 private:
  int Metric(QStyle::PixelMetric metric) const { return style()->pixelMetric(metric, nullptr, this); }
};

// The menu bar: its items are its own actions, shown on as many rows as
// its width needs, each row as full as it can be, in the items' order.
class WrappingMenuBar : public QWidget {
 public:
  explicit WrappingMenuBar(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    rows_.push_back(new MenuRow(this));
  }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return int(RowsFor(width).size()) * RowHeight(); }
  QSize sizeHint() const override { return QSize(rows_.front()->sizeHint().width(), RowHeight()); }

 protected:
  bool event(QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::ActionAdded || type == QEvent::ActionRemoved || type == QEvent::ActionChanged) Arrange();
    return QWidget::event(event);
  }
  void resizeEvent(QResizeEvent* /*event*/) override { Arrange(); }

 private:
  int RowHeight() const { return rows_.front()->sizeHint().height(); }

  // The items of each row at this width; at least one row, and at least
  // one item on a row.
  std::vector<QList<QAction*>> RowsFor(int width) const {
    const MenuRow* measure = rows_.front();
    std::vector<QList<QAction*>> rows(1);
    int used = measure->RowMargins();
    for (QAction* action : actions()) {
      if (!action->isVisible()) continue;
      const int item = measure->ItemWidth(action);
      if (!rows.back().isEmpty() && used + item > width) {
        rows.emplace_back();
        used = measure->RowMargins();
      }
      rows.back().append(action);
      used += item;
    }
    return rows;
  }

  void Arrange() {
    const std::vector<QList<QAction*>> wanted = RowsFor(width());
    while (rows_.size() < wanted.size()) rows_.push_back(new MenuRow(this));
    const int height = RowHeight();
    for (size_t i = 0; i < rows_.size(); ++i) {
      MenuRow* row = rows_[i];
      const QList<QAction*> items = i < wanted.size() ? wanted[i] : QList<QAction*>();
      const QList<QAction*> current = row->actions();
      // std::equal rather than QList's ==, which hands memcmp a null
      // pointer when both lists are empty.
      if (!std::equal(current.begin(), current.end(), items.begin(), items.end())) {
        for (QAction* action : row->actions()) row->removeAction(action);
        row->addActions(items);
      }
      row->setGeometry(0, int(i) * height, width(), height);
      row->setVisible(i < wanted.size());
    }
    // A new text (the date) may need another row: the frame lays itself
    // out again with the new height.
    const int needed = int(wanted.size()) * height;
    if (needed != this->height() && isVisible()) {
      if (const HWND frame = WinQueryWindow(PmWindowOfWidget(this), QW_PARENT)) {
        WinPostMsg(frame, WM_UPDATEFRAME, MPVOID, MPVOID);
      }
    }
  }

  std::vector<MenuRow*> rows_;
};

struct Builder {
  QWidget* top;  // the bar or the pop-up menu: the Qt parent of every submenu
  const PMMENU* menu;
  size_t next = 0;  // the template item to take next

  void Fill(HWND window, QWidget* widget, int level);
  QAction* AddSubmenu(HWND window, QWidget* widget, const PMMENUITEM& entry, HWND* submenu);
};

QAction* AddAction(QWidget* widget, QAction* action) {
  widget->addAction(action);
  return action;
}

QAction* Builder::AddSubmenu(HWND window, QWidget* widget, const PMMENUITEM& entry, HWND* submenu) {
  QMenu* qmenu = new QMenu(top);
  *submenu = PmCreateWindowWithWidget(HWND_OBJECT, WC_MENU, 0, window, entry.id, qmenu);
  Menus()[*submenu] = MenuState{};
  SendInitMenu(qmenu, *submenu, entry.id);
  Fill(*submenu, qmenu, entry.level + 1);
  return AddAction(widget, qmenu->menuAction());
}

// The action of a command or separator item of the menu window.
QAction* MakeAction(HWND window, QWidget* widget, USHORT style, USHORT id) {
  auto* action = new QAction(widget);
  if (style & MIS_SEPARATOR) {
    action->setSeparator(true);
  } else {
    QObject::connect(action, &QAction::triggered, [window, id] { Choose(window, id); });
  }
  return action;
}

void ShowItem(MenuItem& item) {
  item.action->setText(PmMnemonicText(item.text));
  ApplyAttributes(item);
}

// Adds the template's items of this level to a menu, each submenu with the
// items of the next level that follow it. An item deeper than its place
// allows (no submenu above it) is skipped.
void Builder::Fill(HWND window, QWidget* widget, int level) {
  while (next < menu->count && menu->items[next].level >= level) {
    const PMMENUITEM& entry = menu->items[next++];
    if (entry.level > level) continue;
    MenuItem item{entry.id, entry.style, entry.attr, entry.text ? entry.text : "", nullptr, 0};
    if (entry.style & MIS_SUBMENU) {
      item.action = AddSubmenu(window, widget, entry, &item.submenu);
    } else {
      item.action = AddAction(widget, MakeAction(window, widget, entry.style, entry.id));
    }
    ShowItem(item);
    Menus()[window].items.push_back(item);
  }
}

// MM_INSERTITEM: a command or separator item at its position (MIT_END or
// past the end: last). Returns its position, MIT_ERROR for a submenu item
// or a window that is no menu.
SHORT InsertItem(HWND menu, const MENUITEM* entry, const char* text) {
  auto found = Menus().find(menu);
  QWidget* widget = PmWidgetOfWindow(menu);
  if (found == Menus().end() || !widget || !entry || (entry->afStyle & MIS_SUBMENU)) return MIT_ERROR;
  std::vector<MenuItem>& items = found->second.items;
  const size_t at = entry->iPosition < 0 ? items.size() : std::min<size_t>(size_t(entry->iPosition), items.size());
  MenuItem item{entry->id, entry->afStyle, entry->afAttribute, text ? text : "", nullptr, 0};
  item.action = MakeAction(menu, widget, entry->afStyle, entry->id);
  widget->insertAction(at < items.size() ? items[at].action : nullptr, item.action);
  ShowItem(item);
  items.insert(items.begin() + long(at), item);
  return SHORT(at);
}

// The menu window that holds the item: menu itself or, with search, one of
// its submenus; 0 when none does.
HWND HolderOf(HWND menu, USHORT id, bool search) {
  auto found = Menus().find(menu);
  if (found == Menus().end()) return 0;
  for (const MenuItem& item : found->second.items) {
    if (item.id == id) return menu;
  }
  if (!search) return 0;
  for (const MenuItem& item : found->second.items) {
    if (!item.submenu) continue;
    if (const HWND inner = HolderOf(item.submenu, id, true)) return inner;
  }
  return 0;
}

// MM_DELETEITEM: the item goes, with its submenu. Returns the count of items
// left in the menu that held it, MIT_ERROR when there is no such item.
SHORT DeleteItem(HWND menu, USHORT id, bool search) {
  const HWND holder = HolderOf(menu, id, search);
  if (!holder) return MIT_ERROR;
  std::vector<MenuItem>& items = Menus()[holder].items;
  auto item = std::find_if(items.begin(), items.end(), [id](const MenuItem& i) { return i.id == id; });
  const HWND submenu = item->submenu;
  // A submenu's action belongs to its QMenu, which goes with its window.
  if (submenu) {
    if (QWidget* widget = PmWidgetOfWindow(holder)) widget->removeAction(item->action);
  } else {
    delete item->action;
  }
  items.erase(item);
  const SHORT left = SHORT(items.size());
  if (submenu) WinDestroyWindow(submenu);
  return left;
}

BOOL SetItemText(HWND menu, MPARAM mp1, MPARAM mp2) {
  MenuItem* item = FindItem(menu, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
  if (!item) return FALSE;
  const char* text = static_cast<const char*>(PVOIDFROMMP(mp2));
  item->text = text ? text : "";
  item->action->setText(PmMnemonicText(item->text));
  return TRUE;
}

// Copies the item's text, cut to fit, and returns the characters copied.
LONG QueryItemText(HWND menu, MPARAM mp1, MPARAM mp2) {
  MenuItem* item = FindItem(menu, SHORT1FROMMP(mp1), true);
  const SHORT room = SHORT(SHORT2FROMMP(mp1));
  char* buffer = static_cast<char*>(PVOIDFROMMP(mp2));
  if (!item || !buffer || room <= 0) return 0;
  const size_t count = std::min<size_t>(item->text.size(), size_t(room - 1));
  std::memcpy(buffer, item->text.data(), count);
  buffer[count] = '\0';
  return LONG(count);
}

BOOL SetItemAttr(HWND menu, MPARAM mp1, MPARAM mp2) {
  MenuItem* item = FindItem(menu, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
  if (!item) return FALSE;
  const USHORT mask = SHORT1FROMMP(mp2);
  item->attr = USHORT((item->attr & ~mask) | (SHORT2FROMMP(mp2) & mask));
  ApplyAttributes(*item);
  return TRUE;
}

USHORT QueryItemAttr(HWND menu, MPARAM mp1, MPARAM mp2) {
  MenuItem* item = FindItem(menu, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
  return item ? USHORT(item->attr & SHORT1FROMMP(mp2)) : 0;
}

// An item can be chosen when it exists and neither it nor a submenu above
// it is disabled.
BOOL IsItemValid(HWND menu, MPARAM mp1) {
  std::vector<MenuItem*> parents;
  MenuItem* item = FindItem(menu, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), &parents);
  if (!item || (item->attr & MIA_DISABLED)) return FALSE;
  return std::none_of(parents.begin(), parents.end(), [](MenuItem* p) { return p->attr & MIA_DISABLED; });
}

// A menu takes its submenus with it.
void ForgetMenu(HWND menu) {
  auto found = Menus().find(menu);
  if (found == Menus().end()) return;
  std::vector<HWND> submenus;
  for (const MenuItem& item : found->second.items) {
    if (item.submenu) submenus.push_back(item.submenu);
  }
  Menus().erase(found);
  for (HWND submenu : submenus) WinDestroyWindow(submenu);
}

MRESULT MenuWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case MM_SETITEMTEXT: return MRFROMSHORT(SetItemText(hwnd, mp1, mp2));
    case MM_QUERYITEMTEXT: return MRFROMLONG(QueryItemText(hwnd, mp1, mp2));
    case MM_QUERYITEMTEXTLENGTH: {
      MenuItem* item = FindItem(hwnd, SHORT1FROMMP(mp1), true);
      return MRFROMLONG(item ? item->text.size() : 0);
    }
    case MM_SETITEMATTR: return MRFROMSHORT(SetItemAttr(hwnd, mp1, mp2));
    case MM_QUERYITEMATTR: return MRFROMSHORT(QueryItemAttr(hwnd, mp1, mp2));
    case MM_ISITEMVALID: return MRFROMSHORT(IsItemValid(hwnd, mp1));
    case MM_INSERTITEM:
      return MRFROMSHORT(
          InsertItem(hwnd, static_cast<const MENUITEM*>(PVOIDFROMMP(mp1)), static_cast<const char*>(PVOIDFROMMP(mp2))));
    case MM_DELETEITEM: return MRFROMSHORT(DeleteItem(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)));
    case MM_QUERYITEMCOUNT: {
      auto found = Menus().find(hwnd);
      return MRFROMSHORT(found == Menus().end() ? 0 : SHORT(found->second.items.size()));
    }
    case WM_DESTROY: ForgetMenu(hwnd); return MRESULT(0);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

void PmRegisterMenuClass() {
  PmClassInfo info;
  info.proc = MenuWndProc;
  // Menu bars come from templates (PmCreateMenuBar); a WC_MENU window
  // created otherwise (the frame's system menu and min/max buttons) has no
  // widget.
  info.factory = PmNoWidget;
  PmRegisterWindowClass(WC_MENU, info);
}

HWND PmCreateMenuBar(HWND frame, ULONG idMenu) {
  const PMMENU* menu = PmFindMenu(idMenu);
  QWidget* frameWidget = PmWidgetOfWindow(frame);
  if (!menu || !frameWidget) return 0;
  auto* bar = new WrappingMenuBar(frameWidget);
  const HWND window = PmCreateWindowWithWidget(frame, WC_MENU, WS_VISIBLE, frame, FID_MENU, bar);
  if (!window) {
    delete bar;
    return 0;
  }
  Menus()[window] = MenuState{};
  Builder builder{bar, menu};
  builder.Fill(window, bar, 0);
  bar->show();
  return window;
}

HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu) {
  const PMMENU* menu = hmod == 0 ? PmFindMenu(idMenu) : nullptr;
  if (!menu) return 0;
  auto* popup = new QMenu(PmWidgetOfWindow(hwndFrame));
  const HWND window = PmCreateWindowWithWidget(HWND_OBJECT, WC_MENU, 0, hwndFrame, idMenu, popup);
  if (!window) {
    delete popup;
    return 0;
  }
  Menus()[window] = MenuState{};
  Builder builder{popup, menu};
  builder.Fill(window, popup, 0);
  const USHORT id = USHORT(idMenu);
  SendInitMenu(popup, window, id);
  QObject::connect(popup, &QMenu::aboutToHide,
                   [window, id] { WinSendMsg(NotifyTarget(window), WM_MENUEND, MPFROMSHORT(id), MPFROMHWND(window)); });
  return window;
}

BOOL WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG idItem, ULONG fs) {
  auto* popup = qobject_cast<QMenu*>(PmWidgetOfWindow(hwndMenu));
  POINTL at = {x, y};
  if (!popup || !Menus().count(hwndMenu) || !WinMapWindowPoints(hwndParent, HWND_DESKTOP, &at, 1)) return FALSE;
  WinSetOwner(hwndMenu, hwndOwner);
  MenuItem* item = FindItem(hwndMenu, USHORT(idItem), false);
  QAction* onItem = item && (fs & PU_POSITIONONITEM) ? item->action : nullptr;
  popup->popup(QPoint(at.x, PmScreenHeight() - 1 - at.y), onItem);
  if (item && (fs & PU_SELECTITEM)) popup->setActiveAction(item->action);
  return TRUE;
}

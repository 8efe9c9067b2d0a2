// SPDX-License-Identifier: GPL-2.0-or-later
// Menus (class WC_MENU): a frame's menu bar is built from a menu template,
// each submenu a QMenu. The bar and every submenu have windows that answer
// the MM_* messages; submenus are object windows owned by the bar. Before a
// submenu opens the client gets WM_INITMENU; a chosen item posts WM_COMMAND
// to the client.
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

// One menu window: the bar or a submenu, with its items in order.
struct MenuState {
  HWND frame;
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

HWND ClientOf(HWND frame) { return WinWindowFromID(frame, FID_CLIENT); }

void Choose(HWND frame, HWND menu, USHORT id) {
  // Qt flips a checkable action when chosen; the program decides checks.
  if (MenuItem* item = FindItem(menu, id, false)) ApplyAttributes(*item);
  WinPostMsg(ClientOf(frame), WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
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
    if (type == QEvent::ActionAdded || type == QEvent::ActionRemoved) Arrange();
    // An action announces its change while it walks the list of its
    // widgets; arranging then could add it to a row, which grows that list
    // under the walk. The rows are arranged once the announcement is over.
    if (type == QEvent::ActionChanged) ArrangeSoon();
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

  void ArrangeSoon() {
    if (arrangePending_) return;
    arrangePending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          arrangePending_ = false;
          Arrange();
        },
        Qt::QueuedConnection);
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
  bool arrangePending_ = false;
};

struct Builder {
  HWND frame;
  QWidget* bar;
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
  QMenu* qmenu = new QMenu(bar);
  *submenu = PmCreateWindowWithWidget(HWND_OBJECT, WC_MENU, 0, window, entry.id, qmenu);
  Menus()[*submenu] = MenuState{frame, {}};
  const HWND frameHandle = frame;
  const HWND submenuHandle = *submenu;
  const USHORT id = entry.id;
  QObject::connect(qmenu, &QMenu::aboutToShow, [frameHandle, submenuHandle, id] {
    WinSendMsg(ClientOf(frameHandle), WM_INITMENU, MPFROMSHORT(id), MPFROMHWND(submenuHandle));
  });
  Fill(*submenu, qmenu, entry.level + 1);
  return AddAction(widget, qmenu->menuAction());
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
    } else if (entry.style & MIS_SEPARATOR) {
      item.action = new QAction(widget);
      item.action->setSeparator(true);
      AddAction(widget, item.action);
    } else {
      item.action = AddAction(widget, new QAction(widget));
      const HWND frameHandle = frame;
      const USHORT id = entry.id;
      QObject::connect(item.action, &QAction::triggered,
                       [frameHandle, window, id] { Choose(frameHandle, window, id); });
    }
    item.action->setText(PmMnemonicText(item.text));
    ApplyAttributes(item);
    Menus()[window].items.push_back(item);
  }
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
  Menus()[window] = MenuState{frame, {}};
  Builder builder{frame, bar, menu};
  builder.Fill(window, bar, 0);
  bar->show();
  return window;
}

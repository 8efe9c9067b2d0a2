// SPDX-License-Identifier: GPL-2.0-or-later
// List boxes (class WC_LISTBOX): a single-selection list of texts (code
// page 850) behind the LM_* messages. The owner hears WM_CONTROL: LN_SELECT
// whenever the selection changes, by the user or by LM_SELECTITEM (sent
// before LM_SELECTITEM returns); LN_ENTER on Enter and on a double click;
// LN_SETFOCUS and LN_KILLFOCUS. Deleting items changes the selection
// silently. Texts too wide are cut unless LS_HORZSCROLL gives a scroll bar.
//
// Unless LS_NOADJUSTPOS, a list is as high as its frame and a whole number
// of items: the most that fit the height it is given, at least one. It
// keeps its bottom edge, so its top comes down. Items have little room
// around their texts, so that a narrow list (two digits beside its scroll
// bar) still shows its texts whole.
//
// A tab in an item's text starts a second column: what follows it is drawn
// at the right edge of the row (a plan's file name beside its title), and
// the text before it is cut short with "..." to leave it room. Screen
// readers are given the two parts joined by ", ".
//
// Sorted inserts order texts with letter case ignored and, between texts
// that differ only in case, by their bytes, so the order is total and does
// not depend on the order of insertion.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstring>

#include "win/core.h"
#include "win/dialog.h"
#include "win/internal.h"

namespace {

// Indices are 16-bit: a list holds at most this many items.
constexpr int MaxItems = 0x7FFF;

// The room between an item's text and the edges of its row, in pixels.
constexpr int ItemPaddingX = 2;
constexpr int ItemPaddingY = 1;

int ItemHeight(const QFontMetrics& metrics) { return metrics.height() + 2 * ItemPaddingY; }

// Draws the row's background, selection and focus as the style does, and
// the text with only the item padding before it.
class ItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QString text = index.data(Qt::DisplayRole).toString();
    return QSize(option.fontMetrics.horizontalAdvance(text) + 2 * ItemPaddingX, ItemHeight(option.fontMetrics));
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    item.text.clear();
    const QWidget* widget = item.widget;
    widget->style()->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    painter->save();
    painter->setFont(item.font);
    painter->setPen(item.palette.color(
        ColorGroup(item.state), item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    QRect room = item.rect.adjusted(ItemPaddingX, 0, -ItemPaddingX, 0);
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0) {
      const QString column = text.mid(tab + 1);
      painter->drawText(room, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, column);
      room.setRight(room.right() - item.fontMetrics.horizontalAdvance(column) - 4 * ItemPaddingX);
    }
    const QString first = tab >= 0 ? item.fontMetrics.elidedText(text.left(tab), Qt::ElideRight, room.width()) : text;
    painter->drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, first);
    painter->restore();
  }

 private:
  static QPalette::ColorGroup ColorGroup(QStyle::State state) {
    if (!(state & QStyle::State_Enabled)) return QPalette::Disabled;
    return state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
  }
};

// The application's style with a slimmer scroll bar, for the vertical bar of
// lists: a list as narrow as two digits keeps room for them beside it.
class SlimScrollBarStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    const int size = QProxyStyle::pixelMetric(metric, option, widget);
    return metric == PM_ScrollBarExtent ? (size * 3 + 3) / 4 : size;
  }
};

QStyle* SlimScrollBars() {
  static QPointer<SlimScrollBarStyle> style;
  if (!style) {
    style = new SlimScrollBarStyle;
    style->setParent(QCoreApplication::instance());
  }
  return style;
}

unsigned char Folded(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// Compares as sorted inserts do: <0, 0 or >0.
int CompareTexts(const std::string& a, const std::string& b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const int diff = Folded(a[i]) - Folded(b[i]);
    if (diff) return diff;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

bool SameText(const std::string& item, const std::string& wanted, bool caseSensitive) {
  if (item.size() != wanted.size()) return false;
  for (size_t i = 0; i < item.size(); ++i) {
    const unsigned char a = item[i], b = wanted[i];
    if (caseSensitive ? a != b : Folded(a) != Folded(b)) return false;
  }
  return true;
}

bool Matches(const std::string& item, const std::string& wanted, USHORT flags) {
  const bool caseSensitive = flags & LSS_CASESENSITIVE;
  if (flags & LSS_SUBSTRING) {
    for (size_t at = 0; at + wanted.size() <= item.size(); ++at) {
      if (SameText(item.substr(at, wanted.size()), wanted, caseSensitive)) return true;
    }
    return false;
  }
  if (flags & LSS_PREFIX)
    return item.size() >= wanted.size() && SameText(item.substr(0, wanted.size()), wanted, caseSensitive);
  return SameText(item, wanted, caseSensitive);
}

class ListBox : public QListWidget, public PmControlKeys {
 public:
  ListBox(QWidget* parent, ULONG style);

  std::vector<std::string> texts;  // code page 850, one per row

  LONG Insert(SHORT where, const char* text);
  bool Select(SHORT index, bool select);
  void Delete(int row);
  void DeleteAll();
  LONG Search(USHORT flags, SHORT start, const char* text) const;
  LONG Selection() const { return selectedItems().isEmpty() ? LIT_NONE : row(selectedItems().first()); }
  LONG TopIndex() const;
  void SetTopIndex(int index);
  LONG WholeItemsHeight(LONG height) const;
  bool UsesKey(const QKeyEvent* event) const override;

  const ULONG windowStyle;  // LS_* and WS_*

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Notify(USHORT code) { PmNotifyOwner(PmWindowOfWidget(this), code); }
  int SortedRow(const std::string& text, bool ascending) const;
  bool SelectFirstByKey(int key);

  bool quiet_ = false;  // the selection changes by a message, not the user
};

ListBox::ListBox(QWidget* parent, ULONG style) : QListWidget(parent), windowStyle(style) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setItemDelegate(new ItemDelegate(this));
  verticalScrollBar()->setStyle(SlimScrollBars());
  // Texts wider than the list are cut, unless it scrolls sideways.
  setHorizontalScrollBarPolicy(style & LS_HORZSCROLL ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setUniformItemSizes(true);
  connect(this, &QListWidget::itemSelectionChanged, this, [this] {
    if (!quiet_) Notify(LN_SELECT);
  });
}

int ListBox::SortedRow(const std::string& text, bool ascending) const {
  const auto after = [&](const std::string& item) {
    const int order = CompareTexts(item, text);
    return ascending ? order > 0 : order < 0;
  };
  return int(std::find_if(texts.begin(), texts.end(), after) - texts.begin());
}

LONG ListBox::Insert(SHORT where, const char* text) {
  if (!text) return LIT_ERROR;
  if (count() >= MaxItems) return LIT_MEMERROR;
  int at;
  if (where == LIT_END) {
    at = count();
  } else if (where == LIT_SORTASCENDING || where == LIT_SORTDESCENDING) {
    at = SortedRow(text, where == LIT_SORTASCENDING);
  } else if (where >= 0) {
    at = std::min<int>(where, count());
  } else {
    return LIT_ERROR;
  }
  quiet_ = true;
  texts.insert(texts.begin() + at, text);
  insertItem(at, PmQString(text));
  // A screen reader reads the two columns as one text, the column after a comma.
  if (std::strchr(text, '\t') != nullptr) {
    item(at)->setData(Qt::AccessibleTextRole, PmQString(text).replace(QLatin1Char('\t'), QStringLiteral(", ")));
  }
  quiet_ = false;
  return at;
}

bool ListBox::Select(SHORT index, bool select) {
  if (index != LIT_NONE && (index < 0 || index >= count())) return false;
  const LONG before = Selection();
  quiet_ = true;
  if (index == LIT_NONE || !select) {
    if (index == LIT_NONE || before == index) clearSelection();
  } else {
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(index));
  }
  quiet_ = false;
  if (Selection() != before) Notify(LN_SELECT);
  return true;
}

// The selection stays on its item, and goes with it.
void ListBox::Delete(int row) {
  const LONG selected = Selection();
  quiet_ = true;
  texts.erase(texts.begin() + row);
  delete takeItem(row);
  clearSelection();
  if (selected != LIT_NONE && selected != row)
    setCurrentRow(selected > row ? selected - 1 : selected, QItemSelectionModel::ClearAndSelect);
  quiet_ = false;
}

void ListBox::DeleteAll() {
  quiet_ = true;
  texts.clear();
  clear();
  quiet_ = false;
}

// Searches from the item after start (the first item for LIT_FIRST) round to
// the item at start.
LONG ListBox::Search(USHORT flags, SHORT start, const char* text) const {
  if (!text) return LIT_ERROR;
  const int total = count();
  const int first = start < 0 || start >= total ? 0 : start + 1;
  for (int step = 0; step < total; ++step) {
    const int row = (first + step) % total;
    if (Matches(texts[row], text, flags)) return row;
  }
  return LIT_NONE;
}

LONG ListBox::TopIndex() const {
  if (count() == 0) return LIT_NONE;
  QListWidgetItem* top = itemAt(viewport()->rect().topLeft() + QPoint(1, 1));
  return top ? row(top) : 0;
}

void ListBox::SetTopIndex(int index) {
  if (index >= 0 && index < count()) scrollToItem(item(index), QAbstractItemView::PositionAtTop);
}

// The height of the frame and the most whole items that fit the height,
// at least one.
LONG ListBox::WholeItemsHeight(LONG height) const {
  const LONG frame = 2 * frameWidth();
  const LONG item = ItemHeight(fontMetrics());
  return frame + std::max<LONG>(1, (height - frame) / item) * item;
}

// The list moves its selection with the arrow and page keys, picks items by
// their first letters, and answers Enter; the rest goes to the dialog.
bool ListBox::UsesKey(const QKeyEvent* event) const {
  if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return false;
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Return:
    case Qt::Key_Enter: return true;
    default: return !event->text().isEmpty() && event->text()[0].isPrint();
  }
}

// With nothing selected, the first Down, Up, Home, End or Space selects an
// item rather than moving on from the cursor's (so a list of one item can
// be chosen from the keyboard): Home the first, End the last, the others
// the item under the cursor.
bool ListBox::SelectFirstByKey(int key) {
  if (Selection() != LIT_NONE || count() == 0) return false;
  int row;
  switch (key) {
    case Qt::Key_Home: row = 0; break;
    case Qt::Key_End: row = count() - 1; break;
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_Space: row = std::max(currentRow(), 0); break;
    default: return false;
  }
  setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
  scrollToItem(item(row));
  return true;
}

void ListBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Notify(LN_ENTER);
    return;
  }
  if (event->modifiers() == Qt::NoModifier && SelectFirstByKey(event->key())) return;
  QListWidget::keyPressEvent(event);
  // A move past either end stays with the list rather than going on to
  // the dialog, which would take an arrow to the next control.
  if (UsesKey(event)) event->accept();
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  QListWidget::mouseDoubleClickEvent(event);
  if (itemAt(event->position().toPoint())) Notify(LN_ENTER);
}

void ListBox::focusInEvent(QFocusEvent* event) {
  QListWidget::focusInEvent(event);
  Notify(LN_SETFOCUS);
}

void ListBox::focusOutEvent(QFocusEvent* event) {
  QListWidget::focusOutEvent(event);
  Notify(LN_KILLFOCUS);
}

QWidget* MakeListBox(QWidget* parentWidget, const PmCreateInfo& info) {
  auto* list = new ListBox(parentWidget, info.style);
  PmRouteKeys(list);
  return list;
}

// LM_QUERYITEMTEXT: copies the text of an item into the caller's buffer,
// cut to fit with its NUL; returns the characters copied.
LONG CopyItemText(const ListBox* list, SHORT index, USHORT size, char* buffer) {
  if (!buffer || size == 0) return 0;
  buffer[0] = '\0';
  if (index < 0 || index >= list->count()) return 0;
  const std::string& text = list->texts[index];
  const size_t copied = std::min(text.size(), size_t(size - 1));
  std::memcpy(buffer, text.data(), copied);
  buffer[copied] = '\0';
  return LONG(copied);
}

// Sizes the list to whole items, its bottom edge kept; the WM_SIZE of the
// new size comes back here and changes nothing more.
void KeepWholeItems(HWND hwnd, const ListBox* list, LONG height) {
  if (list->windowStyle & LS_NOADJUSTPOS) return;
  const LONG adjusted = list->WholeItemsHeight(height);
  if (adjusted == height) return;
  SWP place = {};
  WinQueryWindowPos(hwnd, &place);
  WinSetWindowPos(hwnd, NULLHANDLE, place.x, place.y, place.cx, adjusted, SWP_SIZE);
}

// Indices and LIT_* answers go back sign-extended, so that both the low 16
// bits and the whole result read as the signed number.
MRESULT Signed(LONG value) { return MRFROMLONG(ULONG(value)); }

MRESULT ListBoxWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto* list = dynamic_cast<ListBox*>(PmWidgetOfWindow(hwnd));
  if (!list) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  const SHORT index = SHORT(SHORT1FROMMP(mp1));
  switch (msg) {
    case LM_INSERTITEM: return Signed(list->Insert(index, static_cast<const char*>(PVOIDFROMMP(mp2))));
    case LM_QUERYITEMCOUNT: return MRFROMSHORT(list->count());
    case LM_QUERYSELECTION: {
      const LONG selected = list->Selection();
      return Signed(index < 0 || selected > index ? selected : LIT_NONE);
    }
    case LM_SELECTITEM: return MRFROMSHORT(list->Select(index, LONGFROMMP(mp2) != 0));
    case LM_QUERYITEMTEXT:
      return MRFROMSHORT(CopyItemText(list, index, SHORT2FROMMP(mp1), static_cast<char*>(PVOIDFROMMP(mp2))));
    case LM_QUERYITEMTEXTLENGTH:
      return Signed(index >= 0 && index < list->count() ? LONG(list->texts[index].size()) : LIT_ERROR);
    case LM_SEARCHSTRING:
      return Signed(
          list->Search(SHORT1FROMMP(mp1), SHORT(SHORT2FROMMP(mp1)), static_cast<const char*>(PVOIDFROMMP(mp2))));
    case LM_DELETEITEM:
      if (index >= 0 && index < list->count()) list->Delete(index);
      return MRFROMSHORT(list->count());
    case LM_DELETEALL: list->DeleteAll(); return MRFROMSHORT(TRUE);
    case LM_SETTOPINDEX: list->SetTopIndex(index); return MRFROMSHORT(TRUE);
    case LM_QUERYTOPINDEX: return Signed(list->TopIndex());
    case WM_SIZE: KeepWholeItems(hwnd, list, SHORT2FROMMP(mp2)); return WinDefWindowProc(hwnd, msg, mp1, mp2);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

void PmRegisterListBoxClass() {
  PmClassInfo info;
  info.proc = ListBoxWndProc;
  info.factory = MakeListBox;
  PmRegisterWindowClass(WC_LISTBOX, info);
}

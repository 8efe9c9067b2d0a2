// SPDX-License-Identifier: GPL-2.0-or-later
// The text of a window whose contents the program paints, for a screen
// reader: the lines the window's last paint drew, in the order it drew
// them (for the readings: each title, text and reference, top to bottom),
// one line each. A line drawn in the colour of the page cannot be seen and
// is left out. A hidden quiz answer is left out because the program draws
// it concealed (PmGpiSetConcealed), whatever its colour and the page's, so
// no palette can read it aloud. The text is what the window shows;
// scrolling shows, and so tells, the rest.
//
// The lines are collected only while accessibility is active. A window
// asked for its text before it has painted since then paints at once.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QColor>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <map>

#include "win/accessible.h"
#include "win/internal.h"

namespace {

bool RecordAlways = false;

struct Capture {
  QColor page = Qt::white;  // the colour the paint filled its page with
  bool filled = false;
  QStringList lines;
};

std::map<HWND, Capture>& Captures() {
  static std::map<HWND, Capture> captures;
  return captures;
}

// The text of the last paint stays with the widget (and goes with it).
const char* const PageTextProperty = "pmPageText";

Capture* CaptureOf(HWND hwnd) {
  if (Captures().empty()) return nullptr;
  auto found = Captures().find(hwnd);
  return found == Captures().end() ? nullptr : &found->second;
}

class Page : public QAccessibleWidget, public QAccessibleTextInterface, public PmOwnAccessible {
 public:
  explicit Page(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Document) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  // The page is named after the window that holds it.
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return widget()->window()->windowTitle();
    if (t == QAccessible::Value) return Text();
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    return state;
  }

  // QAccessibleTextInterface: a read-only text without selection; the
  // cursor stays at its start.
  void selection(int /*index*/, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int /*start*/, int /*end*/) override {}
  void removeSelection(int /*index*/) override {}
  void setSelection(int /*index*/, int /*start*/, int /*end*/) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int /*position*/) override {}
  QString text(int start, int end) const override {
    const QString all = Text();
    start = std::clamp(start, 0, int(all.size()));
    end = end < 0 ? int(all.size()) : std::clamp(end, start, int(all.size()));
    return all.mid(start, end - start);
  }
  int characterCount() const override { return int(Text().size()); }
  QRect characterRect(int /*offset*/) const override { return QRect(); }
  int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
  void scrollToSubstring(int /*start*/, int /*end*/) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return QString();
  }

 private:
  QString Text() const {
    QVariant text = widget()->property(PageTextProperty);
    if (!text.isValid() && widget()->isVisible()) {
      widget()->repaint();
      text = widget()->property(PageTextProperty);
    }
    return text.toString();
  }
};

}  // namespace

QAccessibleInterface* PmAccessiblePage(QWidget* widget) { return new Page(widget); }

void PmSeamRecordPageText(bool always) { RecordAlways = always; }

void PmPageTextBegin(HWND hwnd) {
  if (RecordAlways || QAccessible::isActive()) Captures()[hwnd] = Capture();
}

void PmPageTextFill(HWND hwnd, const QColor& color) {
  Capture* capture = CaptureOf(hwnd);
  if (!capture || capture->filled) return;
  capture->page = color;
  capture->filled = true;
}

// A line's blanks at either end say nothing to a reader; a line of blanks
// alone is no line.
void PmPageTextLine(HWND hwnd, const QString& text, const QColor& color) {
  Capture* capture = CaptureOf(hwnd);
  if (!capture || color == capture->page) return;
  const QString line = text.trimmed();
  if (!line.isEmpty()) capture->lines.append(line);
}

void PmPageTextEnd(HWND hwnd) {
  auto found = Captures().find(hwnd);
  if (found == Captures().end()) return;
  const QString text = found->second.lines.join(QLatin1Char('\n'));
  Captures().erase(found);
  QWidget* widget = PmWidgetOfWindow(hwnd);
  const QVariant kept = widget ? widget->property(PageTextProperty) : QVariant();
  if (!widget || (kept.isValid() && kept.toString() == text)) return;
  widget->setProperty(PageTextProperty, text);
  QAccessibleTextUpdateEvent event(widget, 0, kept.toString(), text);
  QAccessible::updateAccessibility(&event);
}

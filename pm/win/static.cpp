// SPDX-License-Identifier: GPL-2.0-or-later
// Statics (class WC_STATIC) only draw and never take the focus:
//   SS_TEXT      the text, placed by DT_LEFT / DT_CENTER / DT_RIGHT and
//                DT_TOP / DT_VCENTER / DT_BOTTOM, wrapped at word breaks with
//                DT_WORDBREAK; with DT_MNEMONIC a "~" underlines the next
//                letter (the dialog manager moves the focus on from it),
//                without it "~" is shown as it is;
//   SS_BITMAP    a bitmap at its own size, centred: the program's bitmap N
//                for the text "#N", or the bitmap handed over by
//                SM_SETHANDLE. A bitmap larger than the control enlarges
//                the control around its centre, so that a picture whose
//                size is given in pixels is shown whole at that size;
//   SS_FGNDRECT  a rectangle filled with the foreground colour (a rule);
//   SS_GROUPBOX  a frame with the text as its caption.
// Other kinds draw nothing.
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "pm/gpi.h"
#include "win/accessible.h"
#include "win/core.h"
#include "win/dialog.h"
#include "win/internal.h"

namespace {

class StaticWidget : public QWidget, public PmAccessibleWidget {
 public:
  StaticWidget(QWidget* parent, ULONG style) : QWidget(parent), style_(style) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

  void SetText(const std::string& cp850) {
    text_ = style_ & DT_MNEMONIC ? PmMnemonicText(cp850) : PmQString(cp850);
    update();
  }

  // The bitmap shown and the handle that names it; an owned handle was
  // loaded by the control and is deleted with it.
  HBITMAP shown = NULLHANDLE;
  bool owned = false;
  void ShowBitmap(HBITMAP hbm, bool own);
  // The size the bitmap shown takes, in the control's pixels; empty when none.
  QSize BitmapSize() const;

  // A text is static text named by what it reads, a bitmap a picture, a
  // filled rectangle a rule.
  QAccessibleInterface* MakeAccessible() override {
    switch (style_ & 0x000F) {
      case SS_TEXT:
        return PmAccessibleControl(this, QAccessible::StaticText,
                                   [this] { return style_ & DT_MNEMONIC ? PmWithoutMnemonic(text_) : text_; });
      case SS_BITMAP: return PmAccessibleControl(this, QAccessible::Graphic, nullptr);
      default: return PmAccessibleControl(this, QAccessible::Separator, nullptr);
    }
  }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int TextFlags() const;
  void PaintBitmap(QPainter& painter) const;

  ULONG style_;
  QString text_;
  QImage image_;
};

void StaticWidget::ShowBitmap(HBITMAP hbm, bool own) {
  if (owned && shown != hbm) GpiDeleteBitmap(shown);
  shown = hbm;
  owned = own;
  // A copy: the program may delete its bitmap while it is still shown.
  image_ = PmBitmapImage(hbm);
  update();
}

int StaticWidget::TextFlags() const {
  int flags = Qt::AlignTop;
  if (style_ & DT_VCENTER) flags = Qt::AlignVCenter;
  if (style_ & DT_BOTTOM) flags = Qt::AlignBottom;
  if (style_ & DT_CENTER) {
    flags |= Qt::AlignHCenter;
  } else {
    flags |= style_ & DT_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
  }
  if (style_ & DT_WORDBREAK) flags |= Qt::TextWordWrap;
  if (style_ & DT_MNEMONIC) flags |= Qt::TextShowMnemonic;
  return flags;
}

QSize StaticWidget::BitmapSize() const { return image_.isNull() ? QSize() : image_.deviceIndependentSize().toSize(); }

// A bitmap drawn for a finer screen (device pixel ratio 2) keeps its size
// and shows its detail; any other is scaled smoothly to the screen.
void StaticWidget::PaintBitmap(QPainter& painter) const {
  if (image_.isNull()) return;
  const QSize size = BitmapSize();
  const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, image_);
}

void StaticWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  switch (style_ & 0x000F) {
    case SS_TEXT:
      painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
      painter.drawText(rect(), TextFlags(), text_);
      break;
    case SS_BITMAP: PaintBitmap(painter); break;
    case SS_FGNDRECT: painter.fillRect(rect(), palette().color(QPalette::WindowText)); break;
    default: break;
  }
}

// The template names the program's bitmap N as "#N".
HBITMAP TemplateBitmap(const std::string& text) {
  if (text.size() < 2 || text[0] != '#') return NULLHANDLE;
  char* end = nullptr;
  const unsigned long id = std::strtoul(text.c_str() + 1, &end, 10);
  if (*end != '\0' || id == 0 || id > 0xFFFF) return NULLHANDLE;
  return GpiLoadBitmap(NULLHANDLE, NULLHANDLE, ULONG(id), 0, 0);
}

QWidget* MakeStatic(QWidget* parentWidget, const PmCreateInfo& info) {
  if ((info.style & 0x000F) == SS_GROUPBOX) {
    auto* box = new QGroupBox(parentWidget);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    return box;
  }
  auto* widget = new StaticWidget(parentWidget, info.style);
  if ((info.style & 0x000F) == SS_BITMAP) widget->ShowBitmap(TemplateBitmap(info.text), true);
  return widget;
}

void ShowStaticText(QWidget* widget, const std::string& text) {
  if (auto* box = dynamic_cast<QGroupBox*>(widget)) {
    box->setTitle(PmQString(text));
  } else {
    static_cast<StaticWidget*>(widget)->SetText(text);
  }
}

ULONG StaticCode(const PmWindow* window) {
  const bool mnemonic = (window->style & 0x000F) == SS_TEXT && (window->style & DT_MNEMONIC) &&
                        PmMnemonicOf(window->text);
  return PMDLGC_STATIC | (mnemonic ? PMDLGC_MNEMONIC : 0);
}

// Enlarges the control around its centre when its bitmap is larger; the
// WM_SIZE of the new size comes back here and changes nothing more.
void KeepBitmapWhole(HWND hwnd, const StaticWidget* widget) {
  const QSize bitmap = widget->BitmapSize();
  SWP place = {};
  if (bitmap.isEmpty() || !WinQueryWindowPos(hwnd, &place)) return;
  const LONG cx = std::max<LONG>(place.cx, bitmap.width());
  const LONG cy = std::max<LONG>(place.cy, bitmap.height());
  if (cx == place.cx && cy == place.cy) return;
  WinSetWindowPos(hwnd, NULLHANDLE, place.x - (cx - place.cx) / 2, place.y - (cy - place.cy) / 2, cx, cy,
                  SWP_MOVE | SWP_SIZE);
}

MRESULT StaticWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto* widget = dynamic_cast<StaticWidget*>(PmWidgetOfWindow(hwnd));
  switch (msg) {
    case SM_SETHANDLE:
      if (!widget) return MRESULT(0);
      widget->ShowBitmap(HBITMAP(LONGFROMMP(mp1)), false);
      KeepBitmapWhole(hwnd, widget);
      return MRESULT(0);
    case WM_SIZE:
      if (widget) KeepBitmapWhole(hwnd, widget);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case SM_QUERYHANDLE: return MRFROMLONG(widget ? widget->shown : NULLHANDLE);
    case PMDLG_QUERYCODE: return MRFROMLONG(StaticCode(PmFindWindow(hwnd)));
    case WM_DESTROY:
      if (widget && widget->owned) widget->ShowBitmap(NULLHANDLE, false);
      return MRESULT(0);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

void PmRegisterStaticClass() {
  PmClassInfo info;
  info.proc = StaticWndProc;
  info.factory = MakeStatic;
  info.applyText = ShowStaticText;
  PmRegisterWindowClass(WC_STATIC, info);
}

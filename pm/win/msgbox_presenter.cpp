// SPDX-License-Identifier: GPL-2.0-or-later
// Message boxes shown by Qt: a modal QMessageBox with the icon and buttons
// of the style, the caption as its title, centred over its owner. Its loop
// runs on the one thread and keeps handing posted messages to their
// windows, so painting and timers go on behind it.
#include <QMessageBox>
#include <QPushButton>
#include <vector>

#include "pm/msgbox.h"
#include "win/core.h"
#include "win/internal.h"

namespace {

struct ButtonChoice {
  QMessageBox::StandardButton button;
  ULONG result;  // MBID_*
};

struct ButtonSet {
  std::vector<ButtonChoice> buttons;
  ULONG escape;  // the result when the box is closed without a button
};

ButtonSet ButtonsOf(ULONG style) {
  switch (style & 0x000F) {
    case MB_OKCANCEL: return {{{QMessageBox::Ok, MBID_OK}, {QMessageBox::Cancel, MBID_CANCEL}}, MBID_CANCEL};
    case MB_RETRYCANCEL: return {{{QMessageBox::Retry, MBID_RETRY}, {QMessageBox::Cancel, MBID_CANCEL}}, MBID_CANCEL};
    case MB_ABORTRETRYIGNORE:
      return {{{QMessageBox::Abort, MBID_ABORT}, {QMessageBox::Retry, MBID_RETRY}, {QMessageBox::Ignore, MBID_IGNORE}},
              MBID_ABORT};
    case MB_YESNO: return {{{QMessageBox::Yes, MBID_YES}, {QMessageBox::No, MBID_NO}}, MBID_NO};
    case MB_YESNOCANCEL:
      return {{{QMessageBox::Yes, MBID_YES}, {QMessageBox::No, MBID_NO}, {QMessageBox::Cancel, MBID_CANCEL}},
              MBID_CANCEL};
    case MB_CANCEL: return {{{QMessageBox::Cancel, MBID_CANCEL}}, MBID_CANCEL};
    case MB_ENTER: return {{{QMessageBox::Ok, MBID_ENTER}}, MBID_ENTER};
    case MB_ENTERCANCEL: return {{{QMessageBox::Ok, MBID_ENTER}, {QMessageBox::Cancel, MBID_CANCEL}}, MBID_CANCEL};
    default: return {{{QMessageBox::Ok, MBID_OK}}, MBID_OK};
  }
}

QMessageBox::Icon IconOf(ULONG style) {
  switch (style & 0x00F0) {
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_WARNING: return QMessageBox::Warning;
    case MB_INFORMATION: return QMessageBox::Information;
    case MB_ERROR: return QMessageBox::Critical;
    default: return QMessageBox::NoIcon;
  }
}

// The owner's top-level widget, over which Qt centres the box.
QWidget* OwnerWindow(HWND owner) {
  QWidget* widget = PmWidgetOfWindow(owner);
  return widget ? widget->window() : nullptr;
}

}  // namespace

ULONG PmPresentMessageBox(HWND /*parent*/, HWND owner, PCSZ text, PCSZ caption, ULONG /*id*/, ULONG style) {
  const ButtonSet set = ButtonsOf(style);
  QMessageBox box(IconOf(style), PmQString(caption ? caption : ""), PmQString(text ? text : ""), QMessageBox::NoButton,
                  OwnerWindow(owner));
  std::vector<std::pair<QAbstractButton*, ULONG>> results;
  for (const ButtonChoice& choice : set.buttons) {
    QPushButton* button = box.addButton(choice.button);
    if (choice.result == MBID_ENTER) button->setText(QStringLiteral("Enter"));
    results.emplace_back(button, choice.result);
  }
  const size_t defaultIndex = (style & 0x0F00) >> 8;
  if (defaultIndex < results.size()) box.setDefaultButton(static_cast<QPushButton*>(results[defaultIndex].first));
  for (const auto& [button, result] : results) {
    if (result == set.escape) box.setEscapeButton(button);
  }
  box.setWindowModality(Qt::ApplicationModal);
  bool finished = false;
  QObject::connect(&box, &QDialog::finished, [&finished] { finished = true; });
  box.show();
  PmRunModalLoop([&finished] { return finished; });
  for (const auto& [button, result] : results) {
    if (box.clickedButton() == button) return result;
  }
  return set.escape;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// The accessibility factory and the interfaces of the controls that Qt
// would describe wrongly: a radio button that the layer groups itself is a
// check box to Qt, and a plain widget that draws a static text, a picture
// or a dialog is only a "client" to it. Controls Qt describes rightly
// (push buttons, check boxes, lists, entry fields, group boxes) keep Qt's
// own interfaces.
#include "win/accessible.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

// Only widgets of the layer's windows that describe themselves get an
// interface of ours; every other object keeps Qt's.
QAccessibleInterface* Factory(const QString& /*className*/, QObject* object) {
  auto* described = dynamic_cast<PmAccessibleWidget*>(object);
  return described ? described->MakeAccessible() : nullptr;
}

class Control : public QAccessibleWidget, public PmOwnAccessible {
 public:
  Control(QWidget* widget, QAccessible::Role role, std::function<QString()> name)
      : QAccessibleWidget(widget, role), name_(std::move(name)) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && name_) return name_();
    return QAccessibleWidget::text(t);
  }

 private:
  std::function<QString()> name_;
};

class Choice : public QAccessibleWidget, public PmOwnAccessible {
 public:
  Choice(QAbstractButton* button, QAccessible::Role role) : QAccessibleWidget(button, role) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return PmWithoutMnemonic(Button()->text());
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = Button()->isChecked();
    return state;
  }

  QStringList actionNames() const override { return {pressAction()}; }

  void doAction(const QString& name) override {
    if (name == pressAction() && Button()->isEnabled()) Button()->click();
  }

 private:
  QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

}  // namespace

// Qt asks the factory installed last first, and Qt's widgets install
// theirs with every application made: ours goes (again) after it.
void PmInstallAccessibility() {
  QAccessible::removeFactory(Factory);
  QAccessible::installFactory(Factory);
}

void PmClaimAccessible(QWidget* widget) {
  if (!dynamic_cast<PmAccessibleWidget*>(widget)) return;
  QAccessibleInterface* described = QAccessible::queryAccessibleInterface(widget);
  // Qt may also still hold the interface of a destroyed widget that lived
  // at the same address.
  if (described && (!dynamic_cast<PmOwnAccessible*>(described) || described->object() != widget)) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(described));
  }
}

QAccessibleInterface* PmAccessibleControl(QWidget* widget, QAccessible::Role role, std::function<QString()> name) {
  return new Control(widget, role, std::move(name));
}

QAccessibleInterface* PmAccessibleChoice(QAbstractButton* button, QAccessible::Role role) {
  return new Choice(button, role);
}

QString PmWithoutMnemonic(const QString& text) {
  QString plain;
  plain.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    plain += text[i];
  }
  return plain;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// The help window: a text browser under a row of buttons (Contents, Index,
// Back, Forward) and a search field. Links lead from panel to panel; Tab
// reaches the buttons, the field and each link in turn, and Enter follows
// the link or runs the search; the underlined letters with Alt reach each
// button and the field. F1 shows the panel on using help; Escape closes
// the window, and closing it hands the keyboard back.
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include "win/help_viewer.h"
#include "win/internal.h"

namespace {

// The history keeps the pages last seen; older ones fall away.
constexpr size_t MaxHistory = 100;
constexpr int InitialWidth = 520;
constexpr int InitialHeight = 560;

QPushButton* AddButton(QHBoxLayout* row, const QString& text) {
  QPushButton* button = new QPushButton(text);
  button->setAutoDefault(false);
  row->addWidget(button);
  return button;
}

}  // namespace

PmHelpViewer::PmHelpViewer(const QString& title, PmHelpLibrary library)
    : QWidget(nullptr, Qt::Window), library_(std::move(library)) {
  setWindowTitle(title);
  QVBoxLayout* layout = new QVBoxLayout(this);
  QHBoxLayout* row = new QHBoxLayout;
  contents_ = AddButton(row, QStringLiteral("&Contents"));
  index_ = AddButton(row, QStringLiteral("&Index"));
  back_ = AddButton(row, QStringLiteral("&Back"));
  forward_ = AddButton(row, QStringLiteral("&Forward"));
  row->addStretch();
  QLabel* searchLabel = new QLabel(QStringLiteral("&Search:"));
  search_ = new QLineEdit;
  search_->setMaxLength(int(PmHelpMaxQueryLength));
  searchLabel->setBuddy(search_);
  row->addWidget(searchLabel);
  row->addWidget(search_);
  layout->addLayout(row);
  browser_ = new QTextBrowser;
  browser_->setOpenLinks(false);
  layout->addWidget(browser_);
  connect(contents_, &QPushButton::clicked, this, [this] { ShowPage(PmHelpPage{PmHelpPageKind::Contents}); });
  connect(search_, &QLineEdit::returnPressed, this, [this] { Search(); });
  connect(index_, &QPushButton::clicked, this, [this] { ShowPage(PmHelpPage{PmHelpPageKind::Index}); });
  connect(back_, &QPushButton::clicked, this, [this] { Step(-1); });
  connect(forward_, &QPushButton::clicked, this, [this] { Step(1); });
  connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { FollowLink(url); });
  resize(InitialWidth, InitialHeight);
}

void PmHelpViewer::ShowPage(const PmHelpPage& page) {
  if (history_.empty() || page != CurrentPage()) {
    history_.resize(history_.empty() ? 0 : position_ + 1);
    history_.push_back(page);
    if (history_.size() > MaxHistory) history_.erase(history_.begin());
    position_ = history_.size() - 1;
    Render();
  }
  StayUsableBesideModalWindow();
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
  browser_->setFocus();
}

// A modal dialog blocks every window but its own, and help is asked for
// from dialogs too: as a transient of the modal window, the help window
// takes input while the dialog is up. The link is only a window-level one,
// so the help window never goes with the dialog.
void PmHelpViewer::StayUsableBesideModalWindow() {
  QWidget* modal = QApplication::activeModalWidget();
  winId();  // makes the window handle
  windowHandle()->setTransientParent(modal && modal != this ? modal->window()->windowHandle() : nullptr);
}

void PmHelpViewer::FollowLink(const QUrl& url) {
  bool ok = false;
  const uint id = url.path().toUInt(&ok);
  if (url.scheme() == QLatin1String("panel") && ok && id <= 0xFFFF && PmFindHelpPanel(library_, USHORT(id))) {
    ShowPage(PmHelpPage{PmHelpPageKind::Panel, USHORT(id)});
  }
}

void PmHelpViewer::Search() {
  const std::string query = search_->text().toStdString();
  if (!query.empty()) ShowPage(PmHelpPage{PmHelpPageKind::Search, 0, query});
}

void PmHelpViewer::Step(int direction) {
  if ((direction < 0 && position_ == 0) || (direction > 0 && position_ + 1 >= history_.size())) return;
  position_ += direction;
  Render();
}

void PmHelpViewer::Render() {
  const PmHelpPage page = CurrentPage();
  std::string html;
  const PmHelpPanel* panel = page.kind == PmHelpPageKind::Panel ? PmFindHelpPanel(library_, page.panel) : nullptr;
  if (panel) {
    html = PmHelpPanelHtml(library_, *panel);
  } else if (page.kind == PmHelpPageKind::Index) {
    html = PmHelpIndexHtml(library_);
  } else if (page.kind == PmHelpPageKind::Contents) {
    html = PmHelpContentsHtml(library_);
  } else if (page.kind == PmHelpPageKind::Search) {
    html = PmHelpSearchHtml(library_, page.query, PmSearchHelpLibrary(library_, page.query));
  } else {
    const PmHelpLibrary& usingHelp = PmUsingHelpLibrary();
    html = PmHelpPanelHtml(usingHelp, usingHelp.panels.front());
  }
  browser_->setHtml(QString::fromStdString(html));
  back_->setEnabled(position_ > 0);
  forward_->setEnabled(position_ + 1 < history_.size());
}

void PmHelpViewer::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
  } else if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    ShowPage(PmHelpPage{PmHelpPageKind::UsingHelp});
  } else {
    QWidget::keyPressEvent(event);
  }
}

// The keyboard goes back to the dialog that asked for help, if one is still
// up, else to the window the help belongs to.
void PmHelpViewer::closeEvent(QCloseEvent* event) {
  QWidget* back = QApplication::activeModalWidget();
  if (!back && PmWidgetOfWindow(owner_)) back = PmWidgetOfWindow(owner_)->window();
  if (back && back != this) back->activateWindow();
  event->accept();
}

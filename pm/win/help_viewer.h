// SPDX-License-Identifier: GPL-2.0-or-later
// The help window of a help instance: one top-level window that shows a
// panel, the contents, the index, search results or the panel on using
// help, with links, Contents, Index, Back, Forward and a word search. It is not modal. Internal to pm/win (help.cpp
// makes it; tests look at it).
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "pm/os2def.h"
#include "win/help_library.h"

class QLineEdit;
class QPushButton;
class QTextBrowser;
class QUrl;

enum class PmHelpPageKind { UsingHelp, Index, Panel, Contents, Search };

struct PmHelpPage {
  PmHelpPage(PmHelpPageKind kind = PmHelpPageKind::UsingHelp, USHORT panel = 0, std::string query = {})
      : kind(kind), panel(panel), query(std::move(query)) {}
  PmHelpPageKind kind;
  USHORT panel;       // for PmHelpPageKind::Panel
  std::string query;  // for PmHelpPageKind::Search, UTF-8
  bool operator==(const PmHelpPage&) const = default;
};

class PmHelpViewer : public QWidget {
 public:
  PmHelpViewer(const QString& title, PmHelpLibrary library);

  const PmHelpLibrary& Library() const { return library_; }
  // Shows the page, raises the window and makes it active. A page other
  // than the one shown becomes the newest in the history.
  void ShowPage(const PmHelpPage& page);
  // The page shown, or shown last; using help before any page was asked for.
  PmHelpPage CurrentPage() const { return history_.empty() ? PmHelpPage{} : history_[position_]; }
  // The window the help belongs to: activated again when help closes.
  void SetOwnerWindow(HWND hwnd) { owner_ = hwnd; }
  // Follows a link of the shown text ("panel:N").
  void FollowLink(const QUrl& url);

  QTextBrowser* Browser() const { return browser_; }
  QPushButton* BackButton() const { return back_; }
  QPushButton* ForwardButton() const { return forward_; }
  QPushButton* IndexButton() const { return index_; }
  QPushButton* ContentsButton() const { return contents_; }
  QLineEdit* SearchField() const { return search_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void StayUsableBesideModalWindow();
  void Step(int direction);
  void Render();
  void Search();

  PmHelpLibrary library_;
  std::vector<PmHelpPage> history_;  // empty until the first page is shown
  size_t position_ = 0;
  HWND owner_ = 0;
  QTextBrowser* browser_;
  QPushButton* back_;
  QPushButton* forward_;
  QPushButton* index_;
  QPushButton* contents_;
  QLineEdit* search_;
};

// The help window of a help instance, or null.
PmHelpViewer* PmHelpViewerOf(HWND hwndHelpInstance);

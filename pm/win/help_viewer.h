// The help window of a help instance: one top-level window that shows a
// panel, the index or the panel on using help, with links, Back, Forward and
// Index. It is not modal. Internal to pm/win (help.cpp makes it; tests look
// at it).
#pragma once

#include <QWidget>
#include <vector>

#include "pm/os2def.h"
#include "win/help_library.h"

class QPushButton;
class QTextBrowser;
class QUrl;

enum class PmHelpPageKind { UsingHelp, Index, Panel };

struct PmHelpPage {
  PmHelpPageKind kind = PmHelpPageKind::UsingHelp;
  USHORT panel = 0;  // for PmHelpPageKind::Panel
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

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void StayUsableBesideModalWindow();
  void Step(int direction);
  void Render();

  PmHelpLibrary library_;
  std::vector<PmHelpPage> history_;  // empty until the first page is shown
  size_t position_ = 0;
  HWND owner_ = 0;
  QTextBrowser* browser_;
  QPushButton* back_;
  QPushButton* forward_;
  QPushButton* index_;
};

// The help window of a help instance, or null.
PmHelpViewer* PmHelpViewerOf(HWND hwndHelpInstance);

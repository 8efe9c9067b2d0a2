// SPDX-License-Identifier: GPL-2.0-or-later
// The clipboard is the desktop's clipboard (QClipboard), so any other
// program can paste what is put here and we can read what others put there.
// CF_TEXT is code page 850 inside the program and text/plain UTF-8 on the
// desktop; line ends pass as given. On X11 the QApplication owns the
// selection, so the text stays available while the program runs.
//
// The clipboard is opened by one caller at a time and must be open for
// everything but opening. Only CF_TEXT with CFI_POINTER is offered; bitmaps
// and handles are refused.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <cstring>
#include <string>

#include "pm/clipbrd.h"
#include "pm/dos.h"
#include "seams/seam_calls.h"
#include "win/core.h"

namespace {

struct ClipboardState {
  // The application that opened the clipboard; null while it is closed,
  // and again once that application is gone (WinTerminate).
  QPointer<QCoreApplication> openBy;
  // What WinQueryClipbrdData last handed out; valid until the clipboard
  // is closed or queried again.
  std::string queried;
};

ClipboardState& TheClipboard() {
  static ClipboardState state;
  return state;
}

// The desktop clipboard, or null when the window system is not up.
QClipboard* DesktopClipboard() { return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr; }

bool IsOpen() { return !TheClipboard().openBy.isNull(); }

// True when hab may use the clipboard now: the window system is up and the
// clipboard is open.
bool OpenFor(HAB hab) { return hab && IsOpen() && DesktopClipboard(); }

}  // namespace

BOOL WinOpenClipbrd(HAB hab) {
  if (!hab || !DesktopClipboard() || IsOpen() || PmSeamCallFails(PmSeamCall::WinOpenClipbrd)) return FALSE;
  TheClipboard().openBy = QCoreApplication::instance();
  return TRUE;
}

BOOL WinEmptyClipbrd(HAB hab) {
  if (!OpenFor(hab) || PmSeamCallFails(PmSeamCall::WinEmptyClipbrd)) return FALSE;
  DesktopClipboard()->clear();
  return TRUE;
}

// Takes over the giveable memory at ulData: its text goes to the desktop
// and the memory is freed. Memory that DosAllocSharedMem did not hand out
// is refused (and left alone), as is every format but CF_TEXT/CFI_POINTER.
BOOL WinSetClipbrdData(HAB hab, ULONG_PTR ulData, ULONG fmt, ULONG rgfFmtInfo) {
  if (!OpenFor(hab) || fmt != CF_TEXT || !(rgfFmtInfo & CFI_POINTER) || !ulData) return FALSE;
  char* memory = reinterpret_cast<char*>(ulData);
  const std::string text(memory, std::strlen(memory));
  if (DosFreeMem(memory) != NO_ERROR) return FALSE;
  DesktopClipboard()->setText(PmQString(text));
  return TRUE;
}

ULONG_PTR WinQueryClipbrdData(HAB hab, ULONG fmt) {
  if (!OpenFor(hab) || fmt != CF_TEXT) return 0;
  const QMimeData* data = DesktopClipboard()->mimeData();
  if (!data || !data->hasText()) return 0;
  TheClipboard().queried = PmCp850(data->text());
  return reinterpret_cast<ULONG_PTR>(TheClipboard().queried.c_str());
}

BOOL WinCloseClipbrd(HAB hab) {
  if (!hab || !IsOpen()) return FALSE;
  TheClipboard() = ClipboardState();
  return TRUE;
}

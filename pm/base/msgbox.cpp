// SPDX-License-Identifier: GPL-2.0-or-later
// WinMessageBox and where it goes: to a test's interceptor when one is set,
// else to the window system's presenter once it is up, else to standard error.
#include "pm/msgbox.h"

#include <cstdio>
#include <functional>
#include <string>

#include "base/routing.h"
#include "pm/cp850.h"
#include "seams/seam.h"

namespace {

std::function<ULONG(const PmMessageBoxCall&)> Interceptor;
PmMessageBoxPresenter Presenter = nullptr;

// The answer of a box nobody can see: the button that lets the caller go on
// without acting on the question: "no" or "cancel" where the box offers
// them, "abort" rather than an endless retry.
ULONG UnattendedAnswer(ULONG style) {
  switch (style & 0x000F) {
    case MB_OKCANCEL:
    case MB_RETRYCANCEL:
    case MB_YESNOCANCEL:
    case MB_CANCEL:
    case MB_ENTERCANCEL: return MBID_CANCEL;
    case MB_ABORTRETRYIGNORE: return MBID_ABORT;
    case MB_YESNO: return MBID_NO;
    case MB_ENTER: return MBID_ENTER;
    default: return MBID_OK;
  }
}

ULONG WriteToStandardError(PCSZ text, PCSZ caption, ULONG style) {
  const std::string line = PmCp850ToUtf8(caption) + ": " + PmCp850ToUtf8(text) + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
  return UnattendedAnswer(style);
}

}  // namespace

void PmSeamInterceptMessageBoxes(std::function<ULONG(const PmMessageBoxCall&)> handler) {
  Interceptor = std::move(handler);
}

void PmSetMessageBoxPresenter(PmMessageBoxPresenter presenter) { Presenter = presenter; }

ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow, ULONG flStyle) {
  const PCSZ text = pszText ? pszText : "";
  const PCSZ caption = pszCaption ? pszCaption : "";
  if (Interceptor) return Interceptor(PmMessageBoxCall{hwndParent, hwndOwner, text, caption, idWindow, flStyle});
  if (Presenter) return Presenter(hwndParent, hwndOwner, text, caption, idWindow, flStyle);
  return WriteToStandardError(text, caption, flStyle);
}

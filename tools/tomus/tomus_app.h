// SPDX-License-Identifier: GPL-2.0-or-later
// Tomus's window and what it does: show a passage (typed, chosen from the
// results, or sent by Quillday over DDE), step back and forward through
// what was shown, search words, and switch translations. Everything runs on
// the window's thread.
#pragma once

#include <string>

#include "pm/pm.h"

// Control ids of the client window.
enum : ULONG {
  IdBack = 101,
  IdForward,
  IdReference,
  IdShow,
  IdSearchWords,
  IdSearch,
  IdAllWords,
  IdAnyWord,
  IdPhrase,
  IdLimit,
  IdTranslation,
  IdResults,
  IdPassage,
  IdReferenceLabel,
  IdSearchLabel,
  IdLimitLabel,
  IdTranslationLabel,
};

// Posted to the client when a reference from a link waits to be shown.
constexpr ULONG WM_TOMUS_SHOWLINK = WM_USER + 1;

struct StartOptions {
  std::string module;  // --module; empty: the one chosen last time
  bool forwardXiphos = false;
};

// Opens the window and runs it until it is closed; the exit status.
int RunWindow(const StartOptions& options);
// The anchor block of the window's thread (0 before RunWindow starts it).
HAB TomusAnchorBlock();

// Shows a reference typed or chosen in the window (UTF-8); on failure the
// window shows why. record: whether it joins the Back/Forward history.
bool ShowReference(const std::string& reference, bool record);

// A reference sent by a link: checked at once (false and why when it names
// no passage), shown later by ShowLinkedReference, or the reason it cannot
// be shown; of several waiting only the newest is shown.
bool AcceptLinkedReference(HWND client, const std::string& reference, std::string* shownName, std::string* reason);
void ShowLinkedReference();

// Commands of the window.
void RunSearch();
void ChooseResult(int paragraph);
void GoBack();
void GoForward();
void ChooseTranslation();

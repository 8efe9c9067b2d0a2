// SPDX-License-Identifier: GPL-2.0-or-later
// Opening the program's dialogs from their commands and driving them by
// messages while they run, for the dialog tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/dialog_common.h"
#include "pm/prf.h"
#include "pm/win.h"
#include "seams/seam.h"
#include "shell/globals.h"
#include "support/program/program_fixture.h"
#include "support/win/recorder.h"

class DialogCommandTest : public ProgramTest {
 protected:
  void TearDown() override {
    PmSeamOnDialogCreated(nullptr);
    ProgramTest::TearDown();
  }

  // Sends the command to the client window as the menu would; while the
  // dialog it opens runs, drive(dialog) works it. A dialog that drive leaves
  // open is ended afterwards, and leftOpen_ tells so. Returns the id of the
  // dialog that opened (0: none).
  ULONG RunDialog(USHORT command, const std::function<void(HWND)>& drive) {
    ULONG opened = 0;
    leftOpen_ = false;
    firstBox_ = boxes_.calls().size();
    PmSeamOnDialogCreated([&](HWND dialog, ULONG id) {
      opened = id;
      drive(dialog);
      PumpUntilIdle();
      if (WinIsWindowVisible(dialog)) {
        leftOpen_ = true;
        WinDismissDlg(dialog, DID_ERROR);
      }
    });
    Command(command);
    PmSeamOnDialogCreated(nullptr);
    return opened;
  }

  // The message boxes shown since the last dialog was opened.
  std::vector<PmMessageBoxCall> Boxes() const {
    return std::vector<PmMessageBoxCall>(boxes_.calls().begin() + long(firstBox_), boxes_.calls().end());
  }

  // A press of a push button (or a command key) of the dialog, and what follows.
  static void Press(HWND dialog, USHORT id) {
    WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    PumpUntilIdle();
  }

  static bool StillOpen(HWND dialog) { return WinIsWindowVisible(dialog) != 0; }

  static std::string Text(HWND dialog, USHORT id) {
    char text[512] = "";
    WinQueryDlgItemText(dialog, id, sizeof text, text);
    return text;
  }

  // ---- List boxes ----------------------------------------------------------------------
  static std::vector<std::string> Items(HWND dialog, USHORT listId) {
    std::vector<std::string> items;
    const LONG count = SHORT1FROMMR(WinSendDlgItemMsg(dialog, listId, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
    for (SHORT i = 0; i < count; ++i) {
      char text[256] = "";
      WinSendDlgItemMsg(dialog, listId, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof text), MPFROMP(text));
      items.push_back(text);
    }
    return items;
  }

  static SHORT Selection(HWND dialog, USHORT listId) {
    return SHORT(SHORT1FROMMR(WinSendDlgItemMsg(dialog, listId, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID)));
  }

  // The selected item's text, "" when none is selected.
  static std::string SelectedText(HWND dialog, USHORT listId) {
    const SHORT index = Selection(dialog, listId);
    if (index < 0) return "";
    char text[256] = "";
    WinSendDlgItemMsg(dialog, listId, LM_QUERYITEMTEXT, MPFROM2SHORT(index, sizeof text), MPFROMP(text));
    return text;
  }

  // Chooses the item with this text as the user would; the list tells the
  // dialog (LN_SELECT). Fails the test when there is no such item.
  static void Choose(HWND dialog, USHORT listId, const std::string& text) {
    const SHORT index = SHORT(SHORT1FROMMR(WinSendDlgItemMsg(
        dialog, listId, LM_SEARCHSTRING, MPFROM2SHORT(LSS_CASESENSITIVE, LIT_FIRST), MPFROMP(text.c_str()))));
    ASSERT_GE(index, 0) << text << " is not in list " << listId;
    WinSendDlgItemMsg(dialog, listId, LM_SELECTITEM, MPFROMSHORT(index), MPFROMSHORT(TRUE));
    PumpUntilIdle();
  }

  static void Unselect(HWND dialog, USHORT listId) {
    WinSendDlgItemMsg(dialog, listId, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMSHORT(FALSE));
    PumpUntilIdle();
  }

  // Enter or a double click on the list's selected item.
  static void Enter(HWND dialog, USHORT listId) {
    WinSendMsg(dialog, WM_CONTROL, MPFROM2SHORT(listId, LN_ENTER), MPFROMHWND(WinWindowFromID(dialog, listId)));
    PumpUntilIdle();
  }

  // ---- The profile ---------------------------------------------------------------------
  // The stored bytes of a key of QUILLDAY.INI under "Quillday"; "<absent>"
  // when it is not there.
  std::string ProfileValue(const std::string& key) {
    const HINI ini = PrfOpenProfile(hab, "QUILLDAY.INI");
    std::string value(300, '\0');
    ULONG length = ULONG(value.size());
    const bool found = PrfQueryProfileData(ini, "Quillday", key.c_str(), value.data(), &length);
    PrfCloseProfile(ini);
    if (!found) return "<absent>";
    value.resize(length);
    return value;
  }

  // The key names under "Quillday", in the profile's order.
  std::vector<std::string> ProfileKeys() {
    const HINI ini = PrfOpenProfile(hab, "QUILLDAY.INI");
    std::string names(4096, '\0');
    ULONG length = ULONG(names.size());
    std::vector<std::string> keys;
    if (PrfQueryProfileData(ini, "Quillday", nullptr, names.data(), &length)) {
      for (size_t at = 0; at < length && names[at] != '\0'; at = names.find('\0', at) + 1) {
        keys.push_back(names.c_str() + at);
      }
    }
    PrfCloseProfile(ini);
    return keys;
  }

  bool leftOpen_ = false;
  size_t firstBox_ = 0;
};

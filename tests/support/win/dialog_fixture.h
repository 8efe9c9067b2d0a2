// SPDX-License-Identifier: GPL-2.0-or-later
// Dialog templates and a fixture for the tests of dialogs and their
// controls.
//
// The templates are the tests' own, written to use every control class and
// style the program's dialogs use:
//   ControlsDialog  every control kind, with mnemonics, groups, tab stops, a
//                   BS_DEFAULT push button, bitmaps and "BorBtn"/"BorShade";
//   PlainDialog     a title bar without a system menu, a "BorBtn" OK and a
//                   static, no BS_DEFAULT (Enter falls to the OK button);
//   BareDialog      no tab stop and no OK: a read-only entry field and a
//                   push button (the dialog itself keeps the focus); its
//                   place lies left of and below the screen;
//   BrokenDialog    a control of a class nobody registered;
//   UnitsDialog     one static of 40 x 8 dialog units at (4, 2).
// The fixture binds these resources (and the bitmaps 7, 1009, 3009, 5009),
// loads "BPMCC" and frees it again after each test.
#pragma once

#include <QWidget>

#include "support/win/recorder.h"

enum TestDialog : ULONG {
  ControlsDialog = 100,
  PlainDialog = 101,
  BareDialog = 102,
  BrokenDialog = 103,
  UnitsDialog = 104,
};

// Controls of ControlsDialog (and the other templates, where they reuse ids).
enum TestItem : USHORT {
  OkButton = DID_OK,          // WC_BUTTON "~OK", push button, group start
  CancelButton = DID_CANCEL,  // "BorBtn" "Sample", group start
  SaveButton = 9,             // "BorBtn" "~Save", faces 1009/3009/5009
  NameLabel = 10,             // static "~Name", DT_MNEMONIC; the list follows it
  List = 11,                  // list box, tab stop
  ApplyButton = 12,           // push button "~Apply", BS_DEFAULT
  MethodFrame = 20,           // "BorShade" "Method" PmShadeGroupFrame: starts the radio group
  DateRadio = 21,             // auto radio buttons "~Date", "~Incremental", "~Random"
  IncrementalRadio = 22,
  RandomRadio = 23,
  OptionsFrame = 24,  // "BorShade" "Options" PmShadeGroupFrame
  FileCheck = 25,     // auto check boxes "Save to ~File", "~Justify Text"
  JustifyCheck = 26,
  PlainCheck = 27,      // BS_CHECKBOX "~Plain": changes only by BM_SETCHECK
  Field = 30,           // entry field, read-only, centred, margin
  Notes = 31,           // MLE, read-only, word wrap, border, vscroll, ignore tab
  Picture = 32,         // SS_BITMAP "#7"
  Rule = 33,            // SS_FGNDRECT
  HorizontalRule = 34,  // "BorShade" PmShadeHorizontalRule
  VerticalRule = 35,    // "BorShade" PmShadeVerticalRule
  SunkenFrame = 36,     // "BorShade" PmShadeSunkenPanel
  EtchedFrame = 37,     // "BorShade" PmShadeEtchedFrame
  CentredText = 38,     // static, DT_CENTER | DT_VCENTER
  WrappedText = 39,     // static, DT_CENTER | DT_WORDBREAK
  BackButton = 40,      // BareDialog: push button "<", no tab stop
  UnitsText = 41,       // UnitsDialog: 40 x 8 units at (4, 2)
};

// The bitmap a picture static shows and the faces of SaveButton: solid
// colours, 40 x 20 pixels. The up face carries a caption (its PNG text
// "Title").
constexpr ULONG PictureBitmap = 7;
constexpr const char* SaveFaceCaption = "Save to disk";

class DialogTest : public WinTestBase {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads a dialog with the recording dialog procedure, shows it, gives the
  // first tab stop the focus (when there is one) and clears the log. The
  // dialog is not modal: the test drives it directly.
  HWND Open(ULONG idDlg, HWND owner = 0);
  HWND Item(ULONG id) const { return WinWindowFromID(dialog_, id); }
  // Gives the control the focus and clears the log of what that caused.
  void Focus(ULONG id);
  // From now on the dialog procedure answers WM_COMMAND itself, so that a
  // command is recorded but leaves the dialog open.
  void HoldOnCommands();
  QWidget* Widget(ULONG id) const;
  // The widget that has the dialog's keyboard focus.
  QWidget* FocusWidget() const;
  // Types a key into the focused widget and handles what follows.
  void Press(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // The WM_CONTROL notifications and WM_COMMANDs the dialog received.
  std::vector<RecordedMessage> Notifications() const { return RecordedFor(dialog_, {WM_CONTROL, WM_COMMAND}); }

  HWND dialog_ = 0;

 private:
  HMODULE bpmcc_ = 0;
};

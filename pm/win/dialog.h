// SPDX-License-Identifier: GPL-2.0-or-later
// The dialog manager and its controls: what the controls tell the dialog
// (their kind, their mnemonic, the keys they use) and the helpers they share.
// Internal to pm/win.
#pragma once

#include <QPushButton>
#include <string>
#include <vector>

#include "pm/win.h"

class QKeyEvent;

// ---- Registration --------------------------------------------------------------------
// Registers the dialog class and the control classes (WC_BUTTON, WC_STATIC,
// WC_ENTRYFIELD, WC_LISTBOX, WC_MLE); WinInitialize calls it.
void PmRegisterDialogClasses();
void PmRegisterButtonClass();
void PmRegisterStaticClass();
void PmRegisterEntryFieldClass();
void PmRegisterListBoxClass();
void PmRegisterMleClass();

// The window classes the built-in control library "BPMCC" registers
// (bpmcc.cpp) and the program's templates name: a push button with bitmap
// faces, and a frame or rule that only draws (its styles: pm/bpmcc.h).
constexpr const char* PmBpmccButtonClass = "BorBtn";
constexpr const char* PmBpmccShadeClass = "BorShade";

// ---- What a control tells the dialog manager ---------------------------------------
// Sent to a control: its kind as PMDLGC_* flags (0: a window the dialog
// manager knows nothing of).
constexpr ULONG PMDLG_QUERYCODE = 0x0F80;
constexpr ULONG PMDLGC_PUSHBUTTON = 0x0001;
constexpr ULONG PMDLGC_DEFAULT = 0x0002;  // a push button with BS_DEFAULT
constexpr ULONG PMDLGC_CHECKBOX = 0x0004;
constexpr ULONG PMDLGC_RADIOBUTTON = 0x0008;
constexpr ULONG PMDLGC_STATIC = 0x0010;    // draws only and never takes the focus
constexpr ULONG PMDLGC_MNEMONIC = 0x0020;  // its text's "~" marks a mnemonic
constexpr ULONG PMDLGC_BUTTON = PMDLGC_PUSHBUTTON | PMDLGC_CHECKBOX | PMDLGC_RADIOBUTTON;

// A control widget says which keys it handles itself; the others become
// WM_CHAR to its window, which passes them up to the dialog.
class PmControlKeys {
 public:
  virtual ~PmControlKeys() = default;
  virtual bool UsesKey(const QKeyEvent* event) const = 0;
};

// The control with the focus in this window shows it from now on, as on
// the platform, not only after the first Tab as Qt's styles would have it.
void PmShowFocusAlways(QWidget* window);

// Routes the keys of a control widget (or of a dialog's own widget): the
// keys it does not use are posted as WM_CHAR to its window. The widget must
// implement PmControlKeys.
void PmRouteKeys(QWidget* widget);

// ---- Helpers of the controls -----------------------------------------------------------
// The window that hears from a control: its owner, else its parent.
HWND PmNotifyTarget(HWND control);
// Sends WM_CONTROL (mp1 = id and code, mp2 = the control) to the owner.
MRESULT PmNotifyOwner(HWND control, USHORT code);
// Posts WM_COMMAND (mp1 = the id; mp2 = CMDSRC_PUSHBUTTON and whether the
// pointer pressed it) to the owner.
void PmPostButtonCommand(HWND control, bool byPointer);
// The controls of a control's group, in order: from the nearest WS_GROUP
// control at or before it up to the next WS_GROUP control.
std::vector<HWND> PmGroupOf(HWND control);
// Keeps a text the user typed as the window's text (code page 850).
void PmKeepUserText(HWND control, const QString& text);
// The letter a "~" marks in a text (lower case), 0 when there is none.
unsigned char PmMnemonicOf(const std::string& cp850);

// A push button behind the platform's protocol: a click (mouse, Space,
// BM_CLICK) posts WM_COMMAND with its id to the owner. Its mnemonic is the
// dialog manager's business, so Qt's own shortcut is dropped.
class PmPushButton : public QPushButton, public PmControlKeys {
 public:
  explicit PmPushButton(QWidget* parent);
  bool UsesKey(const QKeyEvent* event) const override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool byPointer_ = false;
};
// Shows a button's text, "~" marking its mnemonic (underlined).
void PmShowButtonText(QWidget* button, const std::string& cp850);
// The answer of a push button window to the messages every push button
// knows (BM_CLICK, PMDLG_QUERYCODE); other messages go to WinDefWindowProc.
MRESULT PmPushButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---- Dialog units ---------------------------------------------------------------------
// Pixels of a horizontal or vertical length in dialog units: a quarter of
// the dialog font's average character width, an eighth of a line of its text
// (its height and a pixel above and below).
LONG PmDialogUnitsToPixelsX(LONG units);
LONG PmDialogUnitsToPixelsY(LONG units);

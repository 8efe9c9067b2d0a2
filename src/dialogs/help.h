// SPDX-License-Identifier: GPL-2.0-or-later
// Online help: the help instance made at start-up for MainFrame, and the
// requests of the Help menu and of the dialogs' Help buttons.
#pragma once

#include "pm/os2def.h"

// The help instance's window, 0 until created; kept even when its creation
// reported an error, so that shutdown destroys it.
extern HWND HelpInstance;
// 1 once the instance exists and is associated with MainFrame; while 0,
// every request is ignored and the Help menu's help items are disabled.
extern ULONG HelpAvailable;

// Creates the help instance for the library "QUILLDAY.HLP" and associates
// it with MainFrame; a failure is shown and leaves help off for the run.
void InitHelp();
void ShowHelpIndex();
void ShowUsingHelp();
void ShowHelpPanel(USHORT panelId);
void DestroyHelp();

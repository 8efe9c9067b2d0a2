// SPDX-License-Identifier: GPL-2.0-or-later
// Start-up, message loop and shutdown, in the order the window system and
// the settings need: the queue, the control library, the class and the
// hidden main window, the settings and the first day, then the window is
// placed, shown and laid out, and the one-second timer started. The run
// ends with the settings saved and the day released.
#include "shell/startup.h"

#include "days/date_label.h"
#include "dialogs/help.h"
#include "display/scroll.h"
#include "packages/entry_list.h"
#include "pm/dos.h"
#include "pm/folder_instance.h"
#include "pm/resource.h"
#include "pm/win.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "shell/client_window.h"
#include "shell/commands.h"
#include "shell/custom_controls.h"
#include "shell/globals.h"
#include "shell/rollover.h"
#include "shell/settings.h"

namespace {

constexpr ULONG TimerId = 1;
constexpr ULONG TimerPeriodMs = 1000;

constexpr ULONG MainFrameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINBUTTON |
                                 FCF_MAXBUTTON | FCF_VERTSCROLL | FCF_SHELLPOSITION | FCF_TASKLIST | FCF_NOBYTEALIGN |
                                 FCF_ICON | FCF_ACCELTABLE | FCF_AUTOICON;
static_assert(MainFrameFlags == 0x4000DC7F);

void Beep() { DosBeep(60, 100); }

ULONG ShowStartupError(const char* text) {
  return WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text, "Application Error", 0, MB_OK | MB_ERROR);
}

// A second window on the folder would write the same settings as the
// first, so a start in a folder whose window is open brings that window to
// the front and ends with 0. When the process holding the folder does not
// answer, the start says so and ends with 1. Without a session bus every
// start runs on its own (StartupContinues).
int ClaimFolder() {
  switch (PmClaimFolder(".")) {
    case PmFolderClaim::Raised: return 0;
    case PmFolderClaim::NoAnswer:
      WinMessageBox(HWND_DESKTOP, HWND_DESKTOP,
                    "Quillday is already open in this folder, but its window does not answer.", "Quillday", 0,
                    MB_OK | MB_WARNING);
      return 1;
    case PmFolderClaim::Owned:
    case PmFolderClaim::NoBus: break;
  }
  return StartupContinues;
}

void RecordFrameControls() {
  FrameControls.TitleBar = WinWindowFromID(MainFrame, FID_TITLEBAR);
  FrameControls.SysMenu = WinWindowFromID(MainFrame, FID_SYSMENU);
  FrameControls.MinMax = WinWindowFromID(MainFrame, FID_MINMAX);
  FrameControls.Menu = WinWindowFromID(MainFrame, FID_MENU);
}

bool CreateMainWindow() {
  ULONG flags = MainFrameFlags;
  MainFrame = WinCreateStdWindow(HWND_DESKTOP, FS_NOBYTEALIGN, &flags, ClientClassName, "Quillday", WS_VISIBLE, 0,
                                 MainWindowResourceId, &ClientWindow);
  if (MainFrame == 0) return false;
  RecordFrameControls();
  return true;
}

}  // namespace

void LoadFirstDay() {
  ComputeDateLabel(DateLabel, sizeof DateLabel);
  ShowDateLabel();
  LoadDay();
}

bool OpenWindowSystem() {
  PmUseProgramResources(&QuilldayResources);
  hab = WinInitialize(0);
  if (hab == 0) {
    Beep();
    return false;
  }
  hmq = WinCreateMsgQueue(hab, 0);
  if (hmq == 0) {
    Beep();
    WinTerminate(hab);
    return false;
  }
  return true;
}

int CreateProgramWindow() {
  if (!LoadCustomControls()) {
    return static_cast<int>(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Failed to Load Custom Controls", "Borland BPMCC",
                                          0, MB_OK | MB_WARNING));
  }
  if (!WinRegisterClass(hab, ClientClassName, ClientWindowProc, CS_SIZEREDRAW | CS_CLIPCHILDREN, 0)) {
    ShowStartupError("Initialization Failed");
    return 1;
  }
  if (!CreateMainWindow()) {
    ShowStartupError("Window creation failed");
    return 1;
  }
  return StartupContinues;
}

void ShowMainWindow() {
  WinSetWindowPos(MainFrame, HWND_TOP, Settings.x, Settings.y, Settings.cx, Settings.cy,
                  SWP_SHOW | SWP_MOVE | SWP_SIZE);
  WinSetFocus(HWND_DESKTOP, MainFrame);
  ApplyHideMenu(Settings.HideMenu);
  Relayout(0);
}

namespace {

void StartTimer() {
  if (WinStartTimer(hab, ClientWindow, TimerId, TimerPeriodMs) == 0) {
    WinMessageBox(HWND_DESKTOP, MainFrame, "Unable to obtain a system timer. Daily update is not possible.",
                  "Message:", 0, MB_OK | MB_WARNING);
  }
}

void RunMessageLoop() {
  QMSG message;
  while (WinGetMsg(hab, &message, 0, 0, 0)) WinDispatchMsg(hab, &message);
}

void ShutDown() {
  PmSetFolderWindow(0);
  WinStopTimer(hab, ClientWindow, TimerId);
  DestroyHelp();
  WinDestroyWindow(MainFrame);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
}

}  // namespace

int QuilldayMain() {
  if (!OpenWindowSystem()) return 1;
  if (const int exitCode = ClaimFolder(); exitCode != StartupContinues) {
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return exitCode;
  }
  if (const int exitCode = CreateProgramWindow(); exitCode != StartupContinues) return exitCode;

  LoadSettings();
  LoadFirstDay();
  ShowMainWindow();
  PmSetFolderWindow(MainFrame);
  InitHelp();
  StartTimer();
  RunMessageLoop();
  ShutDown();
  return 0;
}

void SaveSettingsAndReleaseDay() {
  SaveSettings();
  FreeEntryList();
}

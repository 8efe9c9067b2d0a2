// SPDX-License-Identifier: GPL-2.0-or-later
// Commands, menu states and the hiding of the frame controls.
#include "shell/commands.h"

#include "days/day_index.h"
#include "days/days_read.h"
#include "dialogs/dialog_commands.h"
#include "dialogs/help.h"
#include "display/scroll.h"
#include "links/clipboard_copy.h"
#include "links/concordance.h"
#include "links/reference_extraction.h"
#include "packages/entry_list.h"
#include "packages/profile_store.h"
#include "pm/win.h"
#include "resources/ids.h"
#include "shell/autostart.h"
#include "shell/globals.h"
#include "shell/reading_menu.h"
#include "shell/reminder.h"
#include "shell/rollover.h"
#include "shell/startup.h"

namespace {

void InvalidateClient() { WinInvalidateRect(ClientWindow, nullptr, FALSE); }

// Takes the new offset itself, not a step: with DayOffset at -1, Day backward passes -2 and the
// reset passes 0. The offset is marked active even at 0, and it must be set before Relayout so
// that the new layout uses it.
void StepDay(SHORT newOffset) {
  DayOffset = newOffset;
  DayOffsetActive = 1;
  Relayout(1);
  ShowShownDayInTitle();
}

void NewDay() {
  ResetDayOffset();
  Relayout(1);
  ShowShownDayInTitle();
}

// Go to first unread day in Plan progress moves the day offset; the title
// then names the day it went to.
void ShowPlanProgress() {
  OpenPlanProgress();
  ShowShownDayInTitle();
}

// Saves here because it posts WM_QUIT, which ends the message loop without the WM_CLOSE on which
// ClientWindowProc does the same saving.
void ExitProgram() {
  SaveSettingsAndReleaseDay();
  WinPostMsg(ClientWindow, WM_QUIT, MPVOID, MPVOID);
}

// Only repaints; unlike a change of day or of a read mark, this does not measure the day again.
void ToggleShowAnswers() {
  ShowAnswers = ShowAnswers == 0 ? 1 : 0;
  InvalidateClient();
}

// The shown plan days are marked read, or unread again; the title lines
// change, so the day is measured anew. Marks that could not be stored are
// told and not shown.
void ToggleDaysRead() {
  // A result other than 0 is the store's error, shown to the user; the layout is then redone in
  // either case.
  if (const int error = ToggleShownDaysRead()) TellStoreFailure(ClientWindow, error);
  Relayout(0);
}

// Works the states out from the current data each time the menu opens, so code that changes that
// data need not update the items. StartsAtLogin reads the entry file again here, so a change made
// outside the program shows too.
void InitOptionsMenu(HWND menu) {
  const BOOL haveEntries = EntryList != nullptr;
  const ShownDaysRead daysRead = QueryShownDaysRead();
  SetItemEnabled(menu, CmdReferences, TRUE);
  SetItemEnabled(menu, CmdShowAnswers, AnswersPresent != 0);
  SetItemChecked(menu, CmdShowAnswers, ShowAnswers != 0);
  SetItemEnabled(menu, CmdCopyVerses, haveEntries);
  SetItemEnabled(menu, CmdMorningReading, haveEntries);
  // The list is tested first, so EveningReadingMissing is not called with a null list.
  SetItemEnabled(menu, CmdEveningReading, haveEntries && !EveningReadingMissing(EntryList));
  SetItemEnabled(menu, CmdQuizReference, AnswersPresent != 0);
  SetItemEnabled(menu, CmdDailyVerse, haveEntries);
  SetItemEnabled(menu, CmdMarkDayRead, daysRead != NoPlanShown);
  SetItemChecked(menu, CmdMarkDayRead, daysRead == ShownDaysAllRead);
  SetItemChecked(menu, CmdStartAtLogin, StartsAtLogin());
  SetItemChecked(menu, CmdDailyReminder, DailyReminder != 0);
}

void InitSettingsMenu(HWND menu) {
  // The sign of the offset picks the check: -2 checks Day backward, 3 checks Day forward, and 0
  // checks neither and disables the reset.
  SetItemChecked(menu, CmdDayBackward, DayOffset < 0);
  SetItemChecked(menu, CmdDayForward, DayOffset > 0);
  SetItemEnabled(menu, CmdDayReset, DayOffset != 0);
  // Stepping is disabled in the random method only; the start date below is enabled in the date
  // method only.
  SetItemEnabled(menu, CmdDayBackward, Settings.QuoteMethod != QuoteMethodRandom);
  SetItemEnabled(menu, CmdDayForward, Settings.QuoteMethod != QuoteMethodRandom);
  SetItemEnabled(menu, CmdStartDate, Settings.QuoteMethod == QuoteMethodDate);
  SetItemEnabled(menu, CmdPlanProgress, QueryShownDaysRead() != NoPlanShown);
}

void InitHelpMenu(HWND menu) {
  SetItemEnabled(menu, CmdUsingHelp, HelpAvailable != 0);
  SetItemEnabled(menu, CmdHelpIndex, HelpAvailable != 0);
}

// Sets (on) or clears one MIA_* attribute of an item, searching submenus too.
void SetItemAttribute(HWND menu, USHORT itemId, USHORT mask, BOOL on) {
  // The mask names the bit to change and the second half gives its new value: (MIA_CHECKED,
  // MIA_CHECKED) sets the check and (MIA_CHECKED, 0) clears it, leaving the other attributes
  // alone.
  WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(itemId, TRUE), MPFROM2SHORT(mask, on ? mask : 0));
}

}  // namespace

void HandleCommand(MPARAM mp1, MPARAM /*mp2*/) {
  switch (SHORT1FROMMP(mp1)) {
    case CmdNew: NewDay(); break;
    case CmdExit: ExitProgram(); break;
    case CmdDayBackward: StepDay(static_cast<SHORT>(DayOffset - 1)); break;
    case CmdDayForward: StepDay(static_cast<SHORT>(DayOffset + 1)); break;
    case CmdDayReset: StepDay(0); break;
    case CmdShowAnswers: ToggleShowAnswers(); break;
    case CmdMorningReading:
    case CmdEveningReading:
    case CmdQuizReference:
    // The four commands share one call, and the command id passed along tells it which reference
    // is wanted.
    case CmdDailyVerse: SendConcordanceReference(ClientWindow, SHORT1FROMMP(mp1)); break;
    case CmdCopyVerses: CopyDayToClipboard(); break;
    case CmdMarkDayRead: ToggleDaysRead(); break;
    case CmdStartAtLogin: ToggleStartAtLogin(); break;
    case CmdDailyReminder: ToggleDailyReminder(); break;
    case CmdShowFromReminder: ShowWindowFromReminder(); break;
    // Passes the opposite of the current setting, so the same command hides the controls and
    // brings them back.
    case CmdHideMenus: ApplyHideMenu(Settings.HideMenu == 0 ? 1 : 0); break;
    case CmdPackages: OpenPackageSettings(); break;
    case CmdProgram: OpenProgramSettings(); break;
    case CmdGetPackages: OpenGetPackages(); break;
    case CmdStartDate: OpenStartDate(); break;
    case CmdPlanProgress: ShowPlanProgress(); break;
    case CmdReferences: OpenReferences(); break;
    case CmdPackageInfo: OpenPackageInfo(); break;
    case CmdCalendar: OpenCalendar(); break;
    case CmdProductInfo: OpenProductInfo(); break;
    case CmdUsingHelp: ShowUsingHelp(); break;
    case CmdHelpIndex: ShowHelpIndex(); break;
    // Ids not listed above may belong to the reading menu. The result is ignored, so an id unknown
    // there as well does nothing.
    default: HandleReadingCommand(SHORT1FROMMP(mp1)); break;
  }
}

void HandleInitMenu(USHORT submenuId, HWND submenu) {
  switch (submenuId) {
    case MenuOptions: InitOptionsMenu(submenu); break;
    case MenuSettings: InitSettingsMenu(submenu); break;
    case MenuHelp: InitHelpMenu(submenu); break;
    case MenuGoTo: InitGoToMenu(submenu); break;
    default: break;
  }
}

// The attribute means disabled, so the flag is inverted: enabling an item clears MIA_DISABLED.
void SetItemEnabled(HWND menu, USHORT itemId, BOOL enabled) { SetItemAttribute(menu, itemId, MIA_DISABLED, !enabled); }

void SetItemChecked(HWND menu, USHORT itemId, BOOL checked) { SetItemAttribute(menu, itemId, MIA_CHECKED, checked); }

// The controls are moved under the object window rather than destroyed, so the handles in
// FrameControls stay good for moving them back under the frame.
void ApplyHideMenu(USHORT hide) {
  const HWND newParent = hide != 0 ? HWND_OBJECT : MainFrame;
  WinSetParent(FrameControls.TitleBar, newParent, TRUE);
  WinSetParent(FrameControls.SysMenu, newParent, TRUE);
  WinSetParent(FrameControls.MinMax, newParent, TRUE);
  WinSetParent(FrameControls.Menu, newParent, TRUE);
  // Sent after all four have moved, so the frame arranges itself with its new set of controls.
  WinSendMsg(MainFrame, WM_UPDATEFRAME, MPFROMLONG(FCF_TITLEBAR | FCF_SYSMENU), MPVOID);
  Settings.HideMenu = hide;
}

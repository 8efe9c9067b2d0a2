// SPDX-License-Identifier: GPL-2.0-or-later
#include "dialogs/dialog_commands.h"

#include "dialogs/calendar.h"
#include "dialogs/dialog_common.h"
#include "dialogs/get_packages.h"
#include "dialogs/package_info.h"
#include "dialogs/package_settings.h"
#include "dialogs/plan_progress.h"
#include "dialogs/product_info.h"
#include "dialogs/program_settings.h"
#include "dialogs/references.h"
#include "dialogs/start_date.h"
#include "display/main_window.h"
#include "display/scroll.h"
#include "packages/settings_record.h"
#include "pm/win.h"
#include "resources/ids.h"

namespace {

// WinDlgBox returns only once the dialog has been dismissed, so callers can read the globals it
// left behind straight after this call.
void RunDialog(PFNWP dialogProc, ULONG dialogId) {
  WinDlgBox(HWND_DESKTOP, ClientWindow, dialogProc, 0, dialogId, nullptr);
}

// New is posted, so that it runs once the dialog's command has ended.
void PostNew() { WinPostMsg(ClientWindow, WM_COMMAND, MPFROMSHORT(CmdNew), MPVOID); }

}  // namespace

void OpenPackageSettings() {
  RunDialog(PackageSettingsDialog, DlgPackageSettings);
  if (ReloadRequested == 0) return;
  if (Settings.QuoteMethod == QuoteMethodDate) {
    PostNew();
  } else {
    Relayout(0);
  }
}

void OpenProgramSettings() {
  // Copied before the dialog runs, because the comparisons below need the old values and Settings
  // is shared with the dialog.
  const LONG quoteMethod = Settings.QuoteMethod;
  const USHORT justifyText = Settings.JustifyText;
  const USHORT blankLines = Settings.BlankLines;
  RunDialog(ProgramSettingsDialog, DlgProgramSettings);
  // At most one reaction runs, tested in this order: if QuoteMethod and BlankLines both changed,
  // only New is posted.
  if (Settings.QuoteMethod != quoteMethod) {
    PostNew();
  } else if (Settings.BlankLines != blankLines) {
    Relayout(0);
  } else if (Settings.JustifyText != justifyText) {
    WinInvalidateRect(ClientWindow, nullptr, FALSE);
  }
}

void OpenGetPackages() {
  RunDialog(GetPackagesDialog, DlgGetPackages);
  // The flag is tested rather than the dialog's result, because a package finished while the
  // dialog was being destroyed sets ReloadRequested without passing through DID_OK.
  if (ReloadRequested != 0) PostNew();
}

void OpenStartDate() {
  RunDialog(StartDateDialog, DlgStartDate);
  if (ReloadRequested != 0) PostNew();
}

// A day chosen in the dialog is loaded once it has ended.
void OpenPlanProgress() {
  // Comes before RunDialog because the dialog's controls are created as it opens, and their window
  // classes must be registered by then.
  RegisterPlanGrid();
  RunDialog(PlanProgressDialog, DlgPlanProgress);
  if (PlanDayChosen != 0) Relayout(1);
}

void OpenReferences() { RunDialog(ReferencesDialog, DlgReferences); }

void OpenPackageInfo() { RunDialog(PackageInfoDialog, DlgPackageInfo); }

// The calendar changes nothing outside itself, so no reaction follows.
void OpenCalendar() { RunDialog(CalendarDialog, DlgCalendar); }

void OpenProductInfo() { RunDialog(ProductInfoDialog, DlgProductInfo); }

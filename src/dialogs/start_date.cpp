// SPDX-License-Identifier: GPL-2.0-or-later
// The Start Date dialog. The month and the day step round through 1..12
// and 1..31 on their arrow buttons; OK refuses a day the month does not
// have, and stores PlanOffset only when the date shown was changed.
#include "dialogs/start_date.h"

#include <cstdio>

#include "dialogs/dialog_common.h"
#include "packages/profile_store.h"
#include "packages/settings_record.h"
#include "pm/win.h"

namespace {

constexpr UCHAR LastMonth = 12;
constexpr UCHAR LastDay = 31;

UCHAR WorkingMonth = 1;
UCHAR WorkingDay = 1;
// The offset of the date shown when the dialog opened.
SHORT OpeningOffset = 0;

void ShowNumber(HWND dialog, USHORT fieldId, UCHAR number) {
  char text[8];
  std::snprintf(text, sizeof text, "%2i", number);
  WinSetDlgItemText(dialog, fieldId, text);
}

MRESULT InitDialog(HWND dialog) {
  PlanOffsetToDate(Settings.PlanOffset, &WorkingMonth, &WorkingDay);
  OpeningOffset = DateToPlanOffset(WorkingMonth, WorkingDay);
  ReloadRequested = 0;
  ShowNumber(dialog, StartMonthField, WorkingMonth);
  ShowNumber(dialog, StartDayField, WorkingDay);
  return 0;
}

// Steps value by one through 1..last, round.
UCHAR Step(UCHAR value, UCHAR last, bool forward) {
  if (forward) return value == last ? 1 : value + 1;
  return value == 1 ? last : value - 1;
}

void StepMonth(HWND dialog, bool forward) {
  WorkingMonth = Step(WorkingMonth, LastMonth, forward);
  ShowNumber(dialog, StartMonthField, WorkingMonth);
}

void StepDay(HWND dialog, bool forward) {
  WorkingDay = Step(WorkingDay, LastDay, forward);
  ShowNumber(dialog, StartDayField, WorkingDay);
}

// 0, or why the start day could not be stored.
int StorePlanOffset() {
  PROFILESTORE store = OpenProfileStore();
  StoreProfileData(&store, "PlanOffset", &Settings.PlanOffset, sizeof Settings.PlanOffset);
  return CloseProfileStore(&store);
}

void Finish(HWND dialog) {
  if (WorkingDay > MonthDays[WorkingMonth]) {
    ShowOops(dialog, "That is an invalid date. Please try again.", "Oops... ");
    return;
  }
  const SHORT offset = DateToPlanOffset(WorkingMonth, WorkingDay);
  if (offset != OpeningOffset) {
    // The plans go by the new start day only once it is stored.
    const SHORT previous = Settings.PlanOffset;
    Settings.PlanOffset = offset;
    if (const int error = StorePlanOffset()) {
      Settings.PlanOffset = previous;
      TellStoreFailure(dialog, error);
    } else {
      ReloadRequested = 1;
    }
  }
  WinDismissDlg(dialog, DID_OK);
}

MRESULT Command(HWND dialog, USHORT id) {
  switch (id) {
    case StartMonthBack: StepMonth(dialog, false); break;
    case StartMonthForward: StepMonth(dialog, true); break;
    case StartDayBack: StepDay(dialog, false); break;
    case StartDayForward: StepDay(dialog, true); break;
    case DID_OK: Finish(dialog); break;
    case DID_CANCEL: WinDismissDlg(dialog, DID_OK); break;
    default: break;
  }
  return 0;
}

}  // namespace

MRESULT StartDateDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: return InitDialog(dialog);
    case WM_COMMAND: return Command(dialog, SHORT1FROMMP(mp1));
    default: return WinDefDlgProc(dialog, msg, mp1, mp2);
  }
}

void PlanOffsetToDate(SHORT offset, UCHAR* month, UCHAR* day) {
  *month = 1;
  *day = 1;
  SHORT count = offset + 1;
  while (count > 0 && *month <= LastMonth) {
    if (MonthDays[*month] < count) {
      count -= MonthDays[*month];
      ++*month;
    } else {
      *day = static_cast<UCHAR>(count);
      count = 0;
    }
  }
  if (*month > LastMonth) *month = 1;  // past December 31: the plan starts over on January 1
}

SHORT DateToPlanOffset(UCHAR month, UCHAR day) {
  SHORT offset = 0;
  for (UCHAR before = 1; before < month && before <= LastMonth; ++before) offset += MonthDays[before];
  return static_cast<SHORT>(offset + day - 1);
}

// SPDX-License-Identifier: GPL-2.0-or-later
// The Calendar dialog. It only displays: it opens on the month of
// CurrentDate and changes nothing outside itself. Every key that reaches it
// is consumed, so Enter and Escape do not end it; the title bar's Close does.
#include "dialogs/calendar.h"

#include <cstdio>

#include "days/day_index.h"
#include "dialogs/dialog_common.h"
#include "pm/win.h"

int ShownMonth = 1;
int ShownYear = 1994;

namespace {

// WeekdayOf works in 16 bits, so the shown year stays where it can: the
// year before the earliest one must fit too.
constexpr int EarliestYear = -32767;
constexpr int LatestYear = 32767;

const char* const MonthNames[13] = {"",     "January", "February",  "March",   "April",    "May",     "June",
                                    "July", "August",  "September", "October", "November", "December"};

// Set when an arrow key has stepped the month, cleared when a key is
// released: one press steps once however long the key is held.
bool ArrowLatch = false;

int KeptInRange(int year) { return year < EarliestYear ? EarliestYear : year > LatestYear ? LatestYear : year; }

// Every February of a year divisible by 4 has 29 days, century years too.
int LengthOfShownMonth() {
  const bool leapFebruary = ShownMonth == 2 && ShownYear % 4 == 0;
  return MonthDays[ShownMonth] + (leapFebruary ? 1 : 0);
}

MRESULT InitDialog(HWND dialog) {
  ShownYear = KeptInRange(CurrentDate.tm_year + 1900);
  ShownMonth = CurrentDate.tm_mon >= 0 && CurrentDate.tm_mon < 12 ? CurrentDate.tm_mon + 1 : 1;
  FillCalendar(dialog);
  ArrowLatch = false;
  return 0;
}

// Stepping past the years WeekdayOf can reckon with leaves the month shown.
void StepMonth(HWND dialog, bool forward) {
  if (forward) {
    if (ShownMonth == 12 && ShownYear == LatestYear) return;
    ShownMonth = ShownMonth == 12 ? 1 : ShownMonth + 1;
    if (ShownMonth == 1) ++ShownYear;
  } else {
    if (ShownMonth == 1 && ShownYear == EarliestYear) return;
    ShownMonth = ShownMonth == 1 ? 12 : ShownMonth - 1;
    if (ShownMonth == 12) --ShownYear;
  }
  FillCalendar(dialog);
}

MRESULT Command(HWND dialog, USHORT id) {
  switch (id) {
    case CalPreviousMonth: StepMonth(dialog, false); break;
    case CalNextMonth: StepMonth(dialog, true); break;
    // The title bar's Close arrives as DID_CANCEL: the one way out.
    case DID_CANCEL: WinDismissDlg(dialog, DID_CANCEL); break;
    default: break;
  }
  return 0;
}

void PostStep(HWND dialog, USHORT command) {
  if (!ArrowLatch) WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(command), MPVOID);
  ArrowLatch = true;
}

MRESULT Key(HWND dialog, USHORT flags, USHORT virtualKey) {
  if (flags & KC_KEYUP) {
    ArrowLatch = false;
  } else if ((flags & KC_VIRTUALKEY) && virtualKey == VK_LEFT) {
    PostStep(dialog, CalPreviousMonth);
  } else if ((flags & KC_VIRTUALKEY) && virtualKey == VK_RIGHT) {
    PostStep(dialog, CalNextMonth);
  }
  return 0;
}

}  // namespace

MRESULT CalendarDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: return InitDialog(dialog);
    case WM_COMMAND: return Command(dialog, SHORT1FROMMP(mp1));
    case WM_CHAR: return Key(dialog, SHORT1FROMMP(mp1), SHORT2FROMMP(mp2));
    default: return WinDefDlgProc(dialog, msg, mp1, mp2);
  }
}

void FillCalendar(HWND dialog) {
  const int firstColumn = WeekdayOf(1, static_cast<SHORT>(ShownMonth), static_cast<SHORT>(ShownYear));
  const int length = LengthOfShownMonth();
  char text[32];
  std::snprintf(text, sizeof text, "%s %d", MonthNames[ShownMonth], ShownYear);
  WinSetDlgItemText(dialog, CalTitle, text);
  for (int cell = CalFirstCell; cell <= CalLastCell; ++cell) {
    const int day = cell - (CalFirstCell - 1) - firstColumn;
    if (day >= 1 && day <= length) {
      std::snprintf(text, sizeof text, "%d", day);
    } else {
      text[0] = '\0';
    }
    WinSetDlgItemText(dialog, static_cast<USHORT>(cell), text);
  }
}

SHORT WeekdayOf(SHORT day, SHORT month, SHORT year) {
  SHORT m = month;
  SHORT y = year;
  if (m < 3) {
    m = static_cast<SHORT>(m + 10);
    y = static_cast<SHORT>(y - 1);
  } else {
    m = static_cast<SHORT>(m - 2);
  }
  const SHORT h = static_cast<SHORT>(y / 100);
  const SHORT r = static_cast<SHORT>(y % 100);
  const SHORT f = static_cast<SHORT>((26 * m - 2) / 10 + day + r + r / 4 + h / 4 - 2 * h);
  const SHORT weekday = static_cast<SHORT>(f % 7);
  return weekday < 0 ? static_cast<SHORT>(weekday + 7) : weekday;
}

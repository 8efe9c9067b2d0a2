// SPDX-License-Identifier: GPL-2.0-or-later
// The Plan Progress dialog. The plans are taken from the EntryList when the
// dialog opens (their titles, file names and shown plan days are copied,
// since a change of date may load the day anew while the dialog is open);
// the marks of the selected plan are read from QUILLDAY.INI on its
// selection. The list names each plan by its title, its file name in a
// column at the right.
#include "dialogs/plan_progress.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "days/day_index.h"
#include "dialogs/dialog_common.h"
#include "display/paint_day.h"
#include "packages/entry_list.h"
#include "packages/settings_record.h"
#include "pm/gpi.h"
#include "pm/prf.h"
#include "pm/win.h"

USHORT PlanDayChosen = 0;

namespace {

// At most this many plans are listed; more would not fit a sensible dialog.
constexpr size_t MaxPlans = 32;
// The grid: a column per week of seven days, like a wall calendar's year.
constexpr SHORT GridRows = 7;
constexpr SHORT GridColumns = (PlanDayCount + GridRows - 1) / GridRows;
// The legend under the grid, in DefaultFace: for the eye, and the grid's
// text for a screen reader, which reads what a window draws.
constexpr char GridLegend[] = "Columns are weeks. Green: read, grey: unread, ringed: the shown day.";
constexpr SHORT LegendSize = 12;

struct ListedPlan {
  char Title[TitleSize];
  char FileName[WholeFileNameSize];
  SHORT PlanDay;
};

ListedPlan Plans[MaxPlans];
size_t PlanCount = 0;
// The selected plan's marks and shown day, which the grid paints.
DAYSREAD GridMarks = {};
SHORT GridShownDay = -1;
// The first unread day of the selected plan, -1 when none.
SHORT SelectedFirstUnread = -1;

void CollectPlans() {
  PlanCount = 0;
  for (const PackageEntry* entry = EntryList; entry && PlanCount < MaxPlans; entry = entry->Next) {
    if (entry->PlanDay < 0) continue;
    CopyField(Plans[PlanCount].Title, TitleSize, entry->Title);
    CopyField(Plans[PlanCount].FileName, WholeFileNameSize, entry->WholeFileName);
    Plans[PlanCount].PlanDay = entry->PlanDay;
    ++PlanCount;
  }
}

void ShowFigures(HWND dialog, const PLANPROGRESS& progress) {
  char line[64];
  std::snprintf(line, sizeof line, "Days read: %d of %d", progress.DaysRead, PlanDayCount);
  WinSetDlgItemText(dialog, PlanDaysReadLine, line);
  std::snprintf(line, sizeof line, "Current run: %d %s", progress.CurrentRun,
                progress.CurrentRun == 1 ? "day" : "days");
  WinSetDlgItemText(dialog, PlanRunLine, line);
  std::snprintf(line, sizeof line, "Unread before the shown day: %d", progress.UnreadBefore);
  WinSetDlgItemText(dialog, PlanUnreadLine, line);
}

void ShowPlan(HWND dialog, SHORT index) {
  if (index < 0 || size_t(index) >= PlanCount) return;
  const HINI profile = PrfOpenProfile(hab, ProfileFileName);
  LoadDaysRead(profile, Plans[index].FileName, &GridMarks);
  if (profile != NULLHANDLE) PrfCloseProfile(profile);
  GridShownDay = Plans[index].PlanDay;
  const PLANPROGRESS progress = ComputePlanProgress(GridMarks, GridShownDay);
  SelectedFirstUnread = progress.FirstUnread;
  ShowFigures(dialog, progress);
  WinSetDlgItemText(dialog, PlanReadDaysText, DescribeReadDays(GridMarks, GridShownDay).c_str());
  WinEnableWindow(WinWindowFromID(dialog, PlanFirstUnreadButton), SelectedFirstUnread >= 0);
  WinInvalidateRect(WinWindowFromID(dialog, PlanGrid), nullptr, FALSE);
}

MRESULT InitDialog(HWND dialog) {
  PlanDayChosen = 0;
  GridMarks = DAYSREAD{};
  GridShownDay = -1;
  SelectedFirstUnread = -1;
  CollectPlans();
  for (size_t i = 0; i < PlanCount; ++i) {
    const std::string item = Plans[i].Title[0] == '\0' ? std::string(Plans[i].FileName)
                                                       : std::string(Plans[i].Title) + "\t" + Plans[i].FileName;
    WinSendDlgItemMsg(dialog, PlanList, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(item.c_str()));
  }
  if (PlanCount > 0) {
    SelectItem(dialog, PlanList, 0);
  } else {
    WinSetDlgItemText(dialog, PlanReadDaysText, "No reading plan is shown. Plans are shown under the Date method.");
    WinEnableWindow(WinWindowFromID(dialog, PlanFirstUnreadButton), FALSE);
  }
  return 0;
}

// Shows the selected plan's first unread day through the day offset; the
// day is loaded after the dialog has ended.
void GoToFirstUnread(HWND dialog) {
  if (SelectedFirstUnread < 0) return;
  const SHORT index = SelectedIndex(dialog, PlanList);
  if (index < 0 || size_t(index) >= PlanCount) return;
  DayOffset = DayOffsetShowingPlanDay(DayOffset, Settings.PlanOffset, SelectedFirstUnread);
  DayOffsetActive = 1;
  PlanDayChosen = 1;
  WinDismissDlg(dialog, DID_OK);
}

MRESULT Command(HWND dialog, MPARAM mp1, MPARAM mp2) {
  if (SHORT1FROMMP(mp1) == PlanFirstUnreadButton) {
    GoToFirstUnread(dialog);
    return 0;
  }
  return WinDefDlgProc(dialog, WM_COMMAND, mp1, mp2);
}

// ---- The grid of days ------------------------------------------------------------------

LONG CellColor(SHORT day) {
  if (IsDayRead(GridMarks, day)) return CLR_DARKGREEN;
  return CLR_PALEGRAY;
}

// Draws the legend along the bottom of the grid; returns the height it takes.
LONG DrawLegend(HPS hps, LONG width) {
  FATTRS attrs = {};
  SelectPackageFont(hps, &attrs, DefaultFace, LegendSize, 0);
  POINTL box[TXTBOX_COUNT];
  const LONG length = sizeof GridLegend - 1;
  GpiQueryTextBox(hps, length, GridLegend, TXTBOX_COUNT, box);
  const LONG descent = -box[TXTBOX_BOTTOMLEFT].y;
  const POINTL start = {std::max<LONG>(0, (width - box[TXTBOX_TOPRIGHT].x) / 2), descent + 1};
  GpiSetColor(hps, CLR_BLACK);
  GpiMove(hps, &start);
  GpiCharString(hps, length, GridLegend);
  return box[TXTBOX_TOPLEFT].y + descent + 2;
}

// Paints the 365 days, a column per week, on a white sheet above the
// legend; the shown day has a black ring. The colours are the page's own,
// whatever the palette.
void PaintGrid(HWND hwnd) {
  RECTL area = {0, 0, 0, 0};
  RECTL bounds = {0, 0, 0, 0};
  WinQueryWindowRect(hwnd, &bounds);
  const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &area);
  WinFillRect(hps, &bounds, SYSCLR_WINDOW);
  const LONG width = bounds.xRight - bounds.xLeft;
  const LONG height = bounds.yTop - bounds.yBottom - DrawLegend(hps, width);
  const LONG cell = std::max<LONG>(2, std::min(width / GridColumns, height / GridRows));
  const LONG left = (width - cell * GridColumns) / 2;
  const LONG top = bounds.yTop - (height - cell * GridRows) / 2;
  const LONG gap = cell >= 6 ? 1 : 0;
  for (SHORT day = 0; day < PlanDayCount; ++day) {
    const LONG x = left + (day / GridRows) * cell;
    const LONG y = top - (day % GridRows + 1) * cell;
    RECTL box = {x + gap, y + gap, x + cell - gap, y + cell - gap};
    if (day == GridShownDay) {
      WinFillRect(hps, &box, CLR_BLACK);
      box = {box.xLeft + 2, box.yBottom + 2, box.xRight - 2, box.yTop - 2};
    }
    WinFillRect(hps, &box, CellColor(day));
  }
  WinEndPaint(hps);
}

MRESULT PlanGridProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) {
    PaintGrid(hwnd);
    return 0;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void AppendRange(std::string& text, int first, int last) {
  char range[24];
  if (first == last) {
    std::snprintf(range, sizeof range, "%d", first + 1);
  } else {
    std::snprintf(range, sizeof range, "%d-%d", first + 1, last + 1);
  }
  if (text.back() != ' ') text += ", ";
  text += range;
}

}  // namespace

MRESULT PlanProgressDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: return InitDialog(dialog);
    case WM_CONTROL:
      if (SHORT1FROMMP(mp1) == PlanList && SHORT2FROMMP(mp1) == LN_SELECT) {
        ShowPlan(dialog, SelectedIndex(dialog, PlanList));
      }
      return 0;
    case WM_COMMAND: return Command(dialog, mp1, mp2);
    default: return WinDefDlgProc(dialog, msg, mp1, mp2);
  }
}

void RegisterPlanGrid() { WinRegisterClass(hab, PlanGridClass, PlanGridProc, 0, 0); }

std::string DescribeReadDays(const DAYSREAD& marks, SHORT shownPlanDay) {
  std::string text = "Read: days ";
  int first = -1;
  for (int day = 0; day <= PlanDayCount; ++day) {
    const bool read = day < PlanDayCount && IsDayRead(marks, static_cast<SHORT>(day));
    if (read && first < 0) first = day;
    if (!read && first >= 0) {
      AppendRange(text, first, day - 1);
      first = -1;
    }
  }
  if (text.back() == ' ') text = "Read: none";
  text += ".";
  if (shownPlanDay >= 0 && shownPlanDay < PlanDayCount) text += " Shown: day " + std::to_string(shownPlanDay + 1) + ".";
  return text;
}

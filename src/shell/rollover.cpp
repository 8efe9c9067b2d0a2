// SPDX-License-Identifier: GPL-2.0-or-later
// The daily rollover: the timer tick notices the change of date through the
// date label, shows the new label on the menu bar and loads the new day.
#include "shell/rollover.h"

#include <cstdio>
#include <cstring>

#include "days/date_label.h"
#include "display/scroll.h"
#include "pm/win.h"
#include "resources/ids.h"
#include "shell/globals.h"
#include "shell/reminder.h"

void ShowDateLabel() {
  WinSendMsg(FrameControls.Menu, MM_SETITEMTEXT, MPFROM2SHORT(CmdCalendar, FALSE), MPFROMP(DateLabel));
}

void CheckDateRollover() {
  char label[DateLabelSize];
  ComputeDateLabel(label, sizeof label);
  if (std::strcmp(label, DateLabel) == 0) return;

  std::snprintf(DateLabel, sizeof DateLabel, "%s", label);
  ShowDateLabel();
  if (Settings.UpdateDaily != 0) {
    Relayout(1);
    ShowShownDayInTitle();  // an active offset now counts from the new day
  }
  RemindOfNewDay();
}

void ShowShownDayInTitle() {
  char title[WindowTitleSize];
  ComputeWindowTitle(title, sizeof title);
  WinSetWindowText(MainFrame, title);
}

// SPDX-License-Identifier: GPL-2.0-or-later
// The once-a-second check for a change of date, and the date label it keeps
// on the menu bar.
#pragma once

// Shows DateLabel as the text of the menu bar's Calendar item.
void ShowDateLabel();

// Refreshes the date label; when it changed, shows it in the menu bar and,
// with UpdateDaily on, reloads the day.
void CheckDateRollover();

// Sets the main window's title to name the shown day (ComputeWindowTitle):
// called after every reload that can change DayOffset or CurrentDate.
void ShowShownDayInTitle();

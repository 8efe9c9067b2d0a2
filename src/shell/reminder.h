// SPDX-License-Identifier: GPL-2.0-or-later
// The daily reminder: at the change of day, while the window is minimized
// or covered, a desktop notification names the day's readings; activating
// it brings the window to the front. Off by default; the setting is kept in
// QUILLDAY.INI as "DailyReminder" (2 bytes, 0 or 1).
#pragma once

#include <string>

#include "pm/os2def.h"

extern USHORT DailyReminder;

// Reads "DailyReminder" from the open profile; absent means off.
void LoadDailyReminder(HINI profile);
// Turns the reminder on or off and stores the setting at once.
void ToggleDailyReminder();

// Whether a change of day is told: only while the reminder is on and the
// window cannot be seen.
bool ShouldRemind(USHORT reminderOn, bool minimized, bool covered);

// The notification's text for the EntryList: one line per reading, in the
// list's order: its title, then for a reading plan the references of the
// day's readings and its reference, for a quiz whose answers are hidden the
// start of its question (never the answer), for any other reading its
// reference, or the start of its text when it has none. A line is cut to
// 120 characters. When the lines do not fit in maxCharacters, those that
// fit are followed by "...and N more", N counting the rest.
std::string ReminderBody(size_t maxCharacters);

// Called at the change of day, after the new day is loaded.
void RemindOfNewDay();

// The command the notification's activation posts to the client window.
void ShowWindowFromReminder();

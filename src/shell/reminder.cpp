// SPDX-License-Identifier: GPL-2.0-or-later
// The daily reminder, through the platform's desktop notifications.
#include "shell/reminder.h"

#include <cstring>

#include "days/date_label.h"
#include "packages/entry_list.h"
#include "packages/profile_store.h"
#include "pm/front.h"
#include "pm/notify.h"
#include "pm/prf.h"
#include "pm/win.h"
#include "resources/ids.h"
#include "shell/globals.h"

USHORT DailyReminder = 0;

namespace {

constexpr const char* DailyReminderKey = "DailyReminder";
// The most readings a notification names; the rest are on the page.
constexpr size_t MaxReminderLines = 8;
// A reading without a reference is named by this much of its text.
constexpr size_t TextStartLength = 60;

// 0, or why the setting could not be stored.
int StoreDailyReminder() {
  PROFILESTORE store = OpenProfileStore();
  StoreProfileData(&store, DailyReminderKey, &DailyReminder, sizeof DailyReminder);
  return CloseProfileStore(&store);
}

std::string ReadingLine(const PackageEntry* entry) {
  std::string line = entry->Title;
  if (!line.empty()) line += ": ";
  if (entry->Reference[0] != '\0') return line + entry->Reference;
  line.append(entry->FirstPiece.Text, strnlen(entry->FirstPiece.Text, TextStartLength));
  return line;
}

}  // namespace

void LoadDailyReminder(HINI profile) {
  ULONG size = sizeof DailyReminder;
  PrfQueryProfileData(profile, ProfileAppName, DailyReminderKey, &DailyReminder, &size);
}

// The menu shows the setting as stored: one that cannot be stored is told
// and turned back.
void ToggleDailyReminder() {
  DailyReminder = DailyReminder == 0 ? 1 : 0;
  if (const int error = StoreDailyReminder()) {
    DailyReminder = DailyReminder == 0 ? 1 : 0;
    TellStoreFailure(ClientWindow, error);
  }
}

bool ShouldRemind(USHORT reminderOn, bool minimized, bool covered) { return reminderOn != 0 && (minimized || covered); }

std::string ReminderBody(size_t maxLines) {
  std::string body;
  size_t lines = 0;
  for (const PackageEntry* entry = EntryList; entry && lines < maxLines; entry = entry->Next, ++lines) {
    if (!body.empty()) body += '\n';
    body += ReadingLine(entry);
  }
  return body;
}

void RemindOfNewDay() {
  if (!ShouldRemind(DailyReminder, PmWindowMinimized(MainFrame) != 0, PmWindowCovered(MainFrame) != 0)) return;
  const std::string summary = std::string("Quillday: ") + DateLabel;
  PmNotify(summary.c_str(), ReminderBody(MaxReminderLines).c_str(), ClientWindow, WM_COMMAND,
           MPFROMSHORT(CmdShowFromReminder));
}

void ShowWindowFromReminder() { PmBringToFront(MainFrame); }

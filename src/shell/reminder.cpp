// SPDX-License-Identifier: GPL-2.0-or-later
// The daily reminder, through the platform's desktop notifications.
#include "shell/reminder.h"

#include <cstring>

#include "days/date_label.h"
#include "packages/entry_list.h"
#include "packages/package_layout.h"
#include "packages/plan_reading.h"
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
// What the notification's body holds at most: what the platform passes on.
// Past it the readings that do not fit are counted on a last line.
constexpr size_t MaxReminderCharacters = 1000;
// A reading's line is cut to this much, so that one long reading cannot
// crowd out the others.
constexpr size_t MaxLineCharacters = 120;
// A reading named by its text shows this much of it.
constexpr size_t TextStartLength = 60;
constexpr const char* Ellipsis = "...";

// 0, or why the setting could not be stored.
int StoreDailyReminder() {
  PROFILESTORE store = OpenProfileStore();
  StoreProfileData(&store, DailyReminderKey, &DailyReminder, sizeof DailyReminder);
  return CloseProfileStore(&store);
}

std::string FieldText(const char* field, size_t width) { return {field, strnlen(field, width)}; }

// The start of the reading's text, "..." marking where it is cut; the
// blanks before a reference taken off its end are dropped.
std::string TextStart(const PackageEntry* entry) {
  std::string start = FieldText(entry->FirstPiece.Text, TextStartLength + 1);
  if (start.size() > TextStartLength) return start.substr(0, TextStartLength) + Ellipsis;
  while (!start.empty() && start.back() == ' ') start.pop_back();
  return start;
}

// A quiz's reference is its answer, which stays hidden until the reader
// asks for the answers.
bool AnswerHidden(const PackageEntry* entry) { return entry->Marker == QuizMarker && ShowAnswers == 0; }

// What names a reading after its title: a quiz whose answer is hidden by
// the start of its question, a plan's day by the references of its
// readings and its reference ("Genesis 1-3 (day 1 of 365)"), any other
// reading by its reference, or by the start of its text when it has none.
std::string ReadingName(const PackageEntry* entry) {
  if (AnswerHidden(entry)) return TextStart(entry);
  const std::string reference = FieldText(entry->Reference, ReferenceSize);
  if (entry->PlanDay >= 0) {
    std::string names(PlanReadingNames(*entry));
    if (names.empty()) names = TextStart(entry);
    return reference.empty() ? names : names + " " + reference;
  }
  return reference.empty() ? TextStart(entry) : reference;
}

std::string ReadingLine(const PackageEntry* entry) {
  std::string line = FieldText(entry->Title, TitleSize);
  if (!line.empty()) line += ": ";
  line += ReadingName(entry);
  if (line.size() > MaxLineCharacters) line = line.substr(0, MaxLineCharacters - strlen(Ellipsis)) + Ellipsis;
  return line;
}

std::string MoreLine(size_t count) { return std::string(Ellipsis) + "and " + std::to_string(count) + " more"; }

size_t CountEntries(const PackageEntry* entry) {
  size_t count = 0;
  for (; entry; entry = entry->Next) ++count;
  return count;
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

std::string ReminderBody(size_t maxCharacters) {
  std::string body;
  size_t left = CountEntries(EntryList);
  for (const PackageEntry* entry = EntryList; entry; entry = entry->Next, --left) {
    std::string next = body.empty() ? ReadingLine(entry) : body + '\n' + ReadingLine(entry);
    // Room is kept for the count of the readings after this one.
    const size_t countRoom = left > 1 ? 1 + MoreLine(left - 1).size() : 0;
    if (next.size() + countRoom > maxCharacters) {
      return body.empty() ? MoreLine(left) : body + '\n' + MoreLine(left);
    }
    body = std::move(next);
  }
  return body;
}

void RemindOfNewDay() {
  if (!ShouldRemind(DailyReminder, PmWindowMinimized(MainFrame) != 0, PmWindowCovered(MainFrame) != 0)) return;
  const std::string summary = std::string("Quillday: ") + DateLabel;
  PmNotify(summary.c_str(), ReminderBody(MaxReminderCharacters).c_str(), ClientWindow, WM_COMMAND,
           MPFROMSHORT(CmdShowFromReminder));
}

void ShowWindowFromReminder() { PmBringToFront(MainFrame); }

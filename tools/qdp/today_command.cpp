// SPDX-License-Identifier: GPL-2.0-or-later
// "qdp today": the lines QUILLDAY.TXT would hold for the day's load in a
// directory, from the program's own load steps. Nothing is written: no text
// file, no profile, no Incremental counter.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "days/day_index.h"
#include "packages/load_day.h"
#include "packages/settings_record.h"
#include "pm/cp850.h"
#include "pm/prf.h"
#include "qdp_arguments.h"

namespace {

constexpr const char* TodayHelp =
    "Usage: qdp today [--dir D] [--date YYYY-MM-DD] [--method 0|1|2|3] [--offset N]\n"
    "                 [--plan-offset N]\n"
    "Prints the lines the program would write to QUILLDAY.TXT for today's load of the\n"
    "packages in directory D (UTF-8, one line end each). Settings that are not given\n"
    "come from D's QUILLDAY.INI and the clock; the Incremental method shows the index\n"
    "the program would show next, from the user profile. Nothing is written.\n"
    "\n"
    "  --dir D            the directory of the packages (default: the current one)\n"
    "  --date YYYY-MM-DD  the date to load (default: today)\n"
    "  --method M         0 unset, 1 Random, 2 Incremental, 3 Date (shows reading plans)\n"
    "  --offset N         days stepped forward (negative: backward) from the chosen day\n"
    "                     (methods 0 and 3: calendar days, the readings of the date reached)\n"
    "  --plan-offset N    the reading plans' start day, 0 to 365\n"
    "  -h, --help         show this help\n";

constexpr SHORT LastPlanOffset = 365;

struct TodayRequest {
  std::string dir = ".";
  bool dateGiven = false;  // CurrentDate holds the date; else the clock gives it
  long method = -1;        // -1: from the profile
  long offset = 0;
  long planOffset = -1;  // -1: from the profile
};

bool ParseLong(const std::string& text, long low, long high, long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && *end == '\0' && errno == 0 && value >= low && value <= high;
}

// A calendar date YYYY-MM-DD as local broken-down time at noon. Returns ""
// or what is wrong with it.
std::string ParseDate(const std::string& text, struct tm& date) {
  int year, month, day;
  char extra;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &extra) != 3 || year < 1900) {
    return "the date is written YYYY-MM-DD, such as 2024-03-01, from the year 1900 on";
  }
  date = {};
  date.tm_year = year - 1900;
  date.tm_mon = month - 1;
  date.tm_mday = day;
  date.tm_hour = 12;
  date.tm_isdst = -1;
  const bool exists = std::mktime(&date) != -1 && date.tm_year == year - 1900 && date.tm_mon == month - 1 &&
                      date.tm_mday == day;
  return exists ? "" : "there is no date " + text;
}

std::string ReadRequest(const std::vector<std::string>& args, TodayRequest& request, bool& help) {
  ParsedArguments parsed = ParseArguments(
      args, {{"--dir", true}, {"--date", true}, {"--method", true}, {"--offset", true}, {"--plan-offset", true}});
  help = parsed.help;
  if (!parsed.error.empty()) return parsed.error;
  if (!parsed.operands.empty()) return "unexpected argument '" + parsed.operands[0] + "'";
  auto& options = parsed.options;
  if (options.count("--dir")) request.dir = options["--dir"];
  if (options.count("--method") && !ParseLong(options["--method"], 0, 3, request.method)) {
    return "the method is 0, 1, 2 or 3";
  }
  if (options.count("--offset") && !ParseLong(options["--offset"], SHRT_MIN, SHRT_MAX, request.offset)) {
    return "the offset is a whole number of days from -32768 to 32767";
  }
  if (options.count("--plan-offset") && !ParseLong(options["--plan-offset"], 0, LastPlanOffset, request.planOffset)) {
    return "the plan offset is a day from 0 to 365";
  }
  request.dateGiven = options.count("--date") != 0;
  return request.dateGiven ? ParseDate(options["--date"], CurrentDate) : "";
}

// QuoteMethod and PlanOffset from the directory's QUILLDAY.INI, as the
// program loads them (a PlanOffset outside 0..365 counts as 0).
void LoadProfileSettings() {
  Settings = InitialSettings;
  HINI profile = PrfOpenProfile(hab, ProfileFileName);
  if (profile == NULLHANDLE) return;
  ULONG size = sizeof Settings.QuoteMethod;
  PrfQueryProfileData(profile, ProfileAppName, "QuoteMethod", &Settings.QuoteMethod, &size);
  size = sizeof Settings.PlanOffset;
  PrfQueryProfileData(profile, ProfileAppName, "PlanOffset", &Settings.PlanOffset, &size);
  PrfCloseProfile(profile);
  if (Settings.PlanOffset < 0 || Settings.PlanOffset > LastPlanOffset) Settings.PlanOffset = 0;
}

// The Incremental counter as the next load would take it, without the
// write that advances it: with DayOffsetActive on, IncrementalDayIndex
// neither reads nor writes the profile, so the counter is read here and
// brought into 0..365 the same way first.
void PrepareIncrementalIndex() {
  SHORT stored = 0;
  ULONG size = sizeof stored;
  if (PrfQueryProfileData(HINI_PROFILE, ProfileAppName, IncrementNumKey, &stored, &size) && size == sizeof stored) {
    IncrementIndex = stored;
  }
  DayOffsetActive = 1;
  DayOffset = 0;
  IncrementIndex = IncrementalDayIndex();
}

void ChooseDay(const TodayRequest& request) {
  if (request.method >= 0) Settings.QuoteMethod = request.method;
  if (request.planOffset >= 0) Settings.PlanOffset = static_cast<SHORT>(request.planOffset);
  Settings.SaveFile = 0;
  if (!request.dateGiven) RefreshCurrentDate();
  if (Settings.QuoteMethod == QuoteMethodIncremental) PrepareIncrementalIndex();
  DayOffset = static_cast<SHORT>(request.offset);
  ChooseDayIndex();
}

// The lines of every package with a reading, converted to UTF-8, in
// `text`. False when there is no memory for them.
bool ReadDayLines(PackageSearch& search, std::string& text) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* lines = open_memstream(&buffer, &size);
  ReadFoundPackages(&search, lines);
  FreeEntryList();
  if (lines == nullptr) return false;
  const bool written = std::fclose(lines) == 0;
  text = PmCp850ToUtf8(buffer, size);
  std::free(buffer);
  return written;
}

}  // namespace

int RunToday(const std::vector<std::string>& args) {
  TodayRequest request;
  bool help = false;
  const std::string error = ReadRequest(args, request, help);
  if (help) return PrintHelp(TodayHelp);
  if (!error.empty()) return UsageError("today", error);
  if (chdir(request.dir.c_str()) != 0) {
    return Failure("today", "cannot enter '" + request.dir + "': " + std::strerror(errno));
  }
  LoadProfileSettings();
  ChooseDay(request);
  PackageSearch search;
  if (!StartPackageSearch(&search)) {
    // The program's own load finds no package either and shows its message
    // (on standard error without a window system). With the settings made
    // above it writes nothing, even if a package appeared meanwhile.
    LoadDay();
    return ExitFailure;
  }
  std::string lines;
  if (!ReadDayLines(search, lines)) return Failure("today", "out of memory");
  return PrintText(lines) ? ExitSuccess : Failure("today", "cannot write to standard output");
}

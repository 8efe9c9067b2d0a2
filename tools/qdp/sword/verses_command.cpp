// SPDX-License-Identifier: GPL-2.0-or-later
// qdp verses: a daily verse package from a list of references, the text
// from a module; a list shorter than the year is repeated from its start.
#include <cstdio>
#include <optional>

#include "file_io.h"
#include "format_message.h"
#include "qdp_arguments.h"
#include "sword_commands.h"
#include "verse_list.h"

namespace {

constexpr const char* VersesHelp =
    "Usage: qdp verses LIST [--module M] -o FILE.QDP\n"
    "Makes a daily verse package: LIST holds one reference a line (UTF-8; blank lines\n"
    "and lines starting with '#' are left out), at most 366; day n reads line n, the\n"
    "list repeated from its start when it is shorter. The text comes from the module,\n"
    "the reference follows it as \"- Proverbs 3:5-6\".\n"
    "\n"
    "  --module M          the module, by name or abbreviation (default: KJV)\n"
    "  -o, --output FILE   the package file to write\n"
    "  -h, --help          show this help\n";

constexpr size_t MaxListSize = 1u << 20;
constexpr size_t MaxTitleLength = 40;
// The reference stands behind the tilde, which no reference holds: the
// program takes a day's reference from the marker's last occurrence, so
// the dash marker would cut a range such as "Proverbs 3:5-6" at its hyphen.
// The reference itself begins with the dash and blank the program shows for
// the dash marker ("- Proverbs 3:5-6"), the form the daily verse link reads.
constexpr unsigned char VerseMarker = '~';

// A day's text is at most MaxDayBytes, and each verse of a passage takes at
// least two bytes of it (its number and a blank): a passage of more verses
// is refused before they are read.
constexpr size_t MaxDayVerses = MaxDayBytes / 2;

// The verses of a passage: the text alone for one verse, else each verse
// with its number ("16 For God ... 17 For God sent ..."), "3:1" where a
// chapter starts. Verses without text (those the translation leaves out)
// are left out. Paragraph signs are left out too: a day's verse is shown as
// one paragraph, where they would mark nothing.
std::string PassageText(const std::vector<Verse>& verses) {
  if (verses.size() == 1) return WithoutParagraphSigns(verses[0].text);
  std::string text;
  int chapter = verses.empty() ? 0 : verses[0].id.chapter;
  for (const Verse& verse : verses) {
    if (verse.text.empty()) continue;
    if (!text.empty()) text += ' ';
    if (verse.id.chapter != chapter) text += std::to_string(verse.id.chapter) + ":";
    chapter = verse.id.chapter;
    text += std::to_string(verse.id.verse) + " " + WithoutParagraphSigns(verse.text);
  }
  return text;
}

// "Acts 8:37, Acts 15:34": the verses of the passage that have no text.
std::string VersesWithoutText(const std::vector<Verse>& verses) {
  std::string names;
  for (const Verse& verse : verses) {
    if (!verse.text.empty()) continue;
    names += (names.empty() ? "" : ", ") + verse.reference;
  }
  return names;
}

// The day of one line of the list; false and why when the passage has no
// text or more than a day holds. Verses without text among others are
// named in a warning.
bool DayOf(const BibleModule& module, const Passage& passage, MadeDay& day, PlainTextReport& report,
           std::string& error) {
  const std::vector<Verse> verses = PassageVerses(module, passage, MaxDayVerses + 1);
  if (verses.size() > MaxDayVerses) {
    error = FormatMessage("%s holds more than the %zu verses a day may hold", passage.name.c_str(), MaxDayVerses);
    return false;
  }
  const std::string missing = VersesWithoutText(verses);
  if (!AnyText(verses)) {
    error = "the module " + module.name + " has no text for " + missing;
    return false;
  }
  if (!missing.empty()) {
    std::fprintf(stderr, "qdp: warning: the module %s has no text for %s; the day leaves it out\n", module.name.c_str(),
                 missing.c_str());
  }
  day = {PlainCp850(PassageText(verses), report), "", ReferencePrefix(DashMarker) + PlainCp850(passage.name, report)};
  // The text, the marker and the reference.
  const size_t bytes = day.head.size() + 1 + day.reference.size();
  if (bytes > MaxDayBytes) {
    error = FormatMessage("%s holds %zu bytes, more than the 32,767 a day may hold", passage.name.c_str(), bytes);
    return false;
  }
  return true;
}

// "Daily Verse (King James Version)": the translation's name is what the
// daily verse link looks for in a title; the abbreviation when it is too long.
std::string TitleOf(const BibleModule& module, PlainTextReport& report) {
  std::string full = "Daily Verse (" + PlainCp850(module.description, report) + ")";
  if (full.size() <= MaxTitleLength) return full;
  return ("Daily Verse (" + PlainCp850(module.abbreviation, report)).substr(0, MaxTitleLength - 1) + ")";
}

}  // namespace

int RunVersesCommand(const std::vector<std::string>& args) {
  ParsedArguments parsed = ParseArguments(args, {{"--module", true}, {"--output", true, "-o"}});
  if (parsed.help) return PrintHelp(VersesHelp);
  if (parsed.error.empty() && parsed.operands.size() != 1) {
    parsed.error = parsed.operands.empty() ? "missing LIST" : "more than one LIST";
  }
  if (parsed.error.empty() && parsed.options.count("--output") == 0) parsed.error = "missing -o FILE.QDP";
  if (!parsed.error.empty()) return UsageError("verses", parsed.error);
  const std::string listPath = parsed.operands[0];

  std::string text, error;
  std::vector<ListedVerse> list;
  if (!ReadWholeFile(listPath, MaxListSize, text, error, FileKind::RegularOnly)) return SwordFailure(error);
  if (!ReadVerseList(text, list, error)) return SwordFailure(listPath + ": " + error);
  const BibleModule* module = ModuleAsked(parsed.options["--module"]);
  if (module == nullptr) return ExitFailure;
  if (!ModuleReadable(*module, &error)) return SwordFailure(error);

  PlainTextReport report;
  MadePackage made;
  made.title = TitleOf(*module, report);
  made.description = FormatMessage("A verse a day, %zu references repeated through the year, from the ", list.size()) +
                     ModuleLabel(*module, report) + ".";
  made.marker = VerseMarker;
  std::vector<MadeDay> distinct;
  for (const ListedVerse& listed : list) {
    Passage passage;
    std::string reason;
    if (!ParseReference(*module, listed.reference, &passage, &reason)) {
      return SwordFailure(FormatMessage("%s:%zu: %s", listPath.c_str(), listed.line, reason.c_str()));
    }
    MadeDay day;
    if (!DayOf(*module, passage, day, report, reason)) {
      return SwordFailure(FormatMessage("%s:%zu: %s", listPath.c_str(), listed.line, reason.c_str()));
    }
    distinct.push_back(std::move(day));
  }
  for (size_t day = 1; day <= DaySlots; ++day) made.days.push_back(distinct[(day - 1) % distinct.size()]);
  const int status = WritePackage(made, parsed.options["--output"]);
  WarnConversions(report);
  return status;
}

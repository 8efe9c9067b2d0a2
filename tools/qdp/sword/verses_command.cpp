// SPDX-License-Identifier: GPL-2.0-or-later
// qdp verses: a daily verse package from a list of references, the text
// from a module; a list shorter than the year is repeated from its start.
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

// The verses of a passage: the text alone for one verse, else each verse
// with its number ("16 For God ... 17 For God sent ..."), "3:1" where a
// chapter starts. Paragraph signs are left out: a day's verse is shown as
// one paragraph, where they would mark nothing.
std::string PassageText(const std::vector<Verse>& verses) {
  if (verses.size() == 1) return WithoutParagraphSigns(verses[0].text);
  std::string text;
  for (size_t i = 0; i < verses.size(); ++i) {
    const bool newChapter = i > 0 && verses[i].id.chapter != verses[i - 1].id.chapter;
    if (!text.empty()) text += ' ';
    if (newChapter) text += std::to_string(verses[i].id.chapter) + ":";
    text += std::to_string(verses[i].id.verse) + " " + WithoutParagraphSigns(verses[i].text);
  }
  return text;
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
    distinct.push_back({PlainCp850(PassageText(PassageVerses(*module, passage)), report), "",
                        ReferencePrefix(DashMarker) + PlainCp850(passage.name, report)});
  }
  for (size_t day = 1; day <= DaySlots; ++day) made.days.push_back(distinct[(day - 1) % distinct.size()]);
  const int status = WritePackage(made, parsed.options["--output"]);
  WarnConversions(report);
  return status;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// qdp make: a reading plan or calendar of the catalogue as a package, from
// a module's own outline, with the references alone or the passages' text.
#include <cstdint>
#include <cstdio>
#include <optional>

#include "file_io.h"
#include "format_message.h"
#include "module_outline.h"
#include "plan_catalogue.h"
#include "plan_text.h"
#include "plan_words.h"
#include "progress.h"
#include "qdp_arguments.h"
#include "sword_commands.h"

namespace {

constexpr const char* MakeHelp =
    "Usage: qdp make PLAN [--module M] [--text] [--progress] -o FILE.QDP\n"
    "Makes the package of a reading plan or calendar ('qdp plans' lists them) from a\n"
    "SWORD Bible module: its days hold the references, in the module's book names, or\n"
    "with --text the passages themselves.\n"
    "\n"
    "  --module M          the module, by name or abbreviation (default: KJV)\n"
    "  --text              put the passages' text in each day\n"
    "  --progress          report 'progress DONE TOTAL' lines on standard output\n"
    "  -o, --output FILE   the package file to write\n"
    "  -h, --help          show this help\n";

// What a day holds besides its verses and the headings of whole chapters:
// the references before them, the longer headings of chapters read in
// part, the marker and "(day 365 of 365)".
constexpr uint64_t DayOverhead = 1024;
constexpr uint64_t NoByteLimit = UINT64_MAX / 4;

struct MakeRequest {
  const PlanInfo* plan = nullptr;
  std::string module;
  bool text = false;
  bool progress = false;
  std::string output;
};

// Reads the arguments; returns the exit status when the command ends here.
std::optional<int> ReadRequest(const std::vector<std::string>& args, MakeRequest& request) {
  ParsedArguments parsed = ParseArguments(
      args, {{"--module", true}, {"--text", false}, {"--progress", false}, {"--output", true, "-o"}});
  if (parsed.help) return PrintHelp(MakeHelp);
  if (parsed.error.empty() && parsed.operands.size() != 1) {
    parsed.error = parsed.operands.empty() ? "missing PLAN" : "more than one PLAN";
  }
  if (parsed.error.empty() && parsed.options.count("--output") == 0) parsed.error = "missing -o FILE.QDP";
  if (!parsed.error.empty()) return UsageError("make", parsed.error);
  request.plan = FindPlan(parsed.operands[0]);
  if (request.plan == nullptr) {
    return SwordFailure("unknown plan '" + parsed.operands[0] + "' ('qdp plans' lists them)");
  }
  request.module = parsed.options["--module"];
  request.text = parsed.options.count("--text") != 0;
  request.progress = parsed.options.count("--progress") != 0;
  request.output = parsed.options["--output"];
  // Refused before the module is read, and again when the package is written.
  std::string error;
  if (!IsReplaceableTarget(request.output, error)) return SwordFailure(error);
  return std::nullopt;
}

MadePackage PackageOf(const MakeRequest& request, const BibleModule& module, const ModuleOutline& read,
                      const std::vector<PlanDay>& days, PlainTextReport& report) {
  const PlanInfo& plan = *request.plan;
  const LanguageWords& language = WordsOfLanguage(ModuleEntry(module, "Lang"));
  const PlanWords& words = WordsOfPlan(language, plan);
  MadePackage made;
  made.title = MadeTitle(words, ModuleShortName(module, report));
  made.description = MadeDescription(language, words, ModuleLabel(module, report));
  made.marker = plan.kind == PlanKind::Plan ? '~' : 0;
  const VerseTextOf textOf = [&](const VersePlace& at) -> const std::string& {
    return read.texts[size_t(at.book)][size_t(at.chapter - 1)][size_t(at.verse - 1)];
  };
  const OpensParagraphAt opensParagraph = [&](const VersePlace& at) {
    return read.paragraphStarts[size_t(at.book)][size_t(at.chapter - 1)][size_t(at.verse - 1)];
  };
  made.layoutCodes = request.text;
  for (size_t d = 0; d < days.size(); ++d) {
    MadeDay day;
    day.head = PlainCp850(DayReferences(read.outline, days[d]), report);
    if (request.text) day.body = PlainCp850(DayPassagesText(read.outline, days[d], textOf, opensParagraph), report);
    if (plan.kind == PlanKind::Plan) day.reference = DayOfPlan(language, d + 1, days.size());
    made.days.push_back(std::move(day));
  }
  return made;
}

// The books whose text holds not one word ("Matthew", or "Matthew and 26
// other books"), empty when there are none: a module made of punctuation
// alone, whose days would be cut by nothing.
std::string WordlessBooks(const BibleOutline& outline) {
  std::vector<std::string> names;
  for (const OutlineBook& book : outline.books) {
    uint64_t words = 0;
    for (const auto& chapter : book.chapters) {
      for (const VerseSize& verse : chapter) words += verse.words;
    }
    if (words == 0) names.push_back(book.name);
  }
  if (names.size() <= 1) return names.empty() ? "" : names[0];
  return FormatMessage("%s and %zu other books", names[0].c_str(), names.size() - 1);
}

}  // namespace

int RunMakeCommand(const std::vector<std::string>& args) {
  MakeRequest request;
  if (std::optional<int> status = ReadRequest(args, request)) return *status;
  const BibleModule* module = ModuleAsked(request.module);
  if (module == nullptr) return ExitFailure;
  std::string damage;
  if (!ModuleReadable(*module, &damage)) return SwordFailure(damage);

  Progress progress = StartProgress(request.progress, request.text, "Reading " + module->description);
  ModuleOutline read;
  // The module's books, then the package: one step more than its books.
  size_t total = 1;
  const bool hasText = ReadModuleOutline(*module, read, [&](size_t done, size_t books) {
    total = books + 1;
    ShowProgress(progress, done, total);
  });
  if (!hasText) {
    EndProgress(progress);
    return SwordFailure("the module " + module->name + " holds no text");
  }
  if (const std::string wordless = WordlessBooks(read.outline); !wordless.empty()) {
    EndProgress(progress);
    return SwordFailure("the module " + module->name + " is damaged: the text of " + wordless + " holds no words");
  }
  std::vector<PlanDay> days;
  std::string error;
  const uint64_t byteCap = request.text ? MaxDayBytes - DayOverhead : NoByteLimit;
  if (!MakePlanDays(*request.plan, read.outline, byteCap, days, error)) {
    EndProgress(progress);
    return SwordFailure(FormatMessage("%s from %s: %s", request.plan->name, module->name.c_str(), error.c_str()));
  }
  PlainTextReport report;
  const MadePackage made = PackageOf(request, *module, read, days, report);
  const int status = WritePackage(made, request.output);
  // The last step is shown only once the package is in place, so that a
  // program reading the lines is never told of a package that is not there.
  if (status == ExitSuccess) ShowProgress(progress, total, total);
  EndProgress(progress);
  WarnConversions(report);
  return status;
}

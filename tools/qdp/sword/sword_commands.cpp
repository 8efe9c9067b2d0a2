// SPDX-License-Identifier: GPL-2.0-or-later
// What the commands of qdp-sword share, and the modules command.
#include "sword_commands.h"

#include <signal.h>

#include <cstdio>

#include "file_io.h"
#include "qdp_arguments.h"

int SwordFailure(const std::string& message) {
  std::fprintf(stderr, "qdp: %s\n", message.c_str());
  return ExitFailure;
}

const BibleModule* ModuleAsked(const std::string& asked) {
  const std::string name = asked.empty() ? "KJV" : asked;
  const BibleModule* module = FindModule(name);
  // The message is printed here, so a caller that gets null only has to return the failure status.
  if (module == nullptr) SwordFailure("unknown module '" + name + "' (" + InstallAdvice(name) + ")");
  return module;
}

std::string ModuleShortName(const BibleModule& module, PlainTextReport& report) {
  // Compared before conversion. The empty result lets ModuleLabel leave out parentheses that would
  // only repeat the description.
  if (module.abbreviation == module.description) return "";
  return PlainCp850(module.abbreviation, report);
}

std::string ModuleLabel(const BibleModule& module, PlainTextReport& report) {
  // Both conversions add to the same report, so the caller can warn about the description and the
  // short name together.
  std::string description = PlainCp850(module.description, report);
  const std::string shortName = ModuleShortName(module, report);
  return shortName.empty() ? description : description + " (" + shortName + ")";
}

void WarnConversions(const PlainTextReport& report) {
  for (const std::string& line : DescribeReport(report)) std::fprintf(stderr, "qdp: warning: %s\n", line.c_str());
}

int WritePackage(const MadePackage& made, const std::string& path) {
  PackageImage image;
  std::string error;
  // Nothing touches the disk until the package has been assembled, so a refused one leaves the
  // file at path as it was.
  if (!AssemblePackage(made, image, error)) return SwordFailure(error);
  sigset_t termination, previous;
  sigemptyset(&termination);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&termination, signal);
  // Blocked before the temporary file can exist. A signal that arrives during the write is held
  // pending, not lost.
  sigprocmask(SIG_BLOCK, &termination, &previous);
  const bool written = WriteFileAtomically(path, SerializePackage(image), error);
  // A pending signal takes effect here, once the write has finished or failed, and may end the
  // program before it returns. Restoring the previous mask, rather than unblocking the three,
  // keeps blocked what the caller had blocked.
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return written ? ExitSuccess : SwordFailure(error);
}

namespace {

// "  - deuterocanon: Tobit, Judith, ...\n" for a module that holds such
// books, in its own book names; "" for one that holds none.
std::string DeuterocanonLine(const BibleModule& module) {
  std::string names;
  // The comma goes before each name but the first, and a module without such books adds no line to
  // the list.
  for (const Book& book : DeuterocanonicalBooks(module)) names += (names.empty() ? "" : ", ") + book.name;
  return names.empty() ? "" : "  - deuterocanon: " + names + "\n";
}

}  // namespace

int RunModulesCommand(const std::vector<std::string>& args) {
  ParsedArguments parsed = ParseArguments(args, {});
  if (parsed.help) {
    return PrintHelp(
        "Usage: qdp modules\nLists the installed SWORD Bible modules: name, abbreviation, description; under\n"
        "a module that holds deuterocanonical books, a line '  - deuterocanon: BOOK, BOOK ...'.\n");
  }
  // An error from the parser is kept, as it comes first.
  if (parsed.error.empty() && !parsed.operands.empty()) parsed.error = "takes no operands";
  if (!parsed.error.empty()) return UsageError("modules", parsed.error);
  std::string list;
  for (const BibleModule& module : BibleModules()) {
    const std::string& abbreviation = module.abbreviation;
    // The columns are separated by spaces, so an abbreviation that is empty, contains a blank or
    // only repeats the name is written as "-". The description may contain spaces because it comes
    // last.
    const bool plain = !abbreviation.empty() && abbreviation != module.name &&
                       abbreviation.find_first_of(" \t") == std::string::npos;
    list += module.name + " " + (plain ? abbreviation : "-") + " " + module.description + "\n";
    list += DeuterocanonLine(module);
  }
  // An empty list is no answer when the modules could not be read.
  if (!BlockingConfiguration().empty()) return SwordFailure(InstallAdvice("KJV"));
  // The list is printed in one go after the check above, so a failure there leaves standard output
  // empty.
  return PrintText(list) ? ExitSuccess : SwordFailure("cannot write to standard output");
}

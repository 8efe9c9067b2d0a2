// SPDX-License-Identifier: GPL-2.0-or-later
// `qdp plans`, and the commands that read Bible modules (make, verses,
// modules). Those need the SWORD library, which this program never loads,
// so that `qdp today` stays small and static: they are carried out by
// qdp-sword, kept in the library folder for programs, which this program
// executes in its own place with the same arguments (it keeps this
// process's id, standard output and error, and signals).
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "format_message.h"
#include "plan_catalogue.h"
#include "plan_words.h"
#include "qdp_arguments.h"

namespace {

// qdp-sword by its place relative to this program's folder; the build tree
// keeps the same places as an installation.
#ifndef QDP_SWORD_PROGRAM
#define QDP_SWORD_PROGRAM "qdp-sword"
#endif

constexpr const char* PlansHelp =
    "Usage: qdp plans\n"
    "Lists the reading plans and calendars 'qdp make' makes: name, number of days,\n"
    "description; under each, lines '  - KEY: VALUE': 'name' (what a reader knows\n"
    "the plan by) and 'deuterocanon: yes' for a plan that reads a module's\n"
    "deuterocanonical books when the module has them.\n"
    "\n"
    "  -h, --help   show this help\n";

std::string SwordProgram() {
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return QDP_SWORD_PROGRAM;
  const std::string path(self, size_t(length));
  return path.substr(0, path.rfind('/') + 1) + QDP_SWORD_PROGRAM;
}

int RunWithSword(const char* command, const std::vector<std::string>& args) {
  const std::string program = SwordProgram();
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(command)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  std::fprintf(stderr, "qdp: cannot run %s: %s\n", program.c_str(), std::strerror(errno));
  return ExitFailure;
}

}  // namespace

int RunPlans(const std::vector<std::string>& args) {
  ParsedArguments parsed = ParseArguments(args, {});
  if (parsed.help) return PrintHelp(PlansHelp);
  if (parsed.error.empty() && !parsed.operands.empty()) parsed.error = "takes no operands";
  if (!parsed.error.empty()) return UsageError("plans", parsed.error);
  std::string list;
  const LanguageWords& english = WordsOfLanguage("en");
  for (const PlanInfo& plan : PlanCatalogue()) {
    const PlanWords& words = WordsOfPlan(english, plan);
    list += FormatMessage("%-16s %3zu  %s\n", plan.name, plan.days, words.description);
    list += FormatMessage("  - name: %s\n", words.name);
    if (plan.readsDeuterocanon) list += "  - deuterocanon: yes\n";
  }
  return PrintText(list) ? ExitSuccess : Failure("plans", "cannot write to standard output");
}

int RunMake(const std::vector<std::string>& args) { return RunWithSword("make", args); }
int RunVerses(const std::vector<std::string>& args) { return RunWithSword("verses", args); }
int RunModules(const std::vector<std::string>& args) { return RunWithSword("modules", args); }

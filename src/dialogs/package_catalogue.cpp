// SPDX-License-Identifier: GPL-2.0-or-later
#include "dialogs/package_catalogue.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

constexpr size_t BaseNameLength = 8;
constexpr size_t ModulePartLength = 3;
// No catalogue comes near this; longer lines are cut off the list.
constexpr size_t MaxLineLength = 1000;
// What a line that says more about the plan or module above it starts with.
constexpr const char* AttributeStart = "  - ";

// The names the plans of the catalogue are known by, for a package tool
// whose listing does not give them.
struct KnownPlan {
  const char* id;
  const char* shownName;
};
constexpr KnownPlan KnownPlans[] = {
    {"year", "The Bible in a Year"},
    {"year-two", "The Bible in a Year, Morning and Evening"},
    {"nt", "New Testament, Psalms and Proverbs"},
    {"psalms-proverbs", "Psalms and Proverbs for the Day"},
};

std::vector<std::string> Lines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream stream(output);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.size() <= MaxLineLength) lines.push_back(line);
  }
  return lines;
}

// Cuts the next blank-separated word off the front of rest.
std::string TakeWord(std::string& rest) {
  const size_t start = rest.find_first_not_of(' ');
  if (start == std::string::npos) {
    rest.clear();
    return std::string();
  }
  const size_t end = std::min(rest.find(' ', start), rest.size());
  std::string word = rest.substr(start, end - start);
  const size_t next = rest.find_first_not_of(' ', end);
  rest = next == std::string::npos ? std::string() : rest.substr(next);
  return word;
}

// Splits a line "  - KEY: VALUE" into its key and value; false for a line
// of another form.
bool ParseAttribute(const std::string& line, std::string& key, std::string& value) {
  if (line.rfind(AttributeStart, 0) != 0) return false;
  const std::string rest = line.substr(std::strlen(AttributeStart));
  const size_t colon = rest.find(": ");
  if (colon == std::string::npos || colon == 0 || rest.find(' ') < colon) return false;
  key = rest.substr(0, colon);
  value = rest.substr(colon + 2);
  return true;
}

bool IsPlanName(const std::string& name) {
  if (name.empty() || name[0] == '-') return false;
  for (char c : name) {
    if (!std::islower(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)) && c != '-') {
      return false;
    }
  }
  return true;
}

bool ParseCount(const std::string& word, long& number) {
  if (word.empty() || word.size() > 6 || word.find_first_not_of("0123456789") != std::string::npos) return false;
  number = std::strtol(word.c_str(), nullptr, 10);
  return true;
}

// The letters and digits of text in upper case, at most `length` of them.
std::string NamePart(const std::string& text, size_t length) {
  std::string part;
  for (char c : text) {
    if (part.size() == length) break;
    if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 128) {
      part += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  return part;
}

// A line of the tool's own, "qdp: ..." or "qdp COMMAND: ...": the length
// of "qdp" or "qdp COMMAND", else 0.
size_t ToolPrefixLength(const std::string& line) {
  if (line.rfind("qdp", 0) != 0) return 0;
  const size_t colon = line.find(": ");
  if (colon == 3) return colon;
  const bool command = colon != std::string::npos && line[3] == ' ' && line.find(' ', 4) > colon;
  return command ? colon : 0;
}

void NoteToolLine(ToolErrors& said, std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty() || line.size() > MaxLineLength) return;
  const size_t prefix = ToolPrefixLength(line);
  if (prefix == 0) {
    said.other = line;
  } else if (line.compare(prefix, 11, ": warning: ") != 0) {
    said.error = line;
  }
}

}  // namespace

std::vector<CatalogPlan> ParsePlanList(const std::string& output) {
  std::vector<CatalogPlan> plans;
  CatalogPlan* above = nullptr;  // the plan the lines under it describe; none under a line left out
  for (std::string rest : Lines(output)) {
    std::string key, value;
    if (ParseAttribute(rest, key, value)) {
      if (above != nullptr && key == "name") above->shownName = value;
      if (above != nullptr && key == "deuterocanon") above->readsDeuterocanon = value == "yes";
      continue;
    }
    above = nullptr;
    CatalogPlan plan;
    plan.name = TakeWord(rest);
    if (IsPlanName(plan.name) && ParseCount(TakeWord(rest), plan.days)) {
      plan.description = rest;
      plans.push_back(plan);
      above = &plans.back();
    }
  }
  return plans;
}

std::vector<BibleModule> ParseModuleList(const std::string& output) {
  std::vector<BibleModule> modules;
  BibleModule* above = nullptr;  // the module the lines under it describe; none under a line left out
  for (std::string rest : Lines(output)) {
    std::string key, value;
    if (ParseAttribute(rest, key, value)) {
      if (above != nullptr && key == "deuterocanon") above->deuterocanon = value;
      continue;
    }
    above = nullptr;
    BibleModule module;
    module.name = TakeWord(rest);
    module.abbreviation = TakeWord(rest);
    module.description = rest;
    if (!module.name.empty() && module.name[0] != '-') {
      modules.push_back(module);
      above = &modules.back();
    }
  }
  return modules;
}

bool LastProgress(const std::string& output, long& done, long& total) {
  bool found = false;
  const size_t complete = output.rfind('\n');
  if (complete == std::string::npos) return false;
  for (std::string rest : Lines(output.substr(0, complete + 1))) {
    long first = 0, second = 0;
    if (TakeWord(rest) == "progress" && ParseCount(TakeWord(rest), first) && ParseCount(TakeWord(rest), second) &&
        rest.empty()) {
      done = first;
      total = second;
      found = true;
    }
  }
  return found;
}

std::string PlanShownName(const CatalogPlan& plan) {
  if (!plan.shownName.empty()) return plan.shownName;
  for (const KnownPlan& known : KnownPlans) {
    if (plan.name == known.id) return known.shownName;
  }
  return plan.name;
}

std::string ProgressText(long done, long total) {
  const long books = total - 1;
  if (books < 1 || done > total) return std::to_string(done) + " of " + std::to_string(total) + " steps";
  if (done < books)
    return "reading the Bible module, " + std::to_string(done) + " of " + std::to_string(books) + " books";
  return "writing the package";
}

std::string ModuleShortName(const BibleModule& module) {
  return module.abbreviation.empty() || module.abbreviation == "-" ? module.name : module.abbreviation;
}

std::string PackageFileName(const std::string& plan, const std::string& module) {
  const std::string modulePart = NamePart(module, ModulePartLength);
  std::string base = NamePart(plan, BaseNameLength - modulePart.size()) + modulePart;
  if (base.empty()) base = "PLAN";
  return base + ".QDP";
}

void ReadToolErrors(ToolErrors& said, const std::string& more, bool ended) {
  said.pending += more;
  size_t start = 0;
  for (size_t end; (end = said.pending.find('\n', start)) != std::string::npos; start = end + 1) {
    NoteToolLine(said, said.pending.substr(start, end - start));
  }
  said.pending.erase(0, start);
  // A line too long to be kept is known by its length alone.
  if (said.pending.size() > MaxLineLength + 1) said.pending.resize(MaxLineLength + 1);
  if (ended) {
    NoteToolLine(said, said.pending);
    said.pending.clear();
  }
}

std::string FailureReason(const ToolErrors& said, int exitCode, int signal) {
  const std::string& word = said.error.empty() ? said.other : said.error;
  if (signal == 0) return word.empty() ? "qdp ended with status " + std::to_string(exitCode) + "." : word;
  const char* name = strsignal(signal);
  const std::string killed = "qdp was killed by signal " + std::to_string(signal) + " (" +
                             (name != nullptr ? name : "unknown") + ").";
  return word.empty() ? killed : word + "; then " + killed;
}

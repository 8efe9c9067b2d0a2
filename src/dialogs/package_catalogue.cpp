// SPDX-License-Identifier: GPL-2.0-or-later
#include "dialogs/package_catalogue.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace {

constexpr size_t BaseNameLength = 8;
constexpr size_t ModulePartLength = 3;
// No catalogue comes near this; longer lines are cut off the list.
constexpr size_t MaxLineLength = 1000;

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

}  // namespace

std::vector<CatalogPlan> ParsePlanList(const std::string& output) {
  std::vector<CatalogPlan> plans;
  for (std::string rest : Lines(output)) {
    CatalogPlan plan;
    plan.name = TakeWord(rest);
    if (IsPlanName(plan.name) && ParseCount(TakeWord(rest), plan.days)) {
      plan.description = rest;
      plans.push_back(plan);
    }
  }
  return plans;
}

std::vector<BibleModule> ParseModuleList(const std::string& output) {
  std::vector<BibleModule> modules;
  for (std::string rest : Lines(output)) {
    BibleModule module;
    module.name = TakeWord(rest);
    module.abbreviation = TakeWord(rest);
    module.description = rest;
    if (!module.name.empty() && module.name[0] != '-') modules.push_back(module);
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

std::string ModuleShortName(const BibleModule& module) {
  return module.abbreviation.empty() || module.abbreviation == "-" ? module.name : module.abbreviation;
}

std::string PackageFileName(const std::string& plan, const std::string& module) {
  const std::string modulePart = NamePart(module, ModulePartLength);
  std::string base = NamePart(plan, BaseNameLength - modulePart.size()) + modulePart;
  if (base.empty()) base = "PLAN";
  return base + ".QDP";
}

std::string LastLine(const std::string& text) {
  const std::vector<std::string> lines = Lines(text);
  return lines.empty() ? std::string() : lines.back();
}

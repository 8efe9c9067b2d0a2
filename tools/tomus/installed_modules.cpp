// SPDX-License-Identifier: GPL-2.0-or-later
// The record is text, one entry a line, fields split by tabs:
//   tomus-modules 1
//   variable NAME VALUE|unset
//   watch PATH STATE
//   module NAME ABBREVIATION VERSION DATAPATH
// A value that holds a tab or a line break cannot be recorded; then no
// record is kept.
#include "tools/tomus/installed_modules.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "tools/tomus/user_files.h"

namespace {

constexpr const char* Header = "tomus-modules 1";
// A record of a sane installation is a few kilobytes.
constexpr size_t MaxRecordBytes = 1 << 20;

std::string VariableState(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value ? "=" + std::string(value) : "unset";
}

// The state of a file or folder as one word: "missing", or its type, size,
// modification and change times, device and inode.
std::string FileState(const std::string& path) {
  struct stat state;
  if (stat(path.c_str(), &state) != 0) return "missing";
  return std::to_string(state.st_mode & S_IFMT) + ":" + std::to_string(state.st_size) + ":" +
         std::to_string(state.st_mtim.tv_sec) + "." + std::to_string(state.st_mtim.tv_nsec) + ":" +
         std::to_string(state.st_ctim.tv_sec) + "." + std::to_string(state.st_ctim.tv_nsec) + ":" +
         std::to_string(state.st_dev) + ":" + std::to_string(state.st_ino);
}

// Tabs and line breaks would split the record; a NUL cuts a path short, so
// that another file's state would be compared.
bool Recordable(const std::string& field) {
  return field.find_first_of(std::string_view("\t\n\r\0", 4)) == std::string::npos;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
    fields.push_back(line.substr(start, tab - start));
  }
  fields.push_back(line.substr(start));
  return fields;
}

}  // namespace

void RecordStates(InstalledModules* installed) {
  installed->watchedStates.clear();
  for (const std::string& path : installed->watched) installed->watchedStates.push_back(FileState(path));
  installed->variableStates.clear();
  for (const std::string& name : installed->variables) installed->variableStates.push_back(VariableState(name));
}

std::string InstalledModulesPath() {
  const std::string directory = UserDirectory("XDG_CACHE_HOME", ".cache");
  return directory.empty() ? std::string() : directory + "/modules";
}

void KeepInstalledModules(const InstalledModules& installed) {
  const std::string path = InstalledModulesPath();
  if (path.empty()) return;
  std::string text = std::string(Header) + "\n";
  bool recordable = true;
  auto add = [&](std::initializer_list<std::string> fields) {
    std::string line;
    for (const std::string& field : fields) {
      recordable = recordable && Recordable(field);
      line += (line.empty() ? "" : "\t") + field;
    }
    text += line + "\n";
  };
  for (size_t i = 0; i < installed.variables.size(); ++i)
    add({"variable", installed.variables[i], installed.variableStates[i]});
  for (size_t i = 0; i < installed.watched.size(); ++i)
    add({"watch", installed.watched[i], installed.watchedStates[i]});
  for (size_t i = 0; i < installed.modules.size(); ++i) {
    const BibleModule& module = installed.modules[i];
    add({"module", module.name, module.abbreviation, installed.versions[i], installed.dataPaths[i]});
  }
  if (!recordable || !WriteFileAtomically(path, text)) unlink(path.c_str());
}

bool ReadInstalledModules(InstalledModules* installed) {
  *installed = InstalledModules{};
  const std::string path = InstalledModulesPath();
  if (path.empty()) return false;
  std::string text;
  if (!ReadSmallFile(path, MaxRecordBytes, &text)) return false;
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != Header) return false;
  while (std::getline(lines, line)) {
    const std::vector<std::string> fields = Fields(line);
    // What could not have been written is not read either.
    if (!std::all_of(fields.begin(), fields.end(), Recordable)) return false;
    if (fields[0] == "variable" && fields.size() == 3) {
      if (VariableState(fields[1]) != fields[2]) return false;
      installed->variables.push_back(fields[1]);
      installed->variableStates.push_back(fields[2]);
    } else if (fields[0] == "watch" && fields.size() == 3) {
      if (FileState(fields[1]) != fields[2]) return false;
      installed->watched.push_back(fields[1]);
      installed->watchedStates.push_back(fields[2]);
    } else if (fields[0] == "module" && fields.size() == 5) {
      installed->modules.push_back({fields[1], fields[2], {}});
      installed->versions.push_back(fields[3]);
      installed->dataPaths.push_back(fields[4]);
    } else {
      return false;
    }
  }
  return !text.empty() && text.back() == '\n';
}

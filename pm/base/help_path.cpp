// SPDX-License-Identifier: GPL-2.0-or-later
// The help library search: the folder the program runs in, the folders the
// HELP variable lists, and last the installed copy, so a library of one's
// own overrides the one that came with the program.
#include "base/help_path.h"

#include <cstdlib>
#include <vector>

#include "pm/desktop.h"
#include "pm/dos.h"

namespace {

// The name as spelled on disk of the plain file in `folder` that matches
// bareName ignoring letter case, joined to the folder; empty when none.
std::string FindInFolder(const std::string& folder, const std::string& bareName) {
  const std::string pattern = folder.empty() ? bareName : folder + "/" + bareName;
  HDIR search = HDIR_CREATE;
  FILEFINDBUF3 found;
  ULONG count = 1;
  if (DosFindFirst(pattern.c_str(), &search, FILE_NORMAL, &found, sizeof found, &count, FIL_STANDARD) != NO_ERROR) {
    return std::string();
  }
  DosFindClose(search);
  const std::string name(found.achName, found.cchName);
  return folder.empty() ? name : folder + "/" + name;
}

std::vector<std::string> SearchFolders(const std::string& searchPath) {
  std::vector<std::string> folders;
  size_t start = 0;
  while (start <= searchPath.size()) {
    size_t end = searchPath.find(':', start);
    if (end == std::string::npos) end = searchPath.size();
    if (end > start) folders.push_back(searchPath.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

}  // namespace

std::string PmFindHelpLibrary(const std::string& bareName, const std::string& searchPath,
                              const std::string& dataFolder) {
  if (bareName.empty() || bareName.find_first_of("/*?") != std::string::npos) return std::string();
  std::string found = FindInFolder(std::string(), bareName);
  for (const std::string& folder : SearchFolders(searchPath)) {
    if (!found.empty()) break;
    found = FindInFolder(folder, bareName);
  }
  if (found.empty() && !dataFolder.empty()) found = FindInFolder(dataFolder, bareName);
  return found;
}

std::string PmLocateHelpLibrary(const std::string& bareName) {
  const char* helpPath = std::getenv("HELP");
  return PmFindHelpLibrary(bareName, helpPath ? helpPath : "", PmInstalledDataDirectory());
}

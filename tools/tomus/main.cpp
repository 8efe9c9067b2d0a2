// SPDX-License-Identifier: GPL-2.0-or-later
// Tomus, a concordance for Quillday on the SWORD library. This front loads
// neither SWORD nor the window layer: it answers --help, --version and a
// search whose index is current in the cache itself, which takes a few
// milliseconds, and hands everything else to the full program (with SWORD
// and the window) by executing it in its place with the same arguments.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "pm/process.h"
#include "tools/tomus/options.h"
#include "tools/tomus/quick_search.h"
#include "tools/tomus/user_files.h"

namespace {

// The full program, by its place relative to this one's folder.
#ifndef TOMUS_FULL_PROGRAM
#define TOMUS_FULL_PROGRAM "tomus-full"
#endif

std::string FullProgram() {
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return TOMUS_FULL_PROGRAM;
  const std::string path(self, size_t(length));
  return path.substr(0, path.rfind('/') + 1) + TOMUS_FULL_PROGRAM;
}

}  // namespace

int main(int argc, char** argv) {
  PmOpenStandardStreams();
  Options options;
  if (!ReadOptions(argc, argv, &options)) return 2;
  if (options.action == Options::Action::Help || options.action == Options::Action::Version) {
    return PrintHelpOrVersion(options);
  }
  LeaveWorkingFolder();
  int status = 0;
  if (SearchFromCache(options, &status)) return status;
  const std::string full = FullProgram();
  execv(full.c_str(), argv);
  std::fprintf(stderr, "tomus: cannot run %s: %s\n", full.c_str(), std::strerror(errno));
  return 1;
}

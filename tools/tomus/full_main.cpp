// SPDX-License-Identifier: GPL-2.0-or-later
// Tomus with SWORD and its window, started by Tomus's front (main.cpp) for
// whatever the front cannot answer from the cache. With --show or --search
// it prints and ends; otherwise it opens its window and waits for
// references from Quillday's concordance links.
#include "pm/process.h"
#include "tools/tomus/options.h"
#include "tools/tomus/tomus_app.h"
#include "tools/tomus/user_files.h"

int main(int argc, char** argv) {
  PmOpenStandardStreams();
  Options options;
  if (!ReadOptions(argc, argv, &options)) return 2;
  LeaveWorkingFolder();
  if (options.action != Options::Action::Window) return RunCommand(options);
  return RunWindow({options.module, options.forwardXiphos});
}

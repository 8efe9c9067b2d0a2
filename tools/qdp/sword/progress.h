// SPDX-License-Identifier: GPL-2.0-or-later
// How far a long command has come: "progress DONE TOTAL" lines on standard
// output for a program that asked for them (--progress), or a bar on
// standard error when that is a terminal, or nothing.
#pragma once

#include <cstddef>
#include <string>

struct Progress {
  bool lines = false;  // --progress: lines for a program
  bool bar = false;    // a bar on the terminal
  std::string label;   // shown before the bar
  int shownPercent = -1;
};

// The progress a command shows: lines when asked for, else a bar when
// `wantBar` and standard error is a terminal.
Progress StartProgress(bool lines, bool wantBar, const std::string& label);

void ShowProgress(Progress& progress, size_t done, size_t total);

// Ends the bar's line, so that later messages start on a line of their own.
void EndProgress(Progress& progress);

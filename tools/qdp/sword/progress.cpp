// SPDX-License-Identifier: GPL-2.0-or-later
#include "progress.h"

#include <unistd.h>

#include <cstdio>

Progress StartProgress(bool lines, bool wantBar, const std::string& label) {
  Progress progress;
  progress.lines = lines;
  // Lines for a program rule out the bar, even on a terminal.
  progress.bar = !lines && wantBar && isatty(STDERR_FILENO);
  progress.label = label;
  return progress;
}

void ShowProgress(Progress& progress, size_t done, size_t total) {
  if (progress.lines) {
    std::printf("progress %zu %zu\n", done, total);
    // Without the flush, lines sent into a pipe would wait in the buffer and reach the program
    // late.
    std::fflush(stdout);
  }
  if (!progress.bar || total == 0) return;
  const int percent = int(done * 100 / total);
  // The bar is redrawn only when the percentage changes. 7 of 27 gives 25 percent and 7 of the 30
  // places, both rounded down.
  if (percent == progress.shownPercent) return;
  progress.shownPercent = percent;
  constexpr int Width = 30;
  const int filled = percent * Width / 100;
  std::fprintf(stderr, "\r%s [%s%s] %3d%%", progress.label.c_str(), std::string(size_t(filled), '#').c_str(),
               std::string(size_t(Width - filled), ' ').c_str(), percent);
  std::fflush(stderr);
}

void EndProgress(Progress& progress) {
  // A bar that was never drawn needs no line end, and the reset keeps a second call from adding
  // another.
  if (progress.bar && progress.shownPercent >= 0) std::fputc('\n', stderr);
  progress.shownPercent = -1;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// The heap while the user steps through the days (Ctrl+Right): the
// program's window over the sample folder, stepped day by day by
// the menu's command, each step drawn before the next. After a warm-up of
// 500 steps (caches of fonts and glyphs fill), the heap in use (mallinfo2)
// is measured after 2,000 and after 8,000 more steps. Goal: no growth per
// step (heap_per_step_bytes near 0; the 8,000-step growth not above the
// 2,000-step one).
//
//   xvfb-run -a <build>/bench/step_memory_bench
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "pm/win.h"
#include "resources/ids.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "shell/startup.h"

namespace {

// The sample folder a first start fills the reading folder with: plans,
// pictures, a quiz, a verse a day and the settings.
void CopySamples(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(QD_SAMPLES_DIR)) {
    if (entry.is_regular_file() && std::isupper(static_cast<unsigned char>(entry.path().extension().string()[1]))) {
      std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
    }
  }
}

void Pump() {
  QMSG message;
  while (WinPeekMsg(hab, &message, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &message);
}

void StepForward(int steps) {
  for (int i = 0; i < steps; ++i) {
    WinSendMsg(ClientWindow, WM_COMMAND, MPFROMSHORT(CmdDayForward), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    Pump();
  }
}

size_t HeapInUse() {
  malloc_trim(0);
  return mallinfo2().uordblks;
}

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

bool StartInNewFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quillday-step-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return false;
  std::filesystem::current_path(pattern);
  setenv("USER_INI", (pattern + "/OS2.INI").c_str(), 1);
  CopySamples(pattern);
  if (!OpenWindowSystem() || CreateProgramWindow() != StartupContinues) return false;
  LoadSettings();
  LoadFirstDay();
  ShowMainWindow();
  Pump();
  return true;
}

void BM_StepDays(benchmark::State& state) {
  static const bool started = StartInNewFolder();
  if (!started) {
    state.SkipWithError("cannot open the program's window (no display?)");
    return;
  }
  const int steps = int(state.range(0));
  for (auto _ : state) {
    StepForward(500);
    const size_t heapBefore = HeapInUse();
    const long residentBefore = ResidentKilobytes();
    StepForward(steps);
    const size_t heapAfter = HeapInUse();
    state.counters["heap_growth_bytes"] = double(heapAfter) - double(heapBefore);
    state.counters["heap_per_step_bytes"] = (double(heapAfter) - double(heapBefore)) / steps;
    state.counters["rss_growth_kb"] = double(ResidentKilobytes() - residentBefore);
  }
}
BENCHMARK(BM_StepDays)->Arg(2000)->Arg(8000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

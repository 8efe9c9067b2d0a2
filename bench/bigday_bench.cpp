// SPDX-License-Identifier: GPL-2.0-or-later
// A day of 30 KB of text in one package: the load, layout and first paint
// of the day (Relayout with reload, then the paint of the whole client
// window), and one scroll step (a line down, then the repaint) in a client
// window of 400 x 400 pixels with Liberation Serif at 18 pixels, as the
// program's client window does them. Each runs on two days: plain text
// (passages/0), and passages set out with layout codes as qdp make --text
// writes them, under chapter headings, in paragraphs, with verse numbers
// (passages/1). Goals: the load, layout and first paint within 5 ms, a
// scroll step's repaint within 4 ms.
//
//   QT_QPA_PLATFORM=offscreen <build>/bench/bigday_bench --benchmark_repetitions=5 \
//       --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../tests/support/package_writer.h"
#include "bench_window.h"
#include "days/day_index.h"
#include "display/paint_day.h"
#include "display/scroll.h"
#include "packages/entry_list.h"
#include "packages/package_layout.h"
#include "pm/prf.h"
#include "pm/win.h"
#include "shell/globals.h"

namespace {

namespace pw = package_writer;

constexpr size_t DayBytes = 30 * 1024;
constexpr const char* PackageName = "BIGDAY.QDP";

long Paints = 0;

constexpr const char* Verse =
    "And God said, Let the waters under the heaven be gathered together unto one place, and let the dry land "
    "appear: and it was so.";

// Verses of ordinary length until the day holds DayBytes bytes.
std::string PlainText() {
  std::string text;
  while (text.size() < DayBytes) text += std::string(Verse) + " ";
  return text;
}

// The same verses as qdp make --text sets them out: the day's references,
// then chapters of 25 verses under their headings, a paragraph every four
// verses, each verse number marked.
std::string PassagesText() {
  std::string text = "Genesis 1-10";
  for (int n = 0; text.size() < DayBytes; ++n) {
    const int chapter = n / 25 + 1;
    const int verse = n % 25 + 1;
    if (verse == 1) text += std::string(" ") + HeadingCode + "Genesis " + std::to_string(chapter) + ParagraphCode;
    text += ' ';
    if (verse % 4 == 0) text += ParagraphCode;
    text += VerseNumberCode + std::to_string(verse) + " " + Verse;
  }
  return text;
}

// The day in records of 255 bytes, with a reference.
pw::Package BigDayPackage(bool passages) {
  std::string text = passages ? PassagesText() : PlainText();
  text.resize(DayBytes);
  text += "~Genesis 1";
  pw::Package package;
  package.Titles = {{"A Long Day"}};
  package.Marker = '~';
  package.LayoutByte = passages ? LayoutCodesOn : 0;
  for (auto& slot : package.Slots) {
    for (size_t at = 0; at < text.size(); at += 255) slot.push_back(text.substr(at, 255));
  }
  return package;
}

void WriteBigDay(bool passages) { pw::WriteFile(PackageName, pw::Build(BigDayPackage(passages))); }

std::filesystem::path MakeFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quillday-bigday-XXXXXX").string();
  const std::filesystem::path folder = mkdtemp(pattern.data());
  std::filesystem::current_path(folder);
  const HINI profile = PrfOpenProfile(hab, ProfileFileName);
  const SHORT size = 18;
  PrfWriteProfileString(profile, ProfileAppName, (std::string(PackageName) + "_fontname").c_str(), "Liberation Serif");
  PrfWriteProfileData(profile, ProfileAppName, (std::string(PackageName) + "_fontsize").c_str(), &size, sizeof size);
  PrfCloseProfile(profile);
  return folder;
}

// The program's client window as far as showing the day goes.
MRESULT BenchClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT:
      PaintDay(hwnd, 1);
      ++Paints;
      return 0;
    case WM_VSCROLL: return ScrollClient(hwnd, msg, mp1, mp2);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

void CheckPainted(benchmark::State& state, long paintsBefore) {
  if (Paints - paintsBefore != long(state.iterations())) state.SkipWithError("not every step was painted");
  if (EntryList == nullptr) state.SkipWithError("the day has no reading");
  state.counters["text height"] = ScrollState.TextHeight;
}

void BM_LoadLayoutFirstPaint(benchmark::State& state) {
  WriteBigDay(state.range(0) != 0);
  const long before = Paints;
  for (auto _ : state) {
    Relayout(1);
    WinUpdateWindow(ClientWindow);
  }
  CheckPainted(state, before);
}
BENCHMARK(BM_LoadLayoutFirstPaint)->ArgName("passages")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A line down per step; at the end of the day the view goes back to the top
// (a step too).
void BM_ScrollStep(benchmark::State& state) {
  WriteBigDay(state.range(0) != 0);
  Relayout(1);
  WinUpdateWindow(ClientWindow);
  const long before = Paints;
  for (auto _ : state) {
    const USHORT command = ScrollState.ScrollPosition < ScrollState.ScrollRange ? SB_LINEDOWN : SB_SLIDERPOSITION;
    WinSendMsg(ClientWindow, WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL), MPFROM2SHORT(0, command));
    WinUpdateWindow(ClientWindow);
  }
  CheckPainted(state, before);
  state.counters["scroll range"] = ScrollState.ScrollRange;
}
BENCHMARK(BM_ScrollStep)->ArgName("passages")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("USER_INI", "OS2.INI", 1);
  setenv("SYSTEM_INI", "OS2SYS.INI", 1);
  ::benchmark::Initialize(&argc, argv);
  if (!OpenBenchWindow(BenchClientProc)) return 1;
  // Shown, and its first messages handled, so that repaints reach the client.
  WinShowWindow(MainFrame, TRUE);
  QMSG message;
  while (WinPeekMsg(hab, &message, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &message);

  const std::filesystem::path previous = std::filesystem::current_path();
  const std::filesystem::path folder = MakeFolder();
  Settings = InitialSettings;
  Settings.QuoteMethod = QuoteMethodDate;
  CopyField(DefaultFace, DefaultFaceSize, "Liberation Serif");
  RefreshCurrentDate();
  // The first load also loads Qt's font database and the fonts (some 20 to
  // 30 ms, once per run); the benchmarks time what follows.
  WriteBigDay(true);
  Relayout(1);
  WinUpdateWindow(ClientWindow);
  ::benchmark::RunSpecifiedBenchmarks();
  FreeEntryList();
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
  WinDestroyWindow(MainFrame);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  return 0;
}

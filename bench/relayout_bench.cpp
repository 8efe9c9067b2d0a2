// SPDX-License-Identifier: GPL-2.0-or-later
// A relayout of a realistic day with real fonts: five readings of 20 to 200
// words in Liberation Serif at 18 pixels, with titles and references, in a
// client window of 400 x 400 pixels (the window's first size). Relayout
// measures the whole day once (PaintDay with painting off) and sets up the
// scroll bar; the measuring pass is also timed alone. Goal: a relayout in
// at most 1 ms.
//
//   QT_QPA_PLATFORM=offscreen build-gpi/bench/relayout_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "bench_window.h"
#include "display/paint_day.h"
#include "display/scroll.h"
#include "packages/entry_list.h"
#include "pm/win.h"
#include "shell/globals.h"

namespace {

// Genesis 1:1-12, King James Version.
constexpr const char* Passage =
    "In the beginning God created the heaven and the earth. And the earth was without form, and void; and "
    "darkness was upon the face of the deep. And the Spirit of God moved upon the face of the waters. And God "
    "said, Let there be light: and there was light. And God saw the light, that it was good: and God divided "
    "the light from the darkness. And God called the light Day, and the darkness he called Night. And the "
    "evening and the morning were the first day. And God said, Let there be a firmament in the midst of the "
    "waters, and let it divide the waters from the waters. And God made the firmament, and divided the waters "
    "which were under the firmament from the waters which were above the firmament: and it was so. And God "
    "called the firmament Heaven. And the evening and the morning were the second day. And God said, Let the "
    "waters under the heaven be gathered together unto one place, and let the dry land appear: and it was so. "
    "And God called the dry land Earth; and the gathering together of the waters called he Seas: and God saw "
    "that it was good. And God said, Let the earth bring forth grass, the herb yielding seed, and the fruit "
    "tree yielding fruit after his kind, whose seed is in itself, upon the earth: and it was so. And the earth "
    "brought forth grass, and herb yielding seed after his kind, and the tree yielding fruit, whose seed was "
    "in itself, after his kind: and God saw that it was good.";

std::string FirstWords(int count) {
  std::istringstream words(Passage);
  std::string text, word;
  for (int i = 0; i < count && words >> word; ++i) text += (i ? " " : "") + word;
  return text;
}

// A reading as LoadDay makes it: the text in pieces of up to 255 characters.
PackageEntry* NewReading(const char* title, const std::string& text, char marker, const char* reference) {
  auto* entry = new PackageEntry{};
  CopyField(entry->Title, TitleSize, title);
  CopyField(entry->Reference, ReferenceSize, reference);
  CopyField(entry->FaceName, FaceNameSize, "Liberation Serif");
  entry->Marker = marker;
  entry->FontSize = 18;
  TextPiece* piece = &entry->FirstPiece;
  for (size_t at = 0;; piece = piece->Next = new TextPiece{}) {
    const std::string part = text.substr(at, TextPieceSize - 1);
    CopyField(piece->Text, TextPieceSize, part.c_str());
    at += part.size();
    if (at >= text.size()) break;
  }
  return entry;
}

void UseRealisticDay() {
  const std::vector<PackageEntry*> readings = {
      NewReading("Daily Verse", FirstWords(20), '-', "Genesis 1:1-2"),
      NewReading("Proverbs", FirstWords(60), '~', "Genesis 1:1-4"),
      NewReading("Bible Quiz", FirstWords(110), '\\', "Genesis 1:6"),
      NewReading("Year Plan", FirstWords(160), '|', "Genesis 1:1-9"),
      NewReading("Greek Text", FirstWords(200), '-', "Genesis 1:1-12"),
  };
  for (size_t i = 0; i + 1 < readings.size(); ++i) readings[i]->Next = readings[i + 1];
  EntryList = readings.front();
}

void BM_Relayout(benchmark::State& state) {
  for (auto _ : state) Relayout(0);
  state.counters["text height"] = ScrollState.TextHeight;
}
BENCHMARK(BM_Relayout)->Unit(benchmark::kMicrosecond);

void BM_MeasuringPass(benchmark::State& state) {
  for (auto _ : state) PaintDay(ClientWindow, 0);
}
BENCHMARK(BM_MeasuringPass)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::benchmark::Initialize(&argc, argv);
  if (!OpenBenchWindow(WinDefWindowProc)) return 1;
  CopyField(DefaultFace, DefaultFaceSize, "Times New Roman");
  UseRealisticDay();
  // The first relayout also loads Qt's font database and the fonts (some
  // 20 to 30 ms, once per run); the benchmarks time the relayouts after it.
  Relayout(0);
  ::benchmark::RunSpecifiedBenchmarks();
  FreeEntryList();
  WinDestroyWindow(MainFrame);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  return 0;
}

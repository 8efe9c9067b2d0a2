// SPDX-License-Identifier: GPL-2.0-or-later
// The help library with the worst files the help manager accepts (4 MiB,
// the largest it reads): an index of as many entries as fit, as many
// panels as ids allow, one list item or one word of 4 MB in panel 2420, a
// panel of 4 MB of ordinary prose, of emphasis that changes at every
// letter, or of one-letter paragraphs. Each is read, and its page is
// shown in the help window and laid out at the window's width, as opening
// it does. Goal: every step under a second (the help must never freeze the
// program), and in practice well under it.
//
//   QT_QPA_PLATFORM=offscreen build/bench/help_bench
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextBrowser>
#include <cstdlib>
#include <string>

#include "win/help_library.h"
#include "win/help_viewer.h"

namespace {

constexpr size_t Size = PmHelpMaxLibrarySize;

// Lines appended until the next one would pass the size limit.
template <typename Line>
std::string Fill(std::string text, Line line) {
  for (size_t n = 0;; ++n) {
    const std::string next = line(n);
    if (text.size() + next.size() > Size) return text;
    text += next;
  }
}

std::string IndexOfEntries() {
  return Fill(":h1 res=2420.Package Settings\n:p.Entries follow.\n",
              [](size_t n) { return ":i1.entry number " + std::to_string(n) + "\n"; });
}

std::string ManyPanels() {
  return Fill("", [](size_t n) {
    if (n >= 65535) return std::string(Size, ' ');  // ids are used up: stop
    return ":h" + std::to_string(1 + n % 3) + " res=" + std::to_string(n + 1) + ".Panel " + std::to_string(n) +
           "\n:p.Some words of panel " + std::to_string(n) + ".\n";
  });
}

std::string OneBigListItem() {
  return Fill(":h1 res=2420.Package Settings\n:ul.\n:li.", [](size_t n) { return n % 12 ? "words " : "words\n"; });
}

std::string OneBigWord() {
  std::string text = ":h1 res=2420.Package Settings\n:p.";
  text.append(Size - text.size(), 'w');
  return text;
}

std::string BigProse() {
  return Fill(":h1 res=2420.Package Settings\n:p.",
              [](size_t n) { return n % 40 == 39 ? "\n:p.A new paragraph begins.\n" : "Some words of prose, "; });
}

std::string EmphasisAtEveryLetter() {
  return Fill(":h1 res=2420.Package Settings\n:p.", [](size_t n) { return n % 2 ? ":ehp2.w" : ":hp2.w"; });
}

std::string ManyParagraphs() {
  return Fill(":h1 res=2420.Package Settings\n", [](size_t) { return std::string(":p.x\n"); });
}

struct Shape {
  const char* name;
  std::string (*make)();
  PmHelpPage page;
};

const Shape Shapes[] = {
    {"IndexOfEntries", IndexOfEntries, {PmHelpPageKind::Index, 0}},
    {"ManyPanels/Index", ManyPanels, {PmHelpPageKind::Index, 0}},
    {"ManyPanels/Contents", ManyPanels, {PmHelpPageKind::Contents, 0}},
    {"OneBigListItem", OneBigListItem, {PmHelpPageKind::Panel, 2420}},
    {"OneBigWord", OneBigWord, {PmHelpPageKind::Panel, 2420}},
    {"BigProse", BigProse, {PmHelpPageKind::Panel, 2420}},
    {"EmphasisAtEveryLetter", EmphasisAtEveryLetter, {PmHelpPageKind::Panel, 2420}},
    {"ManyParagraphs", ManyParagraphs, {PmHelpPageKind::Panel, 2420}},
};

void Read(benchmark::State& state, const Shape* shape) {
  const std::string bytes = shape->make();
  for (auto _ : state) benchmark::DoNotOptimize(PmParseHelpLibrary(bytes));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// Shows the page in a fresh help window and lays it out, as the first
// request for it does.
void Show(benchmark::State& state, const Shape* shape) {
  const PmHelpLibrary library = PmParseHelpLibrary(shape->make());
  for (auto _ : state) {
    PmHelpViewer viewer(QStringLiteral("Help"), library);
    viewer.ShowPage(shape->page);
    QTextDocument* document = viewer.Browser()->document();
    benchmark::DoNotOptimize(document->documentLayout()->documentSize());
  }
}

void Search(benchmark::State& state, const Shape* shape) {
  const PmHelpLibrary library = PmParseHelpLibrary(shape->make());
  for (auto _ : state) benchmark::DoNotOptimize(PmSearchHelpLibrary(library, "words panel"));
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  for (const Shape& shape : Shapes) {
    benchmark::RegisterBenchmark((std::string("Read/") + shape.name).c_str(), Read, &shape)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("Show/") + shape.name).c_str(), Show, &shape)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark((std::string("Search/") + shape.name).c_str(), Search, &shape)
        ->Unit(benchmark::kMillisecond);
  }
  // The first help window loads the fonts; that is start-up, not showing.
  {
    PmHelpViewer warmUp(QStringLiteral("Help"), PmParseHelpLibrary(":h1 res=1.Warm up\n:p.Words.\n"));
    warmUp.ShowPage(PmHelpPage{PmHelpPageKind::Panel, 1});
    warmUp.Browser()->document()->documentLayout()->documentSize();
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// The window's commands. A passage is shown in its chapters (at most ten),
// its verses banded; results show each verse with its reference and the
// matched words marked, under a line with their count. Whatever goes
// wrong is said in the pane where the user looked for the answer.
#include <algorithm>
#include <cstdio>

#include "pm/front.h"
#include "tools/tomus/search_limit.h"
#include "tools/tomus/text_view.h"
#include "tools/tomus/tomus_settings.h"
#include "tools/tomus/tomus_state.h"
#include "tools/tomus/tomus_text.h"
#include "tools/tomus/tomus_xiphos.h"
#include "tools/tomus/words.h"

namespace {

// Limits both the chapter span tested in VersesToShow and what ChaptersAround is asked for, so
// change the two uses together.
constexpr int MaxChapters = 10;
constexpr size_t MaxPassageVerses = 2000;
constexpr size_t MaxResultsShown = 500;

// Finds a control through the client handle that StartTomus stores, so nothing here may run before
// that.
HWND Pane(ULONG id) { return WinWindowFromID(TomusState().client, id); }

void Log(const std::string& line) {
  std::printf("tomus: %s\n", line.c_str());
  std::fflush(stdout);
}

// Replaces the whole pane with one paragraph, number 0. The text must still be UTF-8, since it is
// converted for display here.
void ShowMessage(ULONG pane, const std::string& utf8) {
  ViewParagraph paragraph;
  paragraph.style = ViewParagraph::Style::Message;
  paragraph.text = ForDisplay(utf8);
  SetViewParagraphs(Pane(pane), {paragraph});
}

std::string ModuleLabel(const BibleModule& module) { return module.abbreviation + " - " + module.description; }

// With "John 3:16" and module KJV the title is "Tomus - John 3:16 (KJV)"; with an empty name it is
// "Tomus (KJV)".
void SetTitle(const std::string& shown) {
  const Tomus& tomus = TomusState();
  std::string title = "Tomus";
  if (!shown.empty()) title += " - " + shown;
  if (tomus.module) title += " (" + tomus.module->abbreviation + ")";
  WinSetWindowText(tomus.frame, ForDisplay(title).c_str());
}

void UpdateHistoryButtons() {
  const Tomus& tomus = TomusState();
  WinEnableWindow(Pane(IdBack), tomus.historyAt > 0 && !tomus.history.empty());
  // Adding one to historyAt, rather than taking one from the size, keeps the test right for an
  // empty history, where the unsigned size would wrap round.
  WinEnableWindow(Pane(IdForward), tomus.historyAt + 1 < tomus.history.size());
}

// historyAt is the index of the entry being shown, or 0 while the history is empty. Recording cuts
// off what lay ahead: with A, B, C and historyAt 0, recording D leaves A, D and historyAt 1.
void Record(const std::string& name) {
  Tomus& tomus = TomusState();
  if (tomus.historyAt < tomus.history.size()) {
    tomus.history.resize(tomus.historyAt + 1);
    // The cut comes before this test, so showing the current entry again adds no duplicate but
    // still drops the forward entries. The list cannot be empty here, because historyAt was below
    // its size.
    if (tomus.history.back() == name) return UpdateHistoryButtons();
  }
  tomus.history.push_back(name);
  tomus.historyAt = tomus.history.size() - 1;
  UpdateHistoryButtons();
}

// The verses to show around a passage: its chapters when they are few and
// in one book, else the passage's own verses.
std::vector<Verse> VersesToShow(const BibleModule& module, const Passage& passage) {
  // The passage needs at least one range, as front and back are read unchecked.
  const VerseId& first = passage.ranges.front().first;
  const VerseId& last = passage.ranges.back().second;
  const bool oneBook = std::all_of(passage.ranges.begin(), passage.ranges.end(), [&](const auto& range) {
    return range.first.testament == first.testament && range.first.book == first.book &&
           range.second.testament == first.testament && range.second.book == first.book;
  });
  // Chapters 8 to 12 differ by 4 and are shown whole. Chapters 1 to 10 differ by 9 and still fit,
  // while 1 to 11 differ by 10 and give just the passage's own verses.
  if (oneBook && last.chapter - first.chapter < MaxChapters) return ChaptersAround(module, passage, MaxChapters);
  return PassageVerses(module, passage, MaxPassageVerses);
}

// Shows a passage in its chapters; false (and why, in the pane) when the
// module has no text for it.
bool ShowPassage(const Passage& passage) {
  // The module pointer is followed unchecked, so callers must know that a module is chosen.
  const BibleModule& module = *TomusState().module;
  std::string damage;
  if (!ModuleReadable(module, &damage)) {
    ShowMessage(IdPassage, "Tomus could not read " + ModuleLabel(module) + ": " + damage +
                               ". Reinstall the module: " + InstallAdvice(module.abbreviation));
    return false;
  }
  const std::vector<Verse> verses = VersesToShow(module, passage);
  if (!AnyText(verses)) {
    ShowMessage(IdPassage, "Tomus could not read the text of " + passage.name + " in " + ModuleLabel(module) +
                               ". Reinstall the module: " + InstallAdvice(module.abbreviation));
    return false;
  }
  std::vector<ViewParagraph> paragraphs;
  int firstMarked = -1;
  std::string chapter;
  for (const Verse& verse : verses) {
    // The part before the last colon names the chapter: "John 3:16" and "John 3:17" share the
    // heading "John 3", and "John 4:1" starts another. As chapter begins empty, the first verse
    // gets a heading too.
    const size_t colon = verse.reference.rfind(':');
    if (verse.reference.compare(0, colon, chapter) != 0 || chapter.size() != colon) {
      chapter = verse.reference.substr(0, colon);
      paragraphs.push_back({ViewParagraph::Style::Heading, ForDisplay(chapter), false, {}});
    }
    const bool marked = InPassage(passage, verse.id);
    // Taken before the verse is added, so it is the index the verse will get, headings included.
    // After one heading and 15 verses the size is 16, and the next paragraph has index 16.
    if (marked && firstMarked < 0) firstMarked = int(paragraphs.size());
    paragraphs.push_back(
        {ViewParagraph::Style::Text, std::to_string(verse.id.verse) + " " + ForDisplay(verse.text), marked, {}});
  }
  // If no verse lies in the passage, firstMarked is still -1 and the pane starts at paragraph 0.
  SetViewParagraphs(Pane(IdPassage), std::move(paragraphs), std::max(firstMarked, 0));
  // The typed text gives way to the passage's own name once it is shown; after a failure the
  // user's text stays for correcting.
  WinSetWindowText(Pane(IdReference), ForDisplay(passage.name).c_str());
  SetTitle(passage.name);
  return true;
}

// Shows a passage by name; false (and the reason shown) when it names none
// or the module has no text for it.
bool ShowByName(const std::string& reference, std::string* reason) {
  // Parses the name anew against the current module, which may have changed since the name was
  // stored. It leaves the history alone, so that GoBack and GoForward can use it without cutting
  // off entries.
  Passage passage;
  if (!ParseReference(*TomusState().module, reference, &passage, reason)) {
    ShowMessage(IdPassage, "Tomus cannot find \"" + reference + "\": " + *reason + ".");
    return false;
  }
  if (!ShowPassage(passage)) {
    *reason = "the module has no text for it";
    return false;
  }
  return true;
}

// Brings the window to the front and gives it the focus, as far as the
// desktop lets a program do that.
void ComeForward() {
  PmBringToFront(TomusState().frame);
  WinSetFocus(HWND_DESKTOP, Pane(IdReference));
}

bool EnsureIndex() {
  Tomus& tomus = TomusState();
  if (tomus.index) return true;
  ShowMessage(IdResults, "Preparing the search index of " + ModuleLabel(*tomus.module) + " (done once)...");
  // Loading the index holds up the window's thread, so the message has to be painted now;
  // otherwise it would appear after the work it announces.
  WinUpdateWindow(Pane(IdResults));
  std::string note;
  tomus.index = std::make_unique<WordIndex>(LoadIndex(*tomus.module, &note));
  if (!note.empty()) Log(note);
  // No index is kept from a module that could not be read: the next search
  // tries again, and finds the module repaired.
  if (tomus.index->VerseCount() == 0) tomus.index.reset();
  return tomus.index != nullptr;
}

std::string LimitName(const SearchQuery& query) {
  if (query.book) {
    for (const Book& book : BooksOf(*TomusState().module)) {
      // A book is known by testament and number together. If none matches, the name falls back to
      // the testament or the whole Bible.
      if (book.testament == query.testament && book.book == query.book) return book.name;
    }
  }
  return query.testament == 1 ? "the Old Testament" : query.testament == 2 ? "the New Testament" : "the whole Bible";
}

std::string CountLine(const SearchQuery& query, size_t count, const std::string& words) {
  const char* kind = query.mode == SearchMode::AllWords  ? "all of"
                     : query.mode == SearchMode::AnyWord ? "any of"
                                                         : "the phrase";
  std::string line = std::to_string(count) + (count == 1 ? " verse holds " : " verses hold ") + kind + " \"" + words +
                     "\" in " + LimitName(query) + ".";
  // The count stays the full number found: with 612 results the line says 612 and adds that the
  // first 500 are listed.
  if (count > MaxResultsShown) line += " The first " + std::to_string(MaxResultsShown) + " are listed.";
  if (count > 0) line += " Click a verse to read it in its chapter.";
  return line;
}

void ShowResults(const std::string& words) {
  const Tomus& tomus = TomusState();
  std::vector<ViewParagraph> paragraphs;
  // The count line takes paragraph 0, so result i stands at paragraph i + 1. ChooseResult relies
  // on this shift.
  paragraphs.push_back(
      {ViewParagraph::Style::Message, ForDisplay(CountLine(tomus.query, tomus.results.size(), words)), false, {}});
  for (size_t i = 0; i < tomus.results.size() && i < MaxResultsShown; ++i) {
    // Results are verse numbers within tomus.index and mean nothing in another index, so the two
    // must be replaced or dropped together.
    const uint32_t verse = tomus.results[i];
    const std::string reference = tomus.index->ReferenceOf(verse) + "  ";
    const std::string_view text = tomus.index->TextOf(verse);
    std::vector<std::pair<size_t, size_t>> marks = MatchedSpans(text, tomus.query);
    ViewParagraph paragraph{ViewParagraph::Style::Text, ForDisplay(reference), false, {}};
    // The marks count from the start of the verse text, but the paragraph begins with the
    // reference. "John 3:16" and two blanks take 11 bytes, so a mark from 4 to 8 becomes 15 to 19.
    const size_t offset = paragraph.text.size();
    paragraph.text += ForDisplay(text, &marks);
    for (auto& [begin, end] : marks) paragraph.marks.push_back({begin + offset, end + offset});
    paragraphs.push_back(std::move(paragraph));
  }
  SetViewParagraphs(Pane(IdResults), std::move(paragraphs));
}

SearchMode ChosenMode() {
  if (WinSendDlgItemMsg(TomusState().client, IdAnyWord, BM_QUERYCHECK, MPVOID, MPVOID)) return SearchMode::AnyWord;
  if (WinSendDlgItemMsg(TomusState().client, IdPhrase, BM_QUERYCHECK, MPVOID, MPVOID)) return SearchMode::Phrase;
  // All words is the fallback, so its button need not be asked.
  return SearchMode::AllWords;
}

// The limit list: the whole Bible, each testament, then every book.
void FillLimits() {
  Tomus& tomus = TomusState();
  const HWND list = Pane(IdLimit);
  // Selecting an item by message makes a list box notify its owner as a click does; the flag marks
  // the time when the program itself changes the list.
  tomus.filling = true;
  WinSendMsg(list, LM_DELETEALL, MPVOID, MPVOID);
  // These three must stay first and in this order: ReadChosenLimit takes items 0 to 2 for them and
  // item 3 for the first book.
  for (const char* item : {"Whole Bible", "Old Testament", "New Testament"}) {
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(item));
  }
  for (const Book& book : BooksOf(*tomus.module)) {
    // The converted name is a temporary that lives until WinSendMsg returns. A posted message
    // would arrive after it was gone.
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(ForDisplay(book.name).c_str()));
  }
  WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
  tomus.filling = false;
}

bool ReadChosenLimit(SearchQuery* query) {
  const HWND list = Pane(IdLimit);
  // The cast to SHORT turns "nothing selected" into -1, which then counts as the whole Bible.
  const auto item = SHORT(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID)));
  query->testament = item == 1 ? 1 : item == 2 ? 2 : 0;
  query->book = 0;
  if (item < 3) return true;
  const std::vector<Book> books = BooksOf(*TomusState().module);
  // Item 5 means books[2]. An item beyond the module's books returns false, and RunSearch then
  // searches the whole Bible.
  if (size_t(item - 3) >= books.size()) return false;
  query->testament = books[size_t(item - 3)].testament;
  query->book = books[size_t(item - 3)].book;
  return true;
}

void FillTranslations() {
  Tomus& tomus = TomusState();
  const HWND list = Pane(IdTranslation);
  tomus.filling = true;
  WinSendMsg(list, LM_DELETEALL, MPVOID, MPVOID);
  const std::vector<BibleModule>& modules = BibleModules();
  for (size_t i = 0; i < modules.size(); ++i) {
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(ForDisplay(ModuleLabel(modules[i])).c_str()));
    // Modules are compared by address, so tomus.module must point into this very vector. Item i is
    // modules[i], which ChooseTranslation counts on.
    if (&modules[i] == tomus.module) WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(i), MPFROMSHORT(TRUE));
  }
  tomus.filling = false;
}

}  // namespace

Tomus& TomusState() {
  static Tomus tomus;
  return tomus;
}

std::string TypedText(HWND client, ULONG id) {
  // Holds at most 255 bytes and the terminator; longer input is cut. Zeroed first, so it reads as
  // empty if nothing is written to it.
  char text[256] = {};
  WinQueryWindowText(WinWindowFromID(client, id), sizeof text, text);
  return FromDisplay(text);
}

void StartTomus(HWND frame, HWND client, const StartOptions& options) {
  Tomus& tomus = TomusState();
  // The handles come first because the titles, buttons and messages below are reached through
  // them.
  tomus.frame = frame;
  tomus.client = client;
  tomus.forwardXiphos = options.forwardXiphos;
  const std::string remembered = RememberedModule();
  tomus.module = !options.module.empty() ? FindModule(options.module)
                 : !remembered.empty()   ? FindModule(remembered)
                                         : nullptr;
  // A module asked for by option but not found leads straight here, without trying the remembered
  // one.
  if (!tomus.module) tomus.module = DefaultModule();
  tomus.historyAt = 0;
  UpdateHistoryButtons();
  SetTitle("");
  if (!tomus.module) {
    const std::string advice = "Tomus found no SWORD Bible module. Install one, for example: " + InstallAdvice("KJV") +
                               " (or sword-text-web), then start Tomus again.";
    ShowMessage(IdPassage, advice);
    ShowMessage(IdResults, advice);
    Log("no Bible module is installed");
    return;
  }
  if (!options.module.empty() && FindModule(options.module) == nullptr) {
    Log("the Bible module \"" + options.module + "\" is not installed; " + InstallAdvice(options.module));
  }
  FillTranslations();
  FillLimits();
  ShowMessage(IdPassage,
              "Type a reference above (\"John 3:16\", \"Ps 23\", \"Rom 8:28; 12:1-2\") and press Enter, "
              "or choose a Concordance Links item in Quillday: Tomus shows the passage here.");
  ShowMessage(IdResults,
              "Type words to search for and press Enter. Choose all words, any word or the exact phrase, "
              "and where to search.");
}

bool ShowReference(const std::string& reference, bool record) {
  Tomus& tomus = TomusState();
  if (!tomus.module) return false;
  Passage passage;
  std::string reason;
  if (!ParseReference(*tomus.module, reference, &passage, &reason)) {
    ShowMessage(IdPassage, "Tomus cannot find \"" + reference + "\": " + reason + ".");
    return false;
  }
  if (!ShowPassage(passage)) return false;
  // The passage's own name is stored, not the typed text, so two spellings of one passage in a row
  // make one entry.
  if (record) Record(passage.name);
  return true;
}

// shownName must arrive empty, because the result is read from it at the end.
bool AcceptLinkedReference(HWND client, const std::string& reference, std::string* shownName, std::string* reason) {
  Tomus& tomus = TomusState();
  Passage passage;
  if (!tomus.module) {
    *reason = "no Bible module is installed (" + InstallAdvice("KJV") + ")";
  } else if (ParseReference(*tomus.module, reference, &passage, reason)) {
    *shownName = passage.name;
    // Setting one of the two pending texts clears the other, so the newest request alone decides
    // what is shown.
    tomus.pendingLink = passage.name;
    tomus.pendingRefusal.clear();
  } else {
    tomus.pendingLink.clear();
    tomus.pendingRefusal = "Quillday asked for \"" + reference + "\", which Tomus cannot find: " + *reason + ".";
  }
  // One message serves a whole run of requests. If posting fails the flag stays false, and the
  // next request tries again.
  if (!tomus.linkPosted) tomus.linkPosted = WinPostMsg(client, WM_TOMUS_SHOWLINK, MPVOID, MPVOID);
  return !shownName->empty();
}

void ShowLinkedReference() {
  Tomus& tomus = TomusState();
  // Cleared first, so that a request accepted from here on posts a message of its own.
  tomus.linkPosted = false;
  if (!tomus.pendingRefusal.empty()) {
    ShowMessage(IdPassage, tomus.pendingRefusal);
    tomus.pendingRefusal.clear();
    return;
  }
  if (tomus.pendingLink.empty()) return;
  const std::string name = std::move(tomus.pendingLink);
  // A moved-from string has no guaranteed content, so it is emptied explicitly.
  tomus.pendingLink.clear();
  std::string reason;
  if (!ShowByName(name, &reason)) return;
  Record(name);
  ComeForward();
  Log("showing " + name);
  if (tomus.forwardXiphos && !ForwardToXiphos(name)) Log("could not pass " + name + " on to Xiphos");
}

void RunSearch() {
  Tomus& tomus = TomusState();
  if (!tomus.module) return;
  const std::string words = TypedText(tomus.client, IdSearchWords);
  SearchQuery query;
  query.words = FoldedWords(words);
  query.mode = ChosenMode();
  // Tests the folded words rather than the typed text, since those are what the search uses.
  if (query.words.empty()) {
    ShowMessage(IdResults, "Type one or more words to search for: the search box is empty.");
    return;
  }
  if (!ReadChosenLimit(&query)) query.testament = query.book = 0;
  if (!EnsureIndex()) {
    ShowMessage(IdResults, "Tomus could not read the verses of " + ModuleLabel(*tomus.module) +
                               " to search them. Reinstall the module: " + InstallAdvice(tomus.module->abbreviation));
    return;
  }
  // Stored before ShowResults, which reads the query and results from the state. The earlier
  // returns leave the old results in place, but their message is paragraph 0, which ChooseResult
  // ignores.
  tomus.query = query;
  tomus.results = tomus.index->Search(query);
  ShowResults(words);
}

void ChooseResult(int paragraph) {
  const Tomus& tomus = TomusState();
  if (paragraph < 1 || size_t(paragraph) > tomus.results.size() || !tomus.index) return;
  ShowReference(tomus.index->ReferenceOf(tomus.results[size_t(paragraph - 1)]), true);
}

void GoBack() {
  Tomus& tomus = TomusState();
  if (tomus.historyAt == 0 || tomus.history.empty()) return;
  // The position moves even if the passage cannot be shown; the pane then says why, and a further
  // step goes on from there.
  --tomus.historyAt;
  std::string reason;
  ShowByName(tomus.history[tomus.historyAt], &reason);
  UpdateHistoryButtons();
}

void GoForward() {
  Tomus& tomus = TomusState();
  if (tomus.historyAt + 1 >= tomus.history.size()) return;
  ++tomus.historyAt;
  std::string reason;
  ShowByName(tomus.history[tomus.historyAt], &reason);
  UpdateHistoryButtons();
}

void ChooseTranslation() {
  Tomus& tomus = TomusState();
  const auto item = SHORT(
      SHORT1FROMMR(WinSendMsg(Pane(IdTranslation), LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID)));
  const std::vector<BibleModule>& modules = BibleModules();
  // Choosing the current translation again does nothing, which keeps its index and results.
  if (item < 0 || size_t(item) >= modules.size() || &modules[size_t(item)] == tomus.module) return;
  tomus.module = &modules[size_t(item)];
  // The index belongs to the old module and the results to that index, so both go; the next search
  // builds a new one.
  tomus.index.reset();
  tomus.results.clear();
  if (!RememberModule(tomus.module->name)) Log("could not remember the translation " + tomus.module->name);
  // Refills the books from the new module and goes back to "Whole Bible", so the search repeated
  // below is no longer limited.
  FillLimits();
  std::string reason;
  if (tomus.historyAt < tomus.history.size()) {
    ShowByName(tomus.history[tomus.historyAt], &reason);
  } else {
    // With no passage to show again, the title still has to name the new module.
    SetTitle("");
  }
  if (!FoldedWords(TypedText(tomus.client, IdSearchWords)).empty()) RunSearch();
}

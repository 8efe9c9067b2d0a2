// SPDX-License-Identifier: GPL-2.0-or-later
// The extraction rules of the four link commands. Every field is read
// within its width, so an unterminated or odd text can only give "no
// reference", never a read or write out of bounds.
#include "links/reference_extraction.h"

#include <cstring>
#include <string>
#include <string_view>

#include "packages/entry_list.h"
#include "packages/package_layout.h"
#include "packages/plan_reading.h"
#include "resources/ids.h"

namespace {

constexpr std::string_view QuizTitle = "Bible Quiz";
// The translations whose verse of the day has a reference line "- ...",
// in the order their names are tried on each entry.
constexpr std::string_view TranslationTitles[] = {
    "New International Version", "New American Standard", "New King James Version",
    "King James Version",        "Living Bible",          "Amplified Bible",
};

// A part of a text: [start, end).
struct Span {
  size_t start;
  size_t end;
};
constexpr Span NoSpan = {0, 0};

std::string_view FieldView(const char* field, size_t width) { return {field, strnlen(field, width)}; }

bool IsQuizEntry(std::string_view title) { return title.find(QuizTitle) != std::string_view::npos; }

bool IsTranslationEntry(std::string_view title) {
  for (std::string_view name : TranslationTitles) {
    if (title.find(name) != std::string_view::npos) return true;
  }
  return false;
}

// The first entry whose title the test accepts, in list order; null when none.
const PackageEntry* FindEntry(const PackageEntry* list, bool (*accepts)(std::string_view title)) {
  for (const PackageEntry* entry = list; entry; entry = entry->Next) {
    if (accepts(FieldView(entry->Title, TitleSize))) return entry;
  }
  return nullptr;
}

// Moves end back over the blanks that close the span.
size_t DropTrailingBlanks(std::string_view text, size_t start, size_t end) {
  while (end > start && text[end - 1] == ' ') --end;
  return end;
}

// The morning or evening reading of a plan's first text piece: from the
// label to its first blank, then past all blanks (right after the label
// when no blank follows it at all). The morning reading ends before the
// first "/" (the whole rest of the piece when there is none) without its
// trailing blanks; the evening reading runs to the end of the piece,
// trailing blanks included.
bool LabelledSpan(std::string_view piece, USHORT command, Span* span) {
  const std::string_view label = command == CmdMorningReading ? MorningLabel : EveningLabel;
  const size_t at = piece.find(label);
  if (at == std::string_view::npos) return false;
  const size_t blank = piece.find(' ', at);
  size_t start = blank == std::string_view::npos ? at + label.size() : blank;
  while (start < piece.size() && piece[start] == ' ') ++start;
  size_t end = piece.size();
  if (command == CmdMorningReading) {
    end = std::min(piece.find('/', start), piece.size());
    end = DropTrailingBlanks(piece, start, end);
  }
  *span = {start, end};
  return true;
}

// Where the reading of a plan without labels starts: the first passage its
// references name ("Exodus 40" of "Exodus 40, Leviticus 1-2"), up to the
// first ",", ";" or "/", without trailing blanks. Words without a chapter
// number name no passage.
bool FirstPassageSpan(const PackageEntry& entry, std::string_view piece, Span* span) {
  const std::string_view names = PlanReadingNames(entry);
  const std::string_view passage = names.substr(0, names.find_first_of(",;/"));
  if (passage.find_first_of("0123456789") == std::string_view::npos) return false;
  const size_t start = size_t(passage.data() - piece.data());
  *span = {start, DropTrailingBlanks(piece, start, start + passage.size())};
  return true;
}

// The span of a plan's morning or evening reading: by its label when the
// plan labels its readings; otherwise the morning reading is where the
// day's reading starts and there is no evening reading.
bool PlanSpan(const PackageEntry& entry, USHORT command, Span* span) {
  const std::string_view piece = FirstPieceText(entry);
  if (HasReadingLabels(entry)) return LabelledSpan(piece, command, span);
  return command == CmdMorningReading && FirstPassageSpan(entry, piece, span);
}

bool IsPlanEntry(const PackageEntry& entry) { return IsReadingPlanTitle(FieldView(entry.Title, TitleSize)); }

// The plan a reading command uses: the first plan shown; for the evening
// reading the first plan that has one, else the first plan (whose missing
// label the caller then reports).
const PackageEntry* FindPlanEntry(const PackageEntry* list, USHORT command) {
  const PackageEntry* first = FindEntry(list, IsReadingPlanTitle);
  if (command != CmdEveningReading) return first;
  for (const PackageEntry* entry = first; entry; entry = entry->Next) {
    if (IsPlanEntry(*entry) && HasEveningReading(*entry)) return entry;
  }
  return first;
}

// A quiz answer: between the first "(" and the first ")" after it (or the
// end), blanks after the "(" kept, trailing blanks dropped.
bool QuizSpan(std::string_view reference, Span* span) {
  const size_t open = reference.find('(');
  if (open == std::string_view::npos) return false;
  const size_t start = open + 1;
  const size_t end = std::min(reference.find(')', start), reference.size());
  *span = {start, DropTrailingBlanks(reference, start, end)};
  return true;
}

// A verse of the day: from two characters after the first "-" to the last
// character that is not a blank.
bool VerseSpan(std::string_view reference, Span* span) {
  const size_t hyphen = reference.find('-');
  if (hyphen == std::string_view::npos) return false;
  const size_t start = std::min(hyphen + 2, reference.size());
  *span = {start, DropTrailingBlanks(reference, start, reference.size())};
  return true;
}

// Copies the span into the zero-filled reference buffer, at most 39
// characters of it.
void CopySpan(std::string_view text, Span span, char* reference) {
  const size_t length = std::min(span.end - span.start, ReferenceBufferSize - 1);
  std::memcpy(reference, text.data() + span.start, length);
}

// Drops the last "," and what follows it, then the last "-" and what
// follows it, of what is left.
void CutAtLastCommaAndHyphen(char* reference) {
  if (char* comma = std::strrchr(reference, ',')) *comma = '\0';
  if (char* hyphen = std::strrchr(reference, '-')) *hyphen = '\0';
}

// Finds the command's entry and the span of its reference. A quiz answer
// may be empty ("()" gives an empty reference, which is sent as it is); a
// plan reading or a verse whose span is empty or ends before it starts has
// nothing to send and counts as unparsable.
ExtractionResult Locate(USHORT command, const PackageEntry* list, std::string_view* text, Span* span) {
  *span = NoSpan;
  bool found = false;
  bool emptyAllowed = false;
  const PackageEntry* entry = nullptr;
  switch (command) {
    case CmdMorningReading:
    case CmdEveningReading:
      if (!(entry = FindPlanEntry(list, command))) return PackageMissing;
      *text = FirstPieceText(*entry);
      found = PlanSpan(*entry, command, span);
      break;
    case CmdQuizReference:
      if (!(entry = FindEntry(list, IsQuizEntry))) return PackageMissing;
      *text = FieldView(entry->Reference, ReferenceSize);
      found = QuizSpan(*text, span);
      emptyAllowed = true;
      break;
    case CmdDailyVerse:
      if (!(entry = FindEntry(list, IsTranslationEntry))) return PackageMissing;
      *text = FieldView(entry->Reference, ReferenceSize);
      found = VerseSpan(*text, span);
      break;
    default: return PackageMissing;
  }
  return found && (emptyAllowed || span->end > span->start) ? ReferenceFound : ReferenceUnparsable;
}

// Where a reading's references are: a plan's in its first piece before the
// passage text, a quiz's in its answer, anyone else's in its reference.
std::string_view ReferencesSource(const PackageEntry* entry) {
  const std::string_view title = FieldView(entry->Title, TitleSize);
  if (entry->PlanDay >= 0 || IsReadingPlanTitle(title)) {
    const std::string_view piece = FieldView(entry->FirstPiece.Text, TextPieceSize);
    return piece.substr(0, piece.find('['));
  }
  const std::string_view reference = FieldView(entry->Reference, ReferenceSize);
  Span span = NoSpan;
  if (entry->Marker == QuizMarker && QuizSpan(reference, &span))
    return reference.substr(span.start, span.end - span.start);
  return reference;
}

// The part labels of a plan's day, left out of its list.
constexpr std::string_view PartLabels[] = {"Morning:", "Evening:"};

size_t LabelAt(std::string_view text, size_t at) {
  for (std::string_view label : PartLabels) {
    if (text.substr(at, label.size()) == label) return label.size();
  }
  return 0;
}

// Appends one character of the source to the list being built: blanks run
// together and none stands before a separator or at the start.
void AppendListCharacter(std::string& list, char c) {
  if (c == '/') c = ';';
  if (c == '"' || static_cast<unsigned char>(c) < ' ') return;
  if (c == ' ') {
    if (!list.empty() && list.back() != ' ') list += c;
    return;
  }
  const bool separator = c == ';' || c == ',';
  if (separator && !list.empty() && list.back() == ' ') list.pop_back();
  if (separator && (list.empty() || list.back() == ';' || list.back() == ',')) return;
  list += c;
}

// Drops what cannot end a list: blanks and separators.
void TrimListEnd(std::string& list) {
  while (!list.empty() && (list.back() == ' ' || list.back() == ';' || list.back() == ',')) list.pop_back();
}

}  // namespace

bool ReadingReferences(const PackageEntry* entry, char* list) {
  list[0] = '\0';
  if (entry == nullptr) return false;
  const std::string_view source = ReferencesSource(entry);
  std::string built;
  for (size_t at = 0; at < source.size(); ++at) {
    if (const size_t label = LabelAt(source, at)) {
      at += label - 1;
      continue;
    }
    // The dash a verse's reference line begins with is no part of it.
    if (built.empty() && source[at] == DashMarker) continue;
    AppendListCharacter(built, source[at]);
  }
  if (built.size() > ReadingReferencesSize - 1) built.resize(ReadingReferencesSize - 1);
  TrimListEnd(built);
  std::memcpy(list, built.c_str(), built.size() + 1);
  return !built.empty();
}

ExtractionResult ExtractReference(USHORT command, const PackageEntry* list, char* reference) {
  std::memset(reference, 0, ReferenceBufferSize);
  std::string_view text;
  Span span = NoSpan;
  const ExtractionResult result = Locate(command, list, &text, &span);
  if (result != ReferenceFound) return result;
  CopySpan(text, span, reference);
  CutAtLastCommaAndHyphen(reference);
  return ReferenceFound;
}

bool EveningReadingMissing(const PackageEntry* list) {
  const PackageEntry* plan = FindPlanEntry(list, CmdEveningReading);
  return plan && !HasEveningReading(*plan);
}

PCSZ ExtractionMessage(USHORT command, ExtractionResult result) {
  if (result == ReferenceUnparsable) return "Unable to parse Scripture reference.";
  switch (command) {
    case CmdMorningReading:
    case CmdEveningReading: return "First, you must enable the \"Through the Bible\" package.";
    case CmdQuizReference: return "First, you must enable the \"Daily Bible Quiz\" package.";
    case CmdDailyVerse:
      return "In order to pull up today's verse in your concordance, Quillday needs one of the following "
             "packages enabled: KJV, NIV, NASB, NKJV, TLB, or AMP";
    default: return "";
  }
}

PCSZ ExtractionCaption(ExtractionResult result) {
  return result == ReferenceUnparsable ? "Unknown Format" : "Unable to Comply";
}

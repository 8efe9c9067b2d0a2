// SPDX-License-Identifier: GPL-2.0-or-later
#include "source_parser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

#include "day_names.h"
#include "day_reading.h"
#include "format_message.h"
#include "pm/utf8.h"
#include "source_value.h"
#include "transliterate.h"

namespace {

// One day as the source writes it, before the marker is known.
struct DayDraft {
  size_t line = 0;    // the day line; 0 while the day is not given
  size_t sameAs = 0;  // the first day of its "day N-M" line, which holds the lines of all of them
  SourceValue text;
  size_t refLine = 0;  // 0 for a day without reference
  SourceValue ref;
};

constexpr size_t NoDay = static_cast<size_t>(-1);

// Directives that may be given once, by their index in onceLines.
enum OnceDirective {
  OnceFormat,
  OnceReserved,
  OnceMarker,
  OnceDescription,
  OnceSpare,
  OnceFill,
  OnceLayout,
  OnceCount
};
constexpr const char* OnceNames[OnceCount] = {"format",        "reserved", "marker", "description",
                                              "spare-offsets", "fill",     "layout"};

// How the days the source does not write get their reading.
enum class Fill {
  None,     // they stay empty
  Repeat,   // the days written, over and over: day n reads day ((n - 1) mod last) + 1
  Monthly,  // days 1 to 31 are the days of the month: every date reads its day of the month
};

constexpr size_t DaysOfLongestMonth = 31;

struct ParserState {
  ParsedSource result;
  std::array<size_t, OnceCount> onceLines{};  // where each once-only directive was given
  bool titleFillAllowed = false;              // a title-fill line may follow the last title line
  bool markerValid = false;                   // the marker line was read without error
  bool markerInReference = false;             // some reference holds the marker
  Fill fill = Fill::None;
  size_t day = 0;  // the day text and ref lines belong to; 0 before the first, NoDay after a wrong day line
  std::array<DayDraft, LastDay + 1> days;  // indexed by day number
  size_t line = 0;

  void Error(std::string text, size_t at) { result.errors.push_back({at, std::move(text)}); }
  void Error(std::string text) { Error(std::move(text), line); }
  void Warning(std::string text) { result.warnings.push_back({line, std::move(text)}); }
};

// Decodes a value and warns about the typographic characters written with plain ones.
std::string DecodeValue(ParserState& state, const std::string& written, bool allowBreaks, SourceValue& value) {
  std::string error = DecodeSourceValue(written, allowBreaks, value);
  if (error.empty() && !value.transliterated.empty()) {
    state.Warning("written with plain characters, which code page 850 has: " +
                  DescribeTransliterations(value.transliterated));
  }
  return error;
}

bool TakeOnce(ParserState& state, OnceDirective directive) {
  size_t& first = state.onceLines[directive];
  if (first != 0) {
    state.Error(FormatMessage("%s is given twice (first on line %zu)", OnceNames[directive], first));
    return false;
  }
  first = state.line;
  return true;
}

// Splits a value into words separated by blanks.
std::vector<std::string> Words(const std::string& value) {
  std::vector<std::string> words;
  size_t at = value.find_first_not_of(" \t");
  while (at != std::string::npos) {
    const size_t end = value.find_first_of(" \t", at);
    words.push_back(value.substr(at, end - at));
    at = value.find_first_not_of(" \t", end);
  }
  return words;
}

// A whole number of digits only, at most `max`, in the given base.
bool ParseNumber(const std::string& word, int base, unsigned long max, unsigned long& number) {
  char* end = nullptr;
  if (word.empty() || word.size() > 10 || !std::isxdigit(static_cast<unsigned char>(word[0]))) return false;
  number = std::strtoul(word.c_str(), &end, base);
  return *end == '\0' && number <= max;
}

void HandleFormat(ParserState& state, const std::string& value) {
  unsigned long format = 0;
  if (!TakeOnce(state, OnceFormat)) return;
  if (!ParseNumber(value, 10, 255, format) || !IsAcceptedFormat(format)) {
    return state.Error("the format is one of 0, 1, 2, 10, 11, 12, 20, 21, 22, 30, 31, 32");
  }
  state.result.image.format = static_cast<unsigned char>(format);
}

void HandleReserved(ParserState& state, const std::string& value) {
  const std::vector<std::string> words = Words(value);
  unsigned long bytes[2] = {0, 0};
  if (!TakeOnce(state, OnceReserved)) return;
  if (state.onceLines[OnceLayout] != 0) {
    return state.Error("layout codes and reserved both set the byte after the format byte; give one of them");
  }
  if (words.size() != 2 || !ParseNumber(words[0], 16, 255, bytes[0]) || !ParseNumber(words[1], 16, 255, bytes[1])) {
    return state.Error("reserved takes two bytes in hex, such as '00 00'");
  }
  state.result.image.reserved = {static_cast<unsigned char>(bytes[0]), static_cast<unsigned char>(bytes[1])};
}

// "layout codes": the days' text holds layout codes, which the first
// reserved byte tells the program to keep.
void HandleLayout(ParserState& state, const std::string& value) {
  if (!TakeOnce(state, OnceLayout)) return;
  if (value != "codes") return state.Error("layout takes 'codes' (the days' text holds \\h, \\p and \\v)");
  if (state.onceLines[OnceReserved] != 0) {
    return state.Error("layout codes and reserved both set the byte after the format byte; give one of them");
  }
  state.result.image.reserved[0] = LayoutCodesOn;
}

void HandleSpareOffsets(ParserState& state, const std::string& value) {
  const std::vector<std::string> words = Words(value);
  auto& entries = state.result.image.spareEntries;
  if (!TakeOnce(state, OnceSpare)) return;
  bool valid = words.size() == SpareTableEntries;
  for (size_t i = 0; valid && i < SpareTableEntries; ++i) {
    unsigned long number = 0;
    valid = ParseNumber(words[i], 10, 0xFFFFFFFFul, number);
    entries[i] = static_cast<uint32_t>(number);
  }
  if (!valid) state.Error("spare-offsets takes three numbers from 0 to 4294967295");
}

// The marker byte a marker line gives: "none" for 0, a lone backslash as
// written, anything else as a one-character value.
std::string DecodeMarker(const std::string& value, unsigned char& marker) {
  SourceValue decoded;
  if (value == "none" || value == "\\") {
    decoded.bytes = value == "none" ? std::string(1, '\0') : "\\";
  } else if (std::string error = DecodeSourceValue(value, false, decoded); !error.empty()) {
    return error;
  }
  if (decoded.bytes.size() != 1) return "the marker is one character, or 'none'";
  marker = static_cast<unsigned char>(decoded.bytes[0]);
  if (marker != 0 && marker < 32) {
    return "the marker cannot be a control character: the program removes those before it looks for it";
  }
  return "";
}

void HandleMarker(ParserState& state, const std::string& value) {
  if (!TakeOnce(state, OnceMarker)) return;
  const std::string error = DecodeMarker(value, state.result.image.marker);
  state.markerValid = error.empty();
  if (!error.empty()) state.Error(error);
}

void HandleTitle(ParserState& state, const std::string& value) {
  auto& titles = state.result.image.titles;
  SourceValue title;
  std::string error = DecodeValue(state, value, false, title);
  if (error.empty() && title.bytes.size() > TitleFieldSize) {
    error = FormatMessage("the title is %zu characters long; at most 40", title.bytes.size());
  }
  if (titles.size() == MaxTitles) error = "more than 7 titles";
  state.titleFillAllowed = error.empty();
  if (!error.empty()) state.Error(error);
  if (titles.size() < MaxTitles) titles.push_back({title.bytes, ""});
}

void HandleTitleFill(ParserState& state, const std::string& value) {
  if (!state.titleFillAllowed) return state.Error("title-fill must follow a title line");
  state.titleFillAllowed = false;
  PackageTitle& title = state.result.image.titles.back();
  for (const std::string& word : Words(value)) {
    unsigned long byte = 0;
    if (!ParseNumber(word, 16, 255, byte)) return state.Error("title-fill takes bytes in hex, such as '00 41'");
    title.fill += static_cast<char>(byte);
  }
  if (title.text.size() + title.fill.size() > TitleFieldSize) {
    state.Error(FormatMessage("title-fill gives %zu bytes; after this title there is room for %zu", title.fill.size(),
                              TitleFieldSize - title.text.size()));
  }
}

void HandleDescription(ParserState& state, const std::string& value) {
  SourceValue description;
  if (!TakeOnce(state, OnceDescription)) return;
  std::string error = DecodeValue(state, value, false, description);
  if (error.empty() && description.bytes.size() > MaxRecordLength) {
    error = FormatMessage("the description is %zu bytes long; at most 255", description.bytes.size());
  }
  if (!error.empty()) return state.Error(error);
  state.result.image.description = description.bytes;
}

void HandleFill(ParserState& state, const std::string& value) {
  if (!TakeOnce(state, OnceFill)) return;
  if (value == "repeat") {
    state.fill = Fill::Repeat;
  } else if (value == "monthly") {
    state.fill = Fill::Monthly;
  } else {
    state.Error(
        "fill is 'repeat' (the days written, over and over) or 'monthly' (days 1 to 31 for the days "
        "of every month)");
  }
}

// Reads "N", "N-M" or a date such as "Mar 1" into a range of days.
std::string ParseDays(const std::string& written, size_t& first, size_t& last) {
  const size_t dash = written.find('-');
  unsigned long from = 0, to = 0;
  if (!ParseNumber(written.substr(0, dash), 10, 9999, from)) {
    std::string error;
    first = last = DayOfDate(written, error);
    return error;
  }
  if (dash != std::string::npos && !ParseNumber(written.substr(dash + 1), 10, 9999, to)) {
    return "a range of days is written 'day 10-20'";
  }
  to = dash == std::string::npos ? from : to;
  for (unsigned long day : {from, to}) {
    if (day < FirstDay || day > LastDay) return FormatMessage("day %lu is outside 1 to 366", day);
  }
  if (to < from) return FormatMessage("the range %lu-%lu runs backward", from, to);
  first = from;
  last = to;
  return "";
}

void HandleDay(ParserState& state, const std::string& value) {
  const std::string written = value.substr(0, value.find('#'));
  size_t first = 0, last = 0;
  const std::string error = ParseDays(written.substr(0, written.find_last_not_of(" \t") + 1), first, last);
  state.day = NoDay;
  if (!error.empty()) return state.Error(error);
  for (size_t day = first; day <= last; ++day) {
    if (state.days[day].line != 0) {
      return state.Error(FormatMessage("day %zu is given twice (first on line %zu)", day, state.days[day].line));
    }
  }
  for (size_t day = first; day <= last; ++day) {
    state.days[day].line = state.line;
    state.days[day].sameAs = first;
  }
  state.day = first;
}

// The day a text or ref line belongs to; null when it has none (after a
// wrong day line, which was reported already).
DayDraft* CurrentDay(ParserState& state, const char* directive) {
  if (state.day == 0) state.Error(FormatMessage("%s must follow a day line", directive));
  return state.day == 0 || state.day == NoDay ? nullptr : &state.days[state.day];
}

void HandleText(ParserState& state, const std::string& value) {
  DayDraft* draft = CurrentDay(state, "text");
  if (draft == nullptr) return;
  if (draft->refLine != 0) return state.Error("text after the day's ref line");
  SourceValue part;
  const std::string error = DecodeValue(state, value, true, part);
  if (!error.empty()) return state.Error(error);
  SourceValue& text = draft->text;
  if (!text.bytes.empty() || !text.breaks.empty()) text.bytes += ' ';
  for (size_t boundary : part.breaks) text.breaks.push_back(text.bytes.size() + boundary);
  text.bytes += part.bytes;
}

void HandleRef(ParserState& state, const std::string& value) {
  DayDraft* draft = CurrentDay(state, "ref");
  if (draft == nullptr) return;
  if (draft->refLine != 0) {
    return state.Error(FormatMessage("a second ref line (first on line %zu)", draft->refLine));
  }
  const std::string error = DecodeValue(state, value, true, draft->ref);
  if (!error.empty()) return state.Error(error);
  draft->refLine = state.line;
}

struct Directive {
  const char* keyword;
  void (*handle)(ParserState&, const std::string&);
};

constexpr Directive Directives[] = {
    {"format", HandleFormat},
    {"reserved", HandleReserved},
    {"marker", HandleMarker},
    {"title", HandleTitle},
    {"title-fill", HandleTitleFill},
    {"description", HandleDescription},
    {"day", HandleDay},
    {"text", HandleText},
    {"ref", HandleRef},
    {"spare-offsets", HandleSpareOffsets},
    {"fill", HandleFill},
    {"layout", HandleLayout},
};

void ParseLine(ParserState& state, const std::string& raw) {
  const size_t first = raw.find_first_not_of(" \t");
  if (first == std::string::npos || raw[first] == '#') return;
  const std::string line = raw.substr(first, raw.find_last_not_of(" \t\r") + 1 - first);
  const size_t keywordEnd = std::min(line.find_first_of(" \t"), line.size());
  const std::string keyword = line.substr(0, keywordEnd);
  const size_t valueStart = std::min(line.find_first_not_of(" \t", keywordEnd), line.size());
  for (const Directive& directive : Directives) {
    if (keyword == directive.keyword) return directive.handle(state, line.substr(valueStart));
  }
  state.Error("unknown directive '" + keyword + "'");
}

// The day's bytes with the marker between text and reference.
DayReading AssembleDay(const DayDraft& draft, unsigned char marker) {
  DayReading day{draft.text.bytes, draft.text.breaks};
  if (draft.refLine == 0) return day;
  day.markerAt = day.bytes.size();
  day.bytes += static_cast<char>(marker);
  for (size_t boundary : draft.ref.breaks) day.breaks.push_back(day.markerAt + 1 + boundary);
  day.bytes += draft.ref.bytes;
  return day;
}

void CheckReference(ParserState& state, const DayDraft& draft, unsigned char marker) {
  if (marker == 0) {
    state.Error("a ref line in a package with 'marker none'", draft.refLine);
  } else if (draft.ref.bytes.find(static_cast<char>(marker)) != std::string::npos) {
    state.Error(MarkerInReferenceError(marker), draft.refLine);
    state.markerInReference = true;
  }
}

// Says which markers would work when a reference holds the marker: those no
// reference of the source contains.
void SuggestMarkers(ParserState& state) {
  struct Candidate {
    char marker;
    const char* shown;
  };
  static constexpr Candidate Candidates[] = {
      {'~', "'~' (flush left, in italics)"}, {'|', "'|'"}, {'@', "'@'"}, {'^', "'^'"}, {'=', "'='"}};
  std::string usable;
  for (const Candidate& candidate : Candidates) {
    const bool used = std::any_of(state.days.begin(), state.days.end(), [&](const DayDraft& draft) {
      return draft.refLine != 0 && draft.ref.bytes.find(candidate.marker) != std::string::npos;
    });
    if (!used) usable += std::string(usable.empty() ? "" : ", ") + candidate.shown;
  }
  std::string hint = "the marker must not stand in any reference";
  if (state.result.image.marker == '-') hint += " (a verse range such as 'Proverbs 3:5-6' holds the dash)";
  hint += usable.empty() ? "; no usual marker is free: give the references without it"
                         : "; markers no reference uses: " + usable;
  if (state.result.image.marker == '-') hint += ". Only '-' shows the reference flush right behind a dash";
  state.Error(hint, 0);
}

void BuildDay(ParserState& state, size_t dayNumber) {
  const DayDraft& draft = state.days[dayNumber];
  const unsigned char marker = state.result.image.marker;
  if (draft.refLine != 0) CheckReference(state, draft, marker);
  const DayReading day = AssembleDay(draft, marker);
  std::vector<std::string>& records = state.result.image.slots[dayNumber - 1];
  records = SplitIntoRecords(day);
  const std::string error = CheckDayRecords(day, records, marker);
  if (!error.empty()) state.Error(error, draft.line);
  if (!day.bytes.empty() && !DayIsShown(day, records)) {
    state.result.warnings.push_back(
        {draft.line, "the program will not show this day: its first record holds no text before the reference"});
  }
}

// "5, 17-20, 300" from the sorted day numbers.
std::string DayList(const std::vector<size_t>& days) {
  std::string list;
  for (size_t i = 0; i < days.size();) {
    size_t last = i;
    while (last + 1 < days.size() && days[last + 1] == days[last] + 1) ++last;
    if (!list.empty()) list += ", ";
    list += std::to_string(days[i]) + (last > i ? "-" + std::to_string(days[last]) : "");
    i = last + 1;
  }
  return list;
}

// The last day the source writes itself: the days of a month under 'fill
// monthly', the last day given under 'fill repeat' (0 when none is), and
// every day otherwise.
size_t LastWrittenDay(const ParserState& state) {
  if (state.fill == Fill::Monthly) return DaysOfLongestMonth;
  if (state.fill == Fill::None) return LastDay;
  size_t last = LastDay;
  while (last > 0 && state.days[last].line == 0) --last;
  return last;
}

// The written day whose reading a day after the last written one gets.
size_t FilledFrom(const ParserState& state, size_t day, size_t lastWritten) {
  if (state.fill == Fill::Repeat) return (day - 1) % lastWritten + 1;
  return DayOfMonthOfDay(day);
}

// Builds the days the source writes (an empty day for each one left out,
// named in one warning) and fills the rest from them.
void BuildDays(ParserState& state) {
  const size_t lastWritten = LastWrittenDay(state);
  if (lastWritten == 0) return state.Error("'fill repeat' repeats the days given, and no day is given", 0);
  for (size_t day = lastWritten + 1; day <= LastDay; ++day) {
    if (state.days[day].line != 0) {
      return state.Error("under 'fill monthly' the days are the days of the month, 1 to 31", state.days[day].line);
    }
  }
  std::vector<size_t> missing;
  const bool plan = IsReadingPlan(state.result.image);
  auto& slots = state.result.image.slots;
  for (size_t day = FirstDay; day <= lastWritten; ++day) {
    const DayDraft& draft = state.days[day];
    if (draft.line == 0 && !(plan && day == LastDay)) missing.push_back(day);
    if (draft.line != 0 && draft.sameAs != day) {
      slots[day - 1] = slots[draft.sameAs - 1];  // a later day of a "day N-M" line
    } else {
      BuildDay(state, day);  // a day left out is built empty
    }
  }
  for (size_t day = lastWritten + 1; day <= LastDay; ++day)
    slots[day - 1] = slots[FilledFrom(state, day, lastWritten) - 1];
  if (!missing.empty()) state.result.warnings.push_back({0, "no reading for days " + DayList(missing)});
  if (state.markerInReference) SuggestMarkers(state);
}

void CheckHeader(ParserState& state) {
  if (state.result.image.titles.empty()) state.Error("no title line: a package has 1 to 7 titles", 0);
  if (state.onceLines[OnceMarker] == 0) {
    state.Error("no marker line (write 'marker none' for a package without references)", 0);
  }
  if (state.onceLines[OnceDescription] == 0) state.Error("no description line", 0);
}

}  // namespace

// Stops at a source that is not UTF-8, which is most often a file saved in
// Latin-1 or Windows-1252: every accented letter would be an error of its own.
bool IsUtf8Source(ParserState& state, const std::string& source, size_t start) {
  const size_t invalid = PmFindInvalidUtf8(source, start);
  if (invalid == std::string::npos) return true;
  const size_t line = 1 + static_cast<size_t>(std::count(source.begin(), source.begin() + invalid, '\n'));
  state.Error(FormatMessage("the file is not UTF-8 (byte 0x%02X); it was perhaps saved as Latin-1 or "
                            "Windows-1252. Save it as UTF-8, for example with "
                            "'iconv -f latin1 -t utf-8 OLD.txt > NEW.txt'",
                            static_cast<unsigned char>(source[invalid])),
              line);
  return false;
}

ParsedSource ParsePackageSource(const std::string& source) {
  ParserState state;
  size_t start = source.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  if (!IsUtf8Source(state, source, start)) return state.result;
  while (start < source.size()) {
    const size_t end = std::min(source.find('\n', start), source.size());
    ++state.line;
    ParseLine(state, source.substr(start, end - start));
    start = end + 1;
  }
  state.line = 0;
  CheckHeader(state);
  // Without a valid marker the days cannot be told apart from their references.
  if (state.markerValid) BuildDays(state);
  if (!state.result.errors.empty()) state.result.warnings.clear();
  // Errors by line; those about the source as a whole (line 0) last.
  std::stable_sort(state.result.errors.begin(), state.result.errors.end(),
                   [](const SourceMessage& a, const SourceMessage& b) { return a.line - 1 < b.line - 1; });
  return state.result;
}

#include "source_parser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

#include "day_names.h"
#include "day_reading.h"
#include "format_message.h"
#include "source_value.h"

namespace {

// One day as the source writes it, before the marker is known.
struct DayDraft {
  size_t line = 0;  // the day line; 0 while the day is not given
  size_t sameAs = 0;  // the first day of its "day N-M" line, which holds the lines of all of them
  SourceValue text;
  size_t refLine = 0;  // 0 for a day without reference
  SourceValue ref;
};

constexpr size_t NoDay = static_cast<size_t>(-1);

// Directives that may be given once, by their index in onceLines.
enum OnceDirective { OnceFormat, OnceReserved, OnceMarker, OnceDescription, OnceSpare, OnceCount };
constexpr const char* OnceNames[OnceCount] = {"format", "reserved", "marker", "description", "spare-offsets"};

struct ParserState {
  ParsedSource result;
  std::array<size_t, OnceCount> onceLines{};  // where each once-only directive was given
  bool titleFillAllowed = false;      // a title-fill line may follow the last title line
  bool markerValid = false;           // the marker line was read without error
  size_t day = 0;  // the day text and ref lines belong to; 0 before the first, NoDay after a wrong day line
  std::array<DayDraft, LastDay + 1> days;  // indexed by day number
  size_t line = 0;

  void Error(std::string text, size_t at) { result.errors.push_back({at, std::move(text)}); }
  void Error(std::string text) { Error(std::move(text), line); }
};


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
  if (words.size() != 2 || !ParseNumber(words[0], 16, 255, bytes[0]) ||
      !ParseNumber(words[1], 16, 255, bytes[1])) {
    return state.Error("reserved takes two bytes in hex, such as '00 00'");
  }
  state.result.image.reserved = {static_cast<unsigned char>(bytes[0]), static_cast<unsigned char>(bytes[1])};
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
  std::string error = DecodeSourceValue(value, false, title);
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
    state.Error(FormatMessage("title-fill gives %zu bytes; after this title there is room for %zu",
                              title.fill.size(), TitleFieldSize - title.text.size()));
  }
}

void HandleDescription(ParserState& state, const std::string& value) {
  SourceValue description;
  if (!TakeOnce(state, OnceDescription)) return;
  std::string error = DecodeSourceValue(value, false, description);
  if (error.empty() && description.bytes.size() > MaxRecordLength) {
    error = FormatMessage("the description is %zu bytes long; at most 255", description.bytes.size());
  }
  if (!error.empty()) return state.Error(error);
  state.result.image.description = description.bytes;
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
  const std::string error = DecodeSourceValue(value, true, part);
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
  const std::string error = DecodeSourceValue(value, true, draft->ref);
  if (!error.empty()) return state.Error(error);
  draft->refLine = state.line;
}

struct Directive {
  const char* keyword;
  void (*handle)(ParserState&, const std::string&);
};

constexpr Directive Directives[] = {
    {"format", HandleFormat},   {"reserved", HandleReserved},       {"marker", HandleMarker},
    {"title", HandleTitle},     {"title-fill", HandleTitleFill},    {"description", HandleDescription},
    {"day", HandleDay},         {"text", HandleText},               {"ref", HandleRef},
    {"spare-offsets", HandleSpareOffsets},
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
    state.Error("the reference contains the marker " + DescribeMarker(marker), draft.refLine);
  }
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

void BuildDays(ParserState& state) {
  std::vector<size_t> missing;
  const bool plan = IsReadingPlan(state.result.image);
  auto& slots = state.result.image.slots;
  for (size_t day = FirstDay; day <= LastDay; ++day) {
    const DayDraft& draft = state.days[day];
    if (draft.line == 0 && !(plan && day == LastDay)) {
      missing.push_back(day);
    } else if (draft.line != 0 && draft.sameAs != day) {
      slots[day - 1] = slots[draft.sameAs - 1];  // a later day of a "day N-M" line
    } else {
      BuildDay(state, day);
    }
  }
  if (!missing.empty()) {
    state.Error("missing days: " + DayList(missing) +
                    " (every day 1 to 366 needs a day line; a reading plan may leave out day 366)",
                0);
  }
}

void CheckHeader(ParserState& state) {
  if (state.result.image.titles.empty()) state.Error("no title line: a package has 1 to 7 titles", 0);
  if (state.onceLines[OnceMarker] == 0) {
    state.Error("no marker line (write 'marker none' for a package without references)", 0);
  }
  if (state.onceLines[OnceDescription] == 0) state.Error("no description line", 0);
}

}  // namespace

ParsedSource ParsePackageSource(const std::string& source) {
  ParserState state;
  size_t start = source.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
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

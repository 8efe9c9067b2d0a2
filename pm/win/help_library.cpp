// SPDX-License-Identifier: GPL-2.0-or-later
// Reading help libraries. The file is read line by line: ".*" starts a
// comment line; ":name attributes." is a tag; "&name." an entity; everything
// else is text. Damage never stops the reading: an unknown tag is skipped,
// a tag without its closing '.' drops the rest of its line, text outside a
// panel is dropped, and every limit is checked as the text grows. The work is
// linear in the size of the file.
#include "win/help_library.h"

#include <algorithm>
#include <cstring>

#include "pm/cp850.h"
#include "pm/utf8.h"

namespace {

struct Tag {
  std::string name;                                             // lower case
  std::vector<std::pair<std::string, std::string>> attributes;  // names in lower case

  std::string Attribute(std::string_view wanted) const {
    for (const auto& [name, value] : attributes) {
      if (name == wanted) return value;
    }
    return std::string();
  }
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A panel id: 1 to 65535 in decimal; 0 for anything else.
USHORT PanelId(std::string_view text) {
  if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), IsDigit)) return 0;
  const unsigned long value = std::stoul(std::string(text));
  return value <= 0xFFFF ? USHORT(value) : 0;
}

// The value of an attribute at line[at]: quoted with ' or ", or a run up to
// a space or the tag's closing '.'. Returns the position after it, or npos
// when a quote is not closed on the line.
size_t ReadValue(std::string_view line, size_t at, std::string& value) {
  if (at < line.size() && (line[at] == '\'' || line[at] == '"')) {
    const size_t close = line.find(line[at], at + 1);
    if (close == std::string_view::npos) return std::string_view::npos;
    value = line.substr(at + 1, close - at - 1);
    return close + 1;
  }
  const size_t end = std::min(line.find_first_of(" .", at), line.size());
  value = line.substr(at, end - at);
  return end;
}

// Reads the tag whose ':' is at line[at]. Returns the position after its
// closing '.', or npos when the line ends first.
size_t ReadTag(std::string_view line, size_t at, Tag& tag) {
  size_t i = at + 1;
  while (i < line.size() && (IsLetter(line[i]) || IsDigit(line[i]))) tag.name.push_back(Lower(line[i++]));
  while (i < line.size()) {
    if (line[i] == '.') return i + 1;
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    std::string name, value;
    while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '.') name.push_back(Lower(line[i++]));
    if (i < line.size() && line[i] == '=') i = ReadValue(line, i + 1, value);
    if (i == std::string_view::npos) return i;
    tag.attributes.emplace_back(std::move(name), std::move(value));
  }
  return std::string_view::npos;
}

// "&colon." is the longest entity with its '&' and '.'; looking no further
// keeps a line full of '&' linear.
constexpr size_t MaxEntityLength = 7;

// The character an entity stands for ("&colon." and so on), or 0.
char EntityCharacter(std::string_view name) {
  if (name == "colon") return ':';
  if (name == "amp") return '&';
  if (name == "per") return '.';
  return 0;
}

// Cuts UTF-8 text to at most limit bytes without splitting a character.
void CutUtf8(std::string& text, size_t limit) {
  if (text.size() <= limit) return;
  size_t end = limit;
  while (end > 0 && PmIsUtf8Continuation(static_cast<unsigned char>(text[end]))) --end;
  text.resize(end);
}

// The bytes as UTF-8: kept when they are well-formed UTF-8 (without a byte
// order mark), else read as code page 850.
std::string AsUtf8(std::string_view bytes) {
  if (PmFindInvalidUtf8(bytes) != std::string_view::npos) return PmCp850ToUtf8(bytes.data(), bytes.size());
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return std::string(bytes);
}

// Where the text of the line being read goes.
enum class LineTarget { Body, Title, IndexEntry };

class LibraryBuilder {
 public:
  void ReadLine(std::string_view line) {
    if (line.starts_with(".*")) return;
    target_ = LineTarget::Body;
    lineText_.clear();
    for (size_t i = 0; i < line.size();) i = ReadAt(line, i);
    EndLine();
  }

  PmHelpLibrary Finish() {
    CloseBlock();
    return std::move(library_);
  }

 private:
  size_t ReadAt(std::string_view line, size_t i) {
    if (line[i] == ':' && i + 1 < line.size() && IsLetter(line[i + 1])) {
      Tag tag;
      const size_t next = ReadTag(line, i, tag);
      if (next == std::string_view::npos) return line.size();
      HandleTag(tag);
      return next;
    }
    if (line[i] == '&') {
      const size_t dot = line.substr(0, std::min(line.size(), i + MaxEntityLength)).find('.', i + 1);
      const char c = dot == std::string_view::npos ? 0 : EntityCharacter(line.substr(i + 1, dot - i - 1));
      if (c) {
        AddCharacter(c);
        return dot + 1;
      }
    }
    AddCharacter(line[i]);
    return i + 1;
  }

  void AddCharacter(char c) {
    if (c == '\t') c = ' ';
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == '\x7F') return;
    if (target_ != LineTarget::Body) {
      if (lineText_.size() <= PmHelpMaxTitleLength) lineText_.push_back(c);
      return;
    }
    AddBodyCharacter(c);
  }

  void AddBodyCharacter(char c) {
    if (!panel_ || panelText_ >= PmHelpMaxPanelText) return;
    const bool blank = c == ' ' || c == '\n';
    if (!block_) {
      if (blank) return;
      OpenBlock(PmHelpBlockKind::Paragraph);
      if (!block_) return;  // the panel holds as many blocks as it may
    }
    std::vector<PmHelpSpan>& spans = block_->spans;
    const bool example = block_->kind == PmHelpBlockKind::Example;
    // A block starts with its first word; an example keeps its indentation
    // but not the line end right after its tag.
    if (spans.empty() && (example ? c == '\n' : blank)) return;
    // Beyond the panel's limit of spans, text keeps the look of the span
    // before it.
    const bool changes = spans.empty() || spans.back().emphasis != emphasis_ || spans.back().link != link_;
    if (spans.empty() || (changes && panelSpans_ < PmHelpMaxSpans)) {
      spans.push_back(PmHelpSpan{std::string(), emphasis_, link_});
      ++panelSpans_;
    }
    std::string& text = spans.back().text;
    if (c == ' ' && !example && !text.empty() && text.back() == ' ') return;
    text.push_back(c);
    ++panelText_;
  }

  void EndLine() {
    if (target_ == LineTarget::Body) {
      AddCharacter(block_ && block_->kind == PmHelpBlockKind::Example ? '\n' : ' ');
    } else {
      FinishLineTarget();
    }
  }

  // Ends the heading title or index entry being read.
  void FinishLineTarget() {
    if (target_ == LineTarget::Title) FinishTitle();
    if (target_ == LineTarget::IndexEntry) FinishIndexEntry();
    target_ = LineTarget::Body;
  }

  // In a title or an index entry only a heading counts; other tags are
  // skipped there.
  void HandleTag(const Tag& tag) {
    const std::string& name = tag.name;
    const bool heading = name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
    if (target_ != LineTarget::Body && !heading) return;
    if (heading) {
      StartPanel(PanelId(tag.Attribute("res")), name[1] - '0');
    } else if (name == "p") {
      CloseBlock();
    } else if (name == "ul" || name == "ol" || name == "sl") {
      OpenList(name == "ol");
    } else if (name == "eul" || name == "eol" || name == "esl") {
      CloseList();
    } else if (name == "li") {
      OpenBlock(lists_.empty() ? PmHelpBlockKind::Paragraph : PmHelpBlockKind::ListItem);
    } else if (name == "xmp") {
      OpenBlock(PmHelpBlockKind::Example);
    } else if (name == "exmp") {
      CloseBlock();
    } else if (name == "link") {
      link_ = tag.Attribute("reftype") == "hd" ? PanelId(tag.Attribute("res")) : 0;
    } else if (name == "elink") {
      link_ = 0;
    } else if (name == "i1") {
      target_ = LineTarget::IndexEntry;
    } else {
      HandleEmphasis(name);
    }
  }

  // :hp1. italic, :hp2. bold, :hp3. both, each ended by its :ehpN.; every
  // other tag is not known here and is skipped.
  void HandleEmphasis(std::string_view name) {
    static const std::pair<const char*, unsigned> Kinds[] = {
        {"hp1", PmHelpItalic}, {"hp2", PmHelpBold}, {"hp3", PmHelpItalic | PmHelpBold}};
    for (const auto& [tagName, emphasis] : Kinds) {
      if (name == tagName) emphasis_ |= emphasis;
      if (name.size() == 4 && name[0] == 'e' && name.substr(1) == tagName) emphasis_ &= ~emphasis;
    }
  }

  void StartPanel(USHORT id, int level) {
    FinishLineTarget();
    CloseBlock();
    lists_.clear();
    deepLists_ = 0;
    emphasis_ = 0;
    link_ = 0;
    panel_ = nullptr;
    target_ = LineTarget::Title;
    lineText_.clear();
    panelText_ = 0;
    panelSpans_ = 0;
    if (id == 0 || library_.positions.count(id)) return;  // no sound id, or the first panel of this id wins
    if (library_.panels.size() >= PmHelpMaxPanels) return;
    library_.positions[id] = library_.panels.size();
    library_.panels.push_back(PmHelpPanel{id, level, std::string(), {}});
    panel_ = &library_.panels.back();
  }

  void FinishTitle() {
    if (!panel_) return;
    std::string title = Trimmed(lineText_);
    CutUtf8(title, PmHelpMaxTitleLength);
    panel_->title = title.empty() ? "Panel " + std::to_string(panel_->id) : title;
  }

  void FinishIndexEntry() {
    std::string text = Trimmed(lineText_);
    CutUtf8(text, PmHelpMaxTitleLength);
    if (panel_ && !text.empty() && library_.index.size() < PmHelpMaxIndexEntries)
      library_.index.push_back(PmHelpIndexEntry{text, panel_->id});
  }

  static std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
  }

  void OpenBlock(PmHelpBlockKind kind) {
    CloseBlock();
    if (!panel_ || panel_->blocks.size() >= PmHelpMaxBlocks) return;
    panel_->blocks.push_back(PmHelpBlock{kind, lists_, {}});
    block_ = &panel_->blocks.back();
  }

  // Ends the open block: a link ends with its block; trailing blanks go, and
  // an empty block is dropped.
  void CloseBlock() {
    if (!block_) return;
    link_ = 0;
    if (!block_->spans.empty()) {
      std::string& last = block_->spans.back().text;
      while (!last.empty() && (last.back() == '\n' || last.back() == ' ')) last.pop_back();
    }
    std::erase_if(block_->spans, [](const PmHelpSpan& span) { return span.text.empty(); });
    if (block_->spans.empty()) panel_->blocks.pop_back();
    block_ = nullptr;
  }

  void OpenList(bool ordered) {
    CloseBlock();
    if (lists_.size() < PmHelpMaxListDepth) {
      lists_.push_back(ordered);
    } else {
      ++deepLists_;
    }
  }

  void CloseList() {
    CloseBlock();
    if (deepLists_ > 0) {
      --deepLists_;
    } else if (!lists_.empty()) {
      lists_.pop_back();
    }
  }

  PmHelpLibrary library_;
  PmHelpPanel* panel_ = nullptr;  // null: text goes nowhere (before the first panel, in a refused one)
  size_t panelText_ = 0;          // bytes of text the panel holds so far
  size_t panelSpans_ = 0;         // spans of text the panel holds so far
  PmHelpBlock* block_ = nullptr;
  std::vector<bool> lists_;
  size_t deepLists_ = 0;  // lists opened beyond the depth limit, still to be closed
  unsigned emphasis_ = 0;
  USHORT link_ = 0;
  LineTarget target_ = LineTarget::Body;
  std::string lineText_;  // the text of a heading or index entry being read
};

}  // namespace

PmHelpLibrary PmParseHelpLibrary(std::string_view bytes) {
  const std::string text = AsUtf8(bytes.substr(0, std::min(bytes.size(), PmHelpMaxLibrarySize)));
  LibraryBuilder builder;
  std::string_view rest = text;
  while (!rest.empty()) {
    const size_t end = std::min(rest.find('\n'), rest.size());
    std::string_view line = rest.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    builder.ReadLine(line);
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return builder.Finish();
}

const PmHelpPanel* PmFindHelpPanel(const PmHelpLibrary& library, USHORT id) {
  const auto found = library.positions.find(id);
  return found == library.positions.end() ? nullptr : &library.panels[found->second];
}

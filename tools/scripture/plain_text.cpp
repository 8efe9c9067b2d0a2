// SPDX-License-Identifier: GPL-2.0-or-later
// The preparation works on the OSIS text token by token (a tag, or the
// text between tags); the marks it leaves are a control character that
// OSIS text cannot hold and SWORD's plain rendering passes through.
#include "tools/scripture/plain_text.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

constexpr char Mark = '\x1f';

bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The code point that starts at text (a byte that is not valid UTF-8
// stands for itself); sets length to its bytes.
char32_t CodePointAt(const char* text, int* length) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t point = more == 0 ? lead : lead & (0x3F >> more);
  for (int i = 1; i <= more; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) {
      *length = 1;
      return lead;
    }
    point = (point << 6) | (next & 0x3F);
  }
  *length = more + 1;
  return point;
}

// Letters, digits and marks of any script: what two words that must stay
// apart begin and end with. Punctuation and symbols are not ("God’s"
// keeps its apostrophe, "earth." its stop).
bool IsWordCharacter(char32_t c) {
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (c < 0xC0 || c == 0xD7 || c == 0xF7) return false;
  const std::pair<char32_t, char32_t> punctuation[] = {
      {0x2000, 0x2BFF}, {0x3000, 0x303F}, {0xFE10, 0xFE6F}, {0xFF00, 0xFF0F}, {0xFF1A, 0xFF20}};
  for (const auto& [first, last] : punctuation) {
    if (c >= first && c <= last) return false;
  }
  return true;
}

// Punctuation that ends a phrase, after which a removed note leaves a blank
// before the next word ("conceived,<note>…</note>and").
bool EndsPhrase(char32_t c) {
  for (const char32_t closing : {U',', U';', U':', U'.', U'!', U'?', U')', U']', U'”', U'’'}) {
    if (c == closing) return true;
  }
  return false;
}

bool OpensQuotation(char32_t c) { return c == U'“' || c == U'‘'; }

// Whether a mark between two characters stands for a blank.
bool ApartAtMark(char32_t before, char32_t after) {
  return (IsWordCharacter(before) || EndsPhrase(before)) && (IsWordCharacter(after) || OpensQuotation(after));
}

struct Tag {
  std::string name;
  bool end = false;
  bool empty = false;  // "<milestone .../>"
};

Tag ReadTag(const std::string& tag) {
  Tag read;
  size_t at = 1;
  read.end = at < tag.size() && tag[at] == '/';
  if (read.end) ++at;
  const size_t nameEnd = tag.find_first_of(" \t\r\n/>", at);
  read.name = tag.substr(at, nameEnd - at);
  read.empty = tag.size() >= 2 && tag[tag.size() - 2] == '/';
  return read;
}

// Elements the plain text leaves out with everything in them.
bool IsLeftOut(const std::string& name) { return name == "note" || name == "title"; }

// Text between tags with the USFM character codes some modules carry over
// from their source ("\nd ", "\+nd*", "\wj*") turned into marks.
std::string WithoutUsfmCodes(const std::string& text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    if (text[at] != '\\') {
      out.push_back(text[at++]);
      continue;
    }
    ++at;
    if (at < text.size() && text[at] == '+') ++at;
    while (at < text.size() && std::isalnum(static_cast<unsigned char>(text[at]))) ++at;
    if (at < text.size() && text[at] == '*') ++at;
    out.push_back(Mark);
  }
  return out;
}

}  // namespace

std::string PreparedForPlainText(const std::string& raw) {
  std::string out;
  out.reserve(raw.size() + raw.size() / 16);
  // Whether an end tag came since the last text: a start tag after it
  // opens an element that abuts the one just closed.
  bool closedSinceText = false;
  int leftOutDepth = 0;
  for (size_t at = 0; at < raw.size();) {
    if (raw[at] != '<') {
      size_t end = raw.find('<', at);
      if (end == std::string::npos) end = raw.size();
      if (leftOutDepth == 0) out += WithoutUsfmCodes(raw.substr(at, end - at));
      closedSinceText = false;
      at = end;
      continue;
    }
    size_t end = raw.find('>', at);
    if (end == std::string::npos) end = raw.size() - 1;
    const std::string tag = raw.substr(at, end + 1 - at);
    at = end + 1;
    const Tag read = ReadTag(tag);
    if (IsLeftOut(read.name) && !read.empty) {
      // Notes and titles go with their content, leaving a boundary.
      if (leftOutDepth == 0 || (read.end && leftOutDepth == 1)) out.push_back(Mark);
      leftOutDepth = std::max(0, leftOutDepth + (read.end ? -1 : 1));
      closedSinceText = false;
      continue;
    }
    if (leftOutDepth > 0) continue;
    if (!read.end && !read.empty && closedSinceText) out.push_back(Mark);
    // Strong's numbers and morphology are not shown; SWORD's own option
    // leaves some of them in the text (a word with two numbers).
    out += read.name == "w" && !read.end ? (read.empty ? "<w/>" : "<w>") : tag;
    closedSinceText = closedSinceText || read.end;
  }
  return out;
}

namespace {

bool IsParagraphType(const std::string& tag) {
  for (const char* type : {"type=\"x-p\"", "type=\"paragraph\"", "type='x-p'", "type='paragraph'"}) {
    if (tag.find(type) != std::string::npos) return true;
  }
  return false;
}

// What one tag says about paragraphs: a milestone "div" or "milestone"
// starts one unless it is the end (eID) of a pair.
void ReadParagraphTag(const std::string& tag, ParagraphMarks& marks) {
  const Tag read = ReadTag(tag);
  if (read.name == "p" || read.name == "P") {
    (read.end ? marks.closes : marks.opens) = true;
  } else if (read.name == "CM") {
    marks.closes = true;
  } else if (read.name == "lb") {
    if (tag.find("x-end-paragraph") != std::string::npos) marks.closes = true;
    if (tag.find("x-begin-paragraph") != std::string::npos) marks.opens = true;
  } else if ((read.name == "div" || read.name == "milestone") && !read.end && IsParagraphType(tag)) {
    (tag.find("eID=") != std::string::npos ? marks.closes : marks.opens) = true;
  }
}

}  // namespace

ParagraphMarks ParagraphMarksOf(const std::string& raw) {
  ParagraphMarks marks;
  bool textSeen = false;
  for (size_t at = 0; at < raw.size();) {
    if (raw[at] != '<') {
      const size_t end = std::min(raw.find('<', at), raw.size());
      const size_t first = raw.find_first_not_of(" \t\r\n", at);
      if (!textSeen && first < end && raw.compare(first, 2, "\xC2\xB6") == 0) marks.opens = true;
      textSeen = textSeen || first < end;
      at = end;
      continue;
    }
    const size_t end = std::min(raw.find('>', at), raw.size() - 1);
    ReadParagraphTag(raw.substr(at, end + 1 - at), marks);
    at = end + 1;
  }
  return marks;
}

std::string TidiedVerseText(const char* rendered) {
  std::string out;
  bool blank = false;
  bool mark = false;
  char32_t last = 0;
  for (const char* c = rendered; *c;) {
    if (IsBlank(*c) || *c == Mark) {
      blank = blank || *c != Mark;
      mark = mark || *c == Mark;
      ++c;
      continue;
    }
    int length = 1;
    const char32_t next = CodePointAt(c, &length);
    if (!out.empty() && (blank || (mark && ApartAtMark(last, next)))) out.push_back(' ');
    out.append(c, size_t(length));
    last = next;
    blank = mark = false;
    c += length;
  }
  return out;
}

int WordCount(const std::string& text) {
  int words = 0;
  bool inWord = false;
  for (size_t at = 0; at < text.size();) {
    if (IsBlank(text[at])) {
      inWord = false;
      ++at;
      continue;
    }
    int length = 1;
    if (!inWord && IsWordCharacter(CodePointAt(text.c_str() + at, &length))) {
      ++words;
      inWord = true;
    }
    at += size_t(length);
  }
  return words;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// Rendering help panels and the index as the rich text (a small subset of
// HTML) that the help window shows, and the layer's own panel on using help.
#include <algorithm>
#include <tuple>

#include "pm/utf8.h"
#include "win/help_library.h"

namespace {

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// A zero-width space: a place where a line may break, drawn as nothing.
constexpr std::string_view BreakHere = "\xE2\x80\x8B";

// The text with a zero-width space after every PmHelpMaxUnbrokenWord bytes
// of a run without a blank, never inside a character: laying out one huge
// word takes time that grows much faster than its length, a word broken
// into pieces time in proportion to it. run carries the length of the run
// from the span before.
std::string Breakable(std::string_view text, size_t& run) {
  std::string out;
  out.reserve(text.size() + text.size() / PmHelpMaxUnbrokenWord * BreakHere.size());
  for (char c : text) {
    const bool continuation = PmIsUtf8Continuation(static_cast<unsigned char>(c));
    if (c == ' ' || c == '\n') {
      run = 0;
    } else if (run >= PmHelpMaxUnbrokenWord && !continuation) {
      out += BreakHere;
      run = 0;
    }
    if (c != ' ' && c != '\n') ++run;
    out.push_back(c);
  }
  return out;
}

// An index line: a paragraph without the space between paragraphs.
constexpr const char* IndexLine = "<p style=\"margin-top:0; margin-bottom:0\">";

std::string PanelLink(USHORT id, std::string_view text) {
  return "<a href=\"panel:" + std::to_string(id) + "\">" + Escaped(text) + "</a>";
}

std::string SpanHtml(const PmHelpLibrary& library, const PmHelpSpan& span, size_t& run) {
  const std::string text = Breakable(span.text, run);
  std::string html = span.link && PmFindHelpPanel(library, span.link) ? PanelLink(span.link, text) : Escaped(text);
  if (span.emphasis & PmHelpItalic) html = "<i>" + html + "</i>";
  if (span.emphasis & PmHelpBold) html = "<b>" + html + "</b>";
  return html;
}

// Writes the lists around the blocks: each open list has one item open, so
// a paragraph inside a list continues its item and a list item closes the
// item before it.
class ListWriter {
 public:
  explicit ListWriter(std::string& out) : out_(out) {}

  // Opens and closes lists until exactly those of the block are open;
  // returns true when it opened one (and with it a new item).
  bool Reach(const std::vector<bool>& ordered) {
    size_t common = 0;
    while (common < open_.size() && common < ordered.size() && open_[common] == ordered[common]) ++common;
    CloseTo(common);
    for (size_t level = common; level < ordered.size(); ++level) {
      out_ += ordered[level] ? "<ol><li>" : "<ul><li>";
      open_.push_back(ordered[level]);
    }
    return ordered.size() > common;
  }

  void NextItem() { out_ += "</li><li>"; }

  void CloseTo(size_t depth) {
    while (open_.size() > depth) {
      out_ += open_.back() ? "</li></ol>" : "</li></ul>";
      open_.pop_back();
    }
  }

 private:
  std::string& out_;
  std::vector<bool> open_;
};

}  // namespace

std::string PmHelpPanelHtml(const PmHelpLibrary& library, const PmHelpPanel& panel) {
  std::string html = "<h2>" + Escaped(panel.title) + "</h2>";
  ListWriter lists(html);
  for (const PmHelpBlock& block : panel.blocks) {
    const bool opened = lists.Reach(block.ordered);
    if (block.kind == PmHelpBlockKind::ListItem && !opened) lists.NextItem();
    std::string text;
    size_t run = 0;
    for (const PmHelpSpan& span : block.spans) text += SpanHtml(library, span, run);
    if (block.kind == PmHelpBlockKind::Example) {
      html += "<pre>" + text + "</pre>";
    } else if (block.kind == PmHelpBlockKind::ListItem) {
      html += text;
    } else {
      html += "<p>" + text + "</p>";
    }
  }
  lists.CloseTo(0);
  return html;
}

std::string PmHelpIndexHtml(const PmHelpLibrary& library) {
  std::vector<PmHelpIndexEntry> entries;
  for (const PmHelpPanel& panel : library.panels) entries.push_back(PmHelpIndexEntry{panel.title, panel.id});
  for (const PmHelpIndexEntry& entry : library.index) {
    if (PmFindHelpPanel(library, entry.panel)) entries.push_back(entry);
  }
  const auto key = [](const PmHelpIndexEntry& entry) {
    std::string folded = entry.text;
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return std::make_tuple(folded, entry.panel, entry.text);
  };
  std::sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
  // An entry that differs from the one before only in letter case and leads
  // to the same panel is the same entry.
  entries.erase(std::unique(entries.begin(), entries.end(),
                            [&](const auto& a, const auto& b) {
                              return std::get<0>(key(a)) == std::get<0>(key(b)) && a.panel == b.panel;
                            }),
                entries.end());
  // A paragraph of its own for each entry: laying out the items of one long
  // list, or the lines of one long paragraph, takes time that grows faster
  // than their number.
  std::string html = "<h2>Index</h2>";
  for (const PmHelpIndexEntry& entry : entries)
    html += std::string(IndexLine) + PanelLink(entry.panel, entry.text) + "</p>";
  return html;
}

std::string PmHelpContentsHtml(const PmHelpLibrary& library) {
  std::string html = "<h2>Contents</h2>";
  ListWriter lists(html);
  std::vector<bool> open;  // one unordered list per level now open
  for (const PmHelpPanel& panel : library.panels) {
    // A panel may stand at most one level below the one before it.
    open.resize(std::min(size_t(panel.level), open.size() + 1), false);
    if (!lists.Reach(open)) lists.NextItem();
    html += PanelLink(panel.id, panel.title);
  }
  lists.CloseTo(0);
  return html;
}

std::string PmHelpSearchHtml(const PmHelpLibrary& library, std::string_view query, const std::vector<USHORT>& found) {
  std::string html = "<h2>Search</h2><p>" + std::to_string(found.size()) +
                     (found.size() == 1 ? " panel holds " : " panels hold ") + "every word of &ldquo;" +
                     Escaped(query) + "&rdquo;.</p><ul>";
  for (USHORT id : found) {
    if (const PmHelpPanel* panel = PmFindHelpPanel(library, id)) html += "<li>" + PanelLink(id, panel->title) + "</li>";
  }
  return html + "</ul>";
}

const PmHelpLibrary& PmUsingHelpLibrary() {
  static const PmHelpLibrary library = PmParseHelpLibrary(R"(
:h1 res=1.Using help
:p.The help window shows one panel of help at a time. It stays open beside
the program, which goes on working while you read.
:ul.
:li.:hp2.Links&colon.:ehp2. underlined words lead to another panel. Click one to show it.
:li.:hp2.Contents:ehp2. lists every panel by its title, the panels that belong
to a topic indented under it. Click a title to show its panel.
:li.:hp2.Index:ehp2. lists every panel by its title and topic, in alphabetical
order. Click an entry to show its panel.
:li.:hp2.Search:ehp2. finds the panels that hold every word you type: type
the words and press Enter. A word also finds longer words that begin with
it, and letter case does not count.
:li.:hp2.Back:ehp2. and :hp2.Forward:ehp2. step through the panels you have
already seen in this window.
:li.:hp2.Keys&colon.:ehp2. Tab moves to the buttons, the search field and each
link in turn; Enter follows the link or runs the search. Alt with the
underlined letter of a button (C, I, B, F) presses it, and Alt+S goes to the
search field.
:li.:hp2.F1:ehp2. in the help window shows this panel.
:li.:hp2.Esc:ehp2. closes the help window. Asking the program for help opens it again.
:eul.
:p.Programs offer their help through their Help menu and through the Help
buttons of their dialogs.
)");
  return library;
}

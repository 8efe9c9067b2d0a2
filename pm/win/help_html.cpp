// Rendering help panels and the index as the rich text (a small subset of
// HTML) that the help window shows, and the layer's own panel on using help.
#include <algorithm>
#include <tuple>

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

std::string PanelLink(USHORT id, std::string_view text) {
  return "<a href=\"panel:" + std::to_string(id) + "\">" + Escaped(text) + "</a>";
}

std::string SpanHtml(const PmHelpLibrary& library, const PmHelpSpan& span) {
  std::string html = span.link && PmFindHelpPanel(library, span.link) ? PanelLink(span.link, span.text)
                                                                       : Escaped(span.text);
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
    for (const PmHelpSpan& span : block.spans) text += SpanHtml(library, span);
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
  std::string html = "<h2>Index</h2><ul>";
  for (const PmHelpIndexEntry& entry : entries) html += "<li>" + PanelLink(entry.panel, entry.text) + "</li>";
  return html + "</ul>";
}

const PmHelpLibrary& PmUsingHelpLibrary() {
  static const PmHelpLibrary library = PmParseHelpLibrary(R"(
:h1 res=1.Using help
:p.The help window shows one panel of help at a time. It stays open beside
the program, which goes on working while you read.
:ul.
:li.:hp2.Links&colon.:ehp2. underlined words lead to another panel. Click one to show it.
:li.:hp2.Back:ehp2. and :hp2.Forward:ehp2. step through the panels you have
already seen in this window.
:li.:hp2.Index:ehp2. lists every panel by its title and topic, in alphabetical
order. Click an entry to show its panel.
:li.:hp2.F1:ehp2. in the help window shows this panel.
:li.:hp2.Esc:ehp2. closes the help window. Asking the program for help opens it again.
:eul.
:p.Programs offer their help through their Help menu and through the Help
buttons of their dialogs.
)");
  return library;
}

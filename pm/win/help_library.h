// SPDX-License-Identifier: GPL-2.0-or-later
// Help libraries: the panels of a help file in the markup described in
// docs/help-format.md, read into plain records, and their rendering as the
// rich text the help window shows. Internal to pm/win; Qt-free.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "pm/os2def.h"

// Emphasis of a run of text (:hp1. to :hp3.).
enum PmHelpEmphasis : unsigned { PmHelpItalic = 1, PmHelpBold = 2 };

struct PmHelpSpan {
  std::string text;       // UTF-8
  unsigned emphasis = 0;  // PmHelpEmphasis bits
  USHORT link = 0;        // the panel a link leads to, 0 for plain text
};

enum class PmHelpBlockKind { Paragraph, ListItem, Example };

struct PmHelpBlock {
  PmHelpBlockKind kind = PmHelpBlockKind::Paragraph;
  // How many lists the block stands in (0: none); ordered tells, for each of
  // those lists from the outermost, whether it is numbered.
  std::vector<bool> ordered;
  std::vector<PmHelpSpan> spans;
};

struct PmHelpPanel {
  USHORT id = 0;
  int level = 1;      // 1 to 6, from :h1 to :h6: where the panel stands in the contents
  std::string title;  // UTF-8
  std::vector<PmHelpBlock> blocks;
};

struct PmHelpIndexEntry {
  std::string text;  // UTF-8
  USHORT panel = 0;
};

struct PmHelpLibrary {
  std::vector<PmHelpPanel> panels;      // in the order of the file
  std::vector<PmHelpIndexEntry> index;  // the :i1. entries, in file order
  std::map<USHORT, size_t> positions;   // where in panels each id stands
};

// Limits that keep a damaged or hostile file within bounds, and keep the
// reading of any file the help manager accepts, and the showing of any of
// its pages, well under a second.
constexpr size_t PmHelpMaxLibrarySize = 4u << 20;
constexpr size_t PmHelpMaxTitleLength = 120;  // bytes of UTF-8
constexpr size_t PmHelpMaxListDepth = 8;
constexpr size_t PmHelpMaxPanels = 1000;         // further panels are dropped
constexpr size_t PmHelpMaxIndexEntries = 2000;   // further :i1. entries are dropped
constexpr size_t PmHelpMaxPanelText = 64 << 10;  // bytes of text of one panel; the rest is dropped
constexpr size_t PmHelpMaxBlocks = 2000;         // paragraphs, items and examples of one panel
constexpr size_t PmHelpMaxSpans = 8000;          // runs of one look (emphasis, link) in one panel
// A word longer than this many bytes may be broken anywhere when a panel is
// laid out.
constexpr size_t PmHelpMaxUnbrokenWord = 60;

// Reads a help library. The text is UTF-8, or code page 850 when it is not
// valid UTF-8. Never fails: damage loses only what it touches (an unknown
// tag, a heading without a sound id, a panel whose id came before).
PmHelpLibrary PmParseHelpLibrary(std::string_view bytes);
// The panel of that id, or null.
const PmHelpPanel* PmFindHelpPanel(const PmHelpLibrary& library, USHORT id);

// ---- Searching (help_search.cpp) --------------------------------------------------
constexpr size_t PmHelpMaxQueryLength = 120;  // bytes of a query looked at
constexpr size_t PmHelpMaxQueryWords = 8;     // words of a query looked at
// The panels whose title and text together hold every word of the query,
// in the order of the library. A query word matches a word of the panel
// that begins with it, without regard to the letter case of A to Z. A query
// without words finds nothing. Takes time in proportion to the library.
std::vector<USHORT> PmSearchHelpLibrary(const PmHelpLibrary& library, std::string_view query);

// ---- Rendering (help_html.cpp) ---------------------------------------------------
// Links in the rendered text: "panel:N" for a panel, "index:" for the index.
// A link to a panel the library lacks is shown as plain text.
std::string PmHelpPanelHtml(const PmHelpLibrary& library, const PmHelpPanel& panel);
// Every panel by title and every index entry, sorted without regard to
// letter case, each a link to its panel.
std::string PmHelpIndexHtml(const PmHelpLibrary& library);
// Every panel by title in the order of the library, indented by its
// heading level under the panel before it of a lower level.
std::string PmHelpContentsHtml(const PmHelpLibrary& library);
// The panels a search found, by title, each a link to its panel.
std::string PmHelpSearchHtml(const PmHelpLibrary& library, std::string_view query, const std::vector<USHORT>& found);
// The layer's own panel on using the help window.
const PmHelpLibrary& PmUsingHelpLibrary();

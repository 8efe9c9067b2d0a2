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
  std::string text;      // UTF-8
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
  std::string title;  // UTF-8
  std::vector<PmHelpBlock> blocks;
};

struct PmHelpIndexEntry {
  std::string text;  // UTF-8
  USHORT panel = 0;
};

struct PmHelpLibrary {
  std::vector<PmHelpPanel> panels;       // in the order of the file
  std::vector<PmHelpIndexEntry> index;   // the :i1. entries, in file order
  std::map<USHORT, size_t> positions;    // where in panels each id stands
};

// Limits that keep a damaged or hostile file within bounds.
constexpr size_t PmHelpMaxLibrarySize = 4u << 20;
constexpr size_t PmHelpMaxTitleLength = 120;  // bytes of UTF-8
constexpr size_t PmHelpMaxListDepth = 8;

// Reads a help library. The text is UTF-8, or code page 850 when it is not
// valid UTF-8. Never fails: damage loses only what it touches (an unknown
// tag, a heading without a sound id, a panel whose id came before).
PmHelpLibrary PmParseHelpLibrary(std::string_view bytes);
// The panel of that id, or null.
const PmHelpPanel* PmFindHelpPanel(const PmHelpLibrary& library, USHORT id);

// ---- Rendering (help_html.cpp) ---------------------------------------------------
// Links in the rendered text: "panel:N" for a panel, "index:" for the index.
// A link to a panel the library lacks is shown as plain text.
std::string PmHelpPanelHtml(const PmHelpLibrary& library, const PmHelpPanel& panel);
// Every panel by title and every index entry, sorted without regard to
// letter case, each a link to its panel.
std::string PmHelpIndexHtml(const PmHelpLibrary& library);
// The layer's own panel on using the help window.
const PmHelpLibrary& PmUsingHelpLibrary();

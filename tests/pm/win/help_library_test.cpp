// SPDX-License-Identifier: GPL-2.0-or-later
// Reading help libraries: panels and titles, paragraphs, lists, emphasis,
// links and examples, index entries, the text's encoding, and damage of
// every kind, which loses only what it touches.
#include "win/help_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

// A panel's blocks in a compact notation: "p:" a paragraph, "li(uo):" a list
// item in an unordered list holding an ordered one, "xmp:" an example;
// *bold*, /italic/, */both/* and [id|linked text]; blocks joined by " | ".
std::string Describe(const PmHelpPanel& panel) {
  std::string out;
  for (const PmHelpBlock& block : panel.blocks) {
    if (!out.empty()) out += " | ";
    if (block.kind == PmHelpBlockKind::Example) {
      out += "xmp:";
    } else if (block.kind == PmHelpBlockKind::ListItem) {
      out += "li(";
      // One letter for each open list, the outermost first. Paragraphs are written without their
      // lists, so "p:more" looks the same inside and outside an item; PanelsRenderAsRichText
      // checks that difference.
      for (bool ordered : block.ordered) out += ordered ? 'o' : 'u';
      out += "):";
    } else {
      out += "p:";
    }
    for (const PmHelpSpan& span : block.spans) {
      std::string text = span.link ? "[" + std::to_string(span.link) + "|" + span.text + "]" : span.text;
      if (span.emphasis & PmHelpItalic) text = "/" + text + "/";
      if (span.emphasis & PmHelpBold) text = "*" + text + "*";
      out += text;
    }
  }
  return out;
}

// The blocks of the one panel of a library made of a heading and body.
std::string BodyOf(const std::string& body) {
  // The heading supplies panel 10 and the body starts on the line after it. Any other number of
  // panels comes back as text, so that the comparison in the caller fails and shows the count.
  const PmHelpLibrary library = PmParseHelpLibrary(":h1 res=10.Test\n" + body);
  return library.panels.size() == 1 ? Describe(library.panels[0]) : "panels: " + std::to_string(library.panels.size());
}

// Emphasis and links end differently: :hp2. goes on into the next paragraph until :ehp2., while a
// link stops with its paragraph. A tag runs up to its dot, and a dot inside quotes does not count.
// If the dot or the closing quote is missing, the rest of that line is lost and reading goes on
// with the next line, so ":p.a :hp2 b c" followed by "next" gives "a next".
TEST(HelpLibrary, MarkupBecomesBlocksAndSpans) {
  struct Row {
    const char* name;
    std::string body;
    std::string blocks;
  };
  // The row with control characters splits its literal because a hex escape takes in every hex
  // digit that follows: "\x01c" would be the single character 0x1C, not 0x01 and a letter c.
  const Row rows[] = {
      {"paragraphs join their lines", ":p.One two\nthree.\n:p.Four.", "p:One two three. | p:Four."},
      {"text after the heading is a paragraph", "Words here.", "p:Words here."},
      {"emphasis", ":p.a :hp2.bold:ehp2. :hp1.it:ehp1. :hp3.both:ehp3. end", "p:a *bold* /it/ */both/* end"},
      {"emphasis goes on over paragraphs", ":p.:hp2.one\n:p.two:ehp2. three", "p:*one* | p:*two* three"},
      {"link", ":p.See :link reftype=hd res=2430.Program Settings:elink. now.", "p:See [2430|Program Settings] now."},
      {"a link ends with its paragraph", ":p.:link reftype=hd res=5.open\n:p.after", "p:[5|open] | p:after"},
      {"a link of another kind is text", ":p.:link reftype=fn res=5.note:elink.", "p:note"},
      {"a link to no panel id is text", ":p.:link reftype=hd res=0.zero:elink.", "p:zero"},
      {"a quoted value may hold a dot", ":p.:link reftype=hd res=5 title='a. b'.x:elink.", "p:[5|x]"},
      {"lists, nested", ":ul.\n:li.one\n:li.two\n:ol.\n:li.inner\n:eol.\n:li.three\n:eul.\n:p.after",
       "li(u):one | li(u):two | li(uo):inner | li(u):three | p:after"},
      {"a paragraph inside a list item", ":ul.\n:li.item\n:p.more\n:eul.", "li(u):item | p:more"},
      {"a list item outside a list", ":li.alone", "p:alone"},
      {"a list never closed", ":ol.\n:li.first", "li(o):first"},
      {"more list ends than lists", ":eul.\n:eul.\n:p.still here", "p:still here"},
      {"example keeps lines and indentation", ":xmp.\n  indented\nsecond\n\n:exmp.\n:p.after",
       "xmp:  indented\nsecond | p:after"},
      {"entities", ":p.a&colon.b &amp. c&per. &bogus. & &colon", "p:a:b & c. &bogus. & &colon"},
      {"comment lines", ".* not shown\n:p.shown", "p:shown"},
      {"unknown tags are skipped", ":p.a :note.b :font facename=Courier size=12x12.c", "p:a b c"},
      {"a tag without its dot drops the rest of its line", ":p.a :hp2 b c\nnext", "p:a next"},
      {"a quote never closed drops the rest of its line", ":p.a :link res='5.b\nnext", "p:a next"},
      {"tag names in any letter case", ":P.a :HP2.b:EHP2.", "p:a *b*"},
      {"tabs are spaces, control characters go",
       ":p.a\tb\x01"
       "c\x7F"
       "d",
       "p:a bcd"},
      {"runs of spaces become one", ":p.a    b  \n   c", "p:a b c"},
      {"line ends CR LF", ":p.x\r\ny\r\n", "p:x y"},
      {"empty paragraphs are dropped", ":p.\n:p.\n:p.text\n:p.", "p:text"},
      {"a colon before a digit or space is text", ":p.at 10:30 : ok", "p:at 10:30 : ok"},
  };
  for (const Row& row : rows) EXPECT_EQ(BodyOf(row.body), row.blocks) << row.name;
}

TEST(HelpLibrary, PanelsAreKnownByTheirIdsAndTheFirstOfAnIdWins) {
  // Ids from 1 to 65535 make a panel. The headings with 0, 65536, 12a or no id are dropped
  // together with the text below them, which must not run into the panel before. The second 2420
  // is dropped in the same way and takes its index entry along. The two headings on one line make
  // two panels, of which the first stays without blocks.
  const PmHelpLibrary library = PmParseHelpLibrary(
      "text before any panel is dropped\n"
      ":userdoc.\n"
      ":h1 res=2420.Package Settings\n:p.first 2420\n"
      ":h2 res=2430.  Program Settings  \n:p.2430\n"
      ":h1 res=2420.Impostor\n:p.second 2420\n:i1.impostor entry\n"
      ":h1 res=0.Zero\n:p.dropped\n"
      ":h1 res=65536.Too big\n:p.dropped\n"
      ":h1 res=12a.Not a number\n:p.dropped\n"
      ":h1.No id\n:p.dropped\n"
      ":h3 res=65535.\n:p.last\n"
      ":h1 res=7.One :h1 res=8.Two\n:p.eight\n"
      ":euserdoc.\n");
  struct Row {
    USHORT id;
    const char* title;
    const char* blocks;
  };
  // The panels stand in file order. Blanks around a title are trimmed, and a heading without a
  // title is named after its id, as in "Panel 65535".
  const Row expected[] = {
      {2420, "Package Settings", "p:first 2420"},
      {2430, "Program Settings", "p:2430"},
      {65535, "Panel 65535", "p:last"},
      {7, "One", ""},
      {8, "Two", "p:eight"},
  };
  ASSERT_EQ(library.panels.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].title);
    EXPECT_EQ(library.panels[i].id, expected[i].id);
    EXPECT_EQ(library.panels[i].title, expected[i].title);
    EXPECT_EQ(Describe(library.panels[i]), expected[i].blocks);
  }
  EXPECT_TRUE(library.index.empty());
  // The result is compared by address: the lookup points into the library's own panels, so the
  // pointer is good no longer than the library is.
  EXPECT_EQ(PmFindHelpPanel(library, 2430), &library.panels[1]);
  EXPECT_EQ(PmFindHelpPanel(library, 1), nullptr);
}

TEST(HelpLibrary, IndexEntriesBelongToTheirPanel) {
  // An index entry takes the rest of its line, even in the middle of a paragraph. The entry "in
  // the middle bold" keeps the text of its emphasis but not the tags, and the next line goes on
  // with the paragraph, giving "text after".
  const PmHelpLibrary library = PmParseHelpLibrary(
      ":h1 res=1.Calendar\n:i1.month view\n:p.text :i1.in the middle :hp2.bold:ehp2.\nafter\n"
      ":h1 res=2.Quizzes\n:i1.   answers   \n:i1.\n");
  // Four tags but three entries, because the last :i1. has no text. The blanks around "answers"
  // are trimmed.
  ASSERT_EQ(library.index.size(), 3u);
  EXPECT_EQ(library.index[0].text, "month view");
  EXPECT_EQ(library.index[0].panel, 1);
  EXPECT_EQ(library.index[1].text, "in the middle bold");
  EXPECT_EQ(library.index[2].text, "answers");
  EXPECT_EQ(library.index[2].panel, 2);
  EXPECT_EQ(Describe(library.panels[0]), "p:text after");
}

TEST(HelpLibrary, TitlesAreCutWithoutSplittingACharacter) {
  const std::string accented = "\xC3\xA9";  // é, two bytes
  // The two bytes of the accented letter straddle the limit: the first would be the last byte
  // allowed, the second one too many. The cut has to step back before the whole letter, which
  // leaves a title one byte shorter than the limit.
  const std::string title = std::string(PmHelpMaxTitleLength - 1, 'x') + accented + "tail";
  const PmHelpLibrary library = PmParseHelpLibrary(":h1 res=1." + title + "\n");
  ASSERT_EQ(library.panels.size(), 1u);
  EXPECT_EQ(library.panels[0].title, std::string(PmHelpMaxTitleLength - 1, 'x'));
}

TEST(HelpLibrary, TextIsUtf8OrElseCodePage850) {
  struct Row {
    const char* name;
    std::string file;
    std::string title;
  };
  // A byte 0x82 standing alone cannot be UTF-8, so that file is read as code page 850, where it is
  // é and 0x9C is £. The pair 0xC0 0xAF is a two-byte spelling of a slash that UTF-8 forbids; read
  // as code page 850 it becomes a box corner and a closing quotation mark. A byte-order mark must
  // not hide the heading right behind it.
  const Row rows[] = {
      {"UTF-8", ":h1 res=1.Caf\xC3\xA9 \xE2\x80\x93 na\xC3\xAFve\n", "Caf\xC3\xA9 \xE2\x80\x93 na\xC3\xAFve"},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF:h1 res=1.Caf\xC3\xA9\n", "Caf\xC3\xA9"},
      {"code page 850", ":h1 res=1.Caf\x82 \x9C\n", "Caf\xC3\xA9 \xC2\xA3"},
      {"overlong UTF-8 is not UTF-8", ":h1 res=1.A\xC0\xAF\n", "A\xE2\x94\x94\xC2\xBB"},
  };
  for (const Row& row : rows) {
    const PmHelpLibrary library = PmParseHelpLibrary(row.file);
    ASSERT_EQ(library.panels.size(), 1u) << row.name;
    EXPECT_EQ(library.panels[0].title, row.title) << row.name;
  }
}

// Counts the titles and the text of all panels in bytes. Index entries are left out.
size_t TextSize(const PmHelpLibrary& library) {
  size_t total = 0;
  for (const PmHelpPanel& panel : library.panels) {
    total += panel.title.size();
    for (const PmHelpBlock& block : panel.blocks) {
      for (const PmHelpSpan& span : block.spans) total += span.text.size();
    }
  }
  return total;
}

// Each damaged file is read to its end with a bounded result; none of them
// may crash or take more than linear time.
TEST(HelpLibrary, DamageHasABoundedOutcome) {
  // The seed is fixed and the standard defines the sequence of mt19937, so each run reads the same
  // bytes and a failure can be repeated.
  std::mt19937 random(20240601);
  std::string garbage(1 << 20, '\0');
  for (char& c : garbage) c = char(random());
  const std::string heading = ":h1 res=1.T\n";
  struct Row {
    const char* name;
    std::string file;
    size_t panels;
  };
  const Row rows[] = {
      {"binary garbage", garbage, 0},
      {"garbage after a panel", heading + garbage, 1},
      {"NUL bytes only", std::string(100000, '\0'), 0},
      {"a huge line", heading + std::string(3 << 20, 'a'), 1},
      {"a line of colons", heading + std::string(1 << 20, ':'), 1},
      {"a line of tag starts",
       heading +
           [] {
             // None of these tags has its dot. There are about 350,000 of them in one line, so a
             // reader that searched to the end of the line again for each would take quadratic
             // time.
             std::string s;
             while (s.size() < (1u << 20)) s += ":a ";
             return s;
           }(),
       1},
      {"a line of ampersands", heading + std::string(1 << 20, '&'), 1},
      {"an attribute never ended", heading + ":link res=" + std::string(1 << 20, '9'), 1},
      {"lists nested deeply",
       heading +
           [] {
             std::string s;
             // Opens 10,000 lists and closes none. The depth recorded in the blocks must still
             // stay within PmHelpMaxListDepth, which is checked below.
             for (int i = 0; i < 10000; ++i) s += ":ul.\n:li.x\n";
             return s;
           }(),
       1},
      {"headings only",
       [] {
         std::string s;
         // The ids run past 65535, but the limit on panels is what decides the count expected.
         // Each empty title becomes "Panel 1" and so on, shorter than the heading line it comes
         // from, so the bound on the text holds here too.
         for (int i = 1; i <= 70000; ++i) s += ":h1 res=" + std::to_string(i) + ".\n";
         return s;
       }(),
       PmHelpMaxPanels},
      {"larger than a library may be", heading + std::string(PmHelpMaxLibrarySize, 'b'), 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const PmHelpLibrary library = PmParseHelpLibrary(row.file);
    EXPECT_EQ(library.panels.size(), row.panels);
    // Code page 850 may take up to three bytes of UTF-8 for one byte.
    EXPECT_LE(TextSize(library), 3 * std::min(row.file.size(), PmHelpMaxLibrarySize));
    for (const PmHelpPanel& panel : library.panels) {
      EXPECT_LE(panel.title.size(), PmHelpMaxTitleLength);
      for (const PmHelpBlock& block : panel.blocks) EXPECT_LE(block.ordered.size(), PmHelpMaxListDepth);
    }
  }
}

TEST(HelpLibrary, ListsDeeperThanTheLimitCloseInOrder) {
  std::string body;
  // Opens three lists more than the limit. The extra ones are not kept in the blocks but have to
  // be counted: after two more ends than the limit, exactly one list is still open, and the next
  // item is "li(o):outer". If the ends closed kept lists right away, that item would fall outside
  // any list.
  for (size_t i = 0; i < PmHelpMaxListDepth + 3; ++i) body += ":ol.\n";
  body += ":li.deep\n";
  for (size_t i = 0; i < PmHelpMaxListDepth + 2; ++i) body += ":eol.\n";
  body += ":li.outer\n:eol.\n:p.out";
  EXPECT_EQ(BodyOf(body), "li(" + std::string(PmHelpMaxListDepth, 'o') + "):deep | li(o):outer | p:out");
}

TEST(HelpLibrary, PanelsRenderAsRichText) {
  const PmHelpLibrary library = PmParseHelpLibrary(
      ":h1 res=1.Fish & <Chips>\n"
      ":p.See :link reftype=hd res=2.two:elink. and :link reftype=hd res=3.three:elink.\n"
      ":ul.\n:li.a :hp2.bold:ehp2.\n:ol.\n:li.in\n:eol.\n:li.b\n:p.more\n:eul.\n"
      ":xmp.\n  x < y\n:exmp.\n"
      ":h1 res=2.Two\n");
  // Panel 2 exists and is linked; there is no panel 3, so its link becomes plain text. The inner
  // list is rendered inside the item before it, whose closing tag therefore comes after the inner
  // list, and the paragraph after item b stays within that item. Title and example are escaped.
  EXPECT_EQ(PmHelpPanelHtml(library, library.panels[0]),
            "<h2>Fish &amp; &lt;Chips&gt;</h2>"
            "<p>See <a href=\"panel:2\">two</a> and three</p>"
            "<ul><li>a <b>bold</b><ol><li>in</li></ol></li><li>b<p>more</p></li></ul>"
            "<pre>  x &lt; y</pre>");
}

TEST(HelpLibrary, TheIndexListsPanelsAndEntriesAlphabetically) {
  const PmHelpLibrary library = PmParseHelpLibrary(
      ":h1 res=1.Keys\n:i1.keys\n:i1.Quote methods\n"
      ":h1 res=2.answers\n:i1.Keys\n"
      ":h1 res=3.Zebra\n");
  // One line per entry, a paragraph without spacing each.
  const std::string line = "<p style=\"margin-top:0; margin-bottom:0\">";
  // Titles and index entries form one list, sorted without regard to case, so "answers" comes
  // before "Keys". An entry is a duplicate if both text and panel agree: "keys" merges into the
  // title of panel 1 and takes its spelling, while "Keys" of panel 2 keeps a line of its own
  // behind it.
  EXPECT_EQ(PmHelpIndexHtml(library),
            "<h2>Index</h2>" + line + "<a href=\"panel:2\">answers</a></p>" + line +
                "<a href=\"panel:1\">Keys</a></p>" +  // "keys" for the same panel is the same entry
                line + "<a href=\"panel:2\">Keys</a></p>" + line + "<a href=\"panel:1\">Quote methods</a></p>" + line +
                "<a href=\"panel:3\">Zebra</a></p>");
}

TEST(HelpLibrary, ContentsFollowTheHeadingLevels) {
  const PmHelpLibrary library = PmParseHelpLibrary(
      ":h1 res=1.Overview\n:h2 res=2.Window\n:h3 res=3.Scrolling\n:h2 res=4.Days\n"
      ":h4 res=5.Too deep\n:h1 res=6.Settings\n:h2 res=7.Fonts\n");
  // Each panel keeps the level its heading was written with, 4 for "Too deep". Evening out the
  // skipped level is left to the rendering of the contents.
  std::vector<int> levels;
  for (const PmHelpPanel& panel : library.panels) levels.push_back(panel.level);
  EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 2, 4, 1, 2}));
  // A heading that skips levels stands one level below the panel before it.
  EXPECT_EQ(PmHelpContentsHtml(library),
            "<h2>Contents</h2><ul><li><a href=\"panel:1\">Overview</a>"
            "<ul><li><a href=\"panel:2\">Window</a>"
            "<ul><li><a href=\"panel:3\">Scrolling</a></li></ul>"
            "</li><li><a href=\"panel:4\">Days</a>"
            "<ul><li><a href=\"panel:5\">Too deep</a></li></ul></li></ul>"
            "</li><li><a href=\"panel:6\">Settings</a>"
            "<ul><li><a href=\"panel:7\">Fonts</a></li></ul></li></ul>");
}

// The expected ids are compared as a whole, so their order counts as well as their number.
struct SearchRow {
  const char* name;
  const char* query;
  std::vector<USHORT> found;
};

TEST(HelpLibrary, SearchFindsPanelsHoldingEveryWord) {
  const PmHelpLibrary library = PmParseHelpLibrary(
      ":h1 res=1.Fonts and sizes\n:p.Assign gives a package its :hp2.fo:ehp2.nt.\n"
      ":h1 res=2.Quote methods\n:ul.\n:li.The Date method follows the calendar.\n:eul.\n"
      ":h1 res=3.Caf\xC3\xA9 talk\n:xmp.\n  daily   verse\n:exmp.\n");
  // A query word matches at the beginning of a word, so "meth" finds "methods" but "ethod" finds
  // nothing. All words have to be in the same panel: "date" is in panel 2 and "fonts" in panel 1,
  // so together they find none. A query without any word gives no panels, not all of them.
  const SearchRow rows[] = {
      {"a word of a title", "quote", {2}},
      {"a word of a list item, any case", "CALENDAR", {2}},
      {"the beginning of a word", "meth", {2}},
      {"a word split by emphasis", "font", {1}},
      {"every word must be there", "date calendar", {2}},
      {"one word missing", "date fonts", {}},
      {"a word inside another is no match", "ethod", {}},
      {"words outside A to Z as they are", "caf\xC3\xA9", {3}},
      {"an example", "verse daily", {3}},
      {"blanks and punctuation only", " ,.; ", {}},
      {"several panels in library order", "d", {2, 3}},
  };
  for (const SearchRow& row : rows) EXPECT_EQ(PmSearchHelpLibrary(library, row.query), row.found) << row.name;
}

TEST(HelpLibrary, SearchResultsRenderAsLinks) {
  const PmHelpLibrary library = PmParseHelpLibrary(":h1 res=1.One\n:p.x\n:h1 res=2.Two <2>\n:p.x\n");
  // The ids are handed in, no search is run, so this covers the rendering alone. The count in the
  // sentence is the number of ids, and both the query and the titles are escaped.
  EXPECT_EQ(PmHelpSearchHtml(library, "x & y", {1, 2}),
            "<h2>Search</h2><p>2 panels hold every word of &ldquo;x &amp; y&rdquo;.</p><ul>"
            "<li><a href=\"panel:1\">One</a></li><li><a href=\"panel:2\">Two &lt;2&gt;</a></li></ul>");
}

// ---- The largest files the help manager accepts --------------------------------------

// A library of exactly the largest accepted size: head, then line(n) for
// n = 0, 1, ... while they fit, then blanks up to the size.
template <typename Line>
std::string LargestLibrary(std::string text, Line line) {
  for (size_t n = 0;; ++n) {
    const std::string next = line(n);
    // The first line that does not fit ends the loop. A case can use this to stop early by
    // returning a piece larger than the room left. A function that went on returning empty strings
    // would never get here.
    if (text.size() + next.size() > PmHelpMaxLibrarySize) break;
    text += next;
  }
  // The text passed in must not be larger than the limit itself, since the difference is unsigned
  // and would wrap around to a huge count.
  return text + std::string(PmHelpMaxLibrarySize - text.size(), ' ');
}

size_t Spans(const PmHelpPanel& panel) {
  size_t spans = 0;
  for (const PmHelpBlock& block : panel.blocks) spans += block.spans.size();
  return spans;
}

// Counts one panel without its title, because PmHelpMaxPanelText is checked against the text of
// the blocks.
size_t TextBytes(const PmHelpPanel& panel) {
  size_t bytes = 0;
  for (const PmHelpBlock& block : panel.blocks) {
    for (const PmHelpSpan& span : block.spans) bytes += span.text.size();
  }
  return bytes;
}

// The longest run of the rendered text without a blank or a place to
// break: emphasis and link tags do not end a run, the start or end of a
// block does.
size_t LongestUnbrokenRun(const std::string& html) {
  // Lengths are bytes of the HTML, not characters, so an escaped ampersand counts as 5.
  size_t longest = 0, run = 0;
  for (size_t i = 0; i < html.size(); ++i) {
    if (html[i] == '<') {
      // Relies on rendered HTML, where a '<' in the text is escaped and each remaining one starts
      // a tag with a closing '>'. Without that '>' the position would wrap around and the loop
      // start over.
      const size_t end = html.find('>', i);
      const std::string tag = html.substr(i + 1, end - i - 1);
      // The blank in "a " lets through links with their attributes but no other tag whose name
      // begins with an a.
      if (tag != "b" && tag != "/b" && tag != "i" && tag != "/i" && !tag.starts_with("a ") && tag != "/a") run = 0;
      i = end;
    } else if (html[i] == ' ' || html.compare(i, 3, "\xE2\x80\x8B") == 0) {
      // Besides a blank, a zero-width space ends the run; it is three bytes in UTF-8. The loop
      // moves on by one byte, so its other two bytes are counted into the next run, well within
      // the 8 bytes the caller allows.
      run = 0;
    } else {
      longest = std::max(longest, ++run);
    }
  }
  return longest;
}

struct LargestCase {
  const char* name;
  std::string bytes;
};

// Whatever a file of the largest accepted size holds, what is read stays
// within the limits that keep reading and showing it fast: panels, index
// entries, blocks and text of a panel, and words that the layout may break.
TEST(HelpLibrary, TheLargestAcceptedFilesStayWithinTheLimits) {
  const std::string word(PmHelpMaxLibrarySize, 'w');
  // Each case presses on a different limit. The panels case uses up the ids 1 to 65535 and then
  // returns 8 MB of blanks, which do not fit and so end the filling. In the emphasis case each
  // letter is a span of its own, yet the tags between them do not break the word, so the unbroken
  // length has to be watched across spans.
  const LargestCase cases[] = {
      {"an index of as many entries as fit",
       LargestLibrary(":h1 res=2420.Package Settings\n:p.Entries.\n",
                      [](size_t n) { return ":i1.entry " + std::to_string(n) + "\n"; })},
      {"as many panels as ids allow", LargestLibrary("",
                                                     [](size_t n) {
                                                       return n < 65535 ? ":h2 res=" + std::to_string(n + 1) +
                                                                              ".Panel\n:p.Text.\n"
                                                                        : std::string(1 << 23, ' ');
                                                     })},
      {"one list item of 4 MB", LargestLibrary(":h1 res=2420.Package Settings\n:ul.\n:li.",
                                               [](size_t) { return std::string("words words\n"); })},
      {"one word of 4 MB", (":h1 res=2420.Package Settings\n:p." + word).substr(0, PmHelpMaxLibrarySize)},
      {"a word of 4 MB in emphasis that changes at every letter",
       LargestLibrary(":h1 res=2420.Package Settings\n:p.",
                      [](size_t n) { return n % 2 ? std::string(":ehp2.w") : std::string(":hp2.w"); })},
      {"as many paragraphs as fit",
       LargestLibrary(":h1 res=2420.Package Settings\n", [](size_t) { return std::string(":p.x\n"); })},
      {"lists as deep and as many as fit",
       LargestLibrary(":h1 res=2420.Package Settings\n", [](size_t) { return std::string(":ul.:li.x:ol.:li.y\n"); })},
  };
  for (const LargestCase& row : cases) {
    SCOPED_TRACE(row.name);
    // Checks the case itself: a file one byte larger would test how oversized input is handled,
    // not the largest accepted one.
    ASSERT_EQ(row.bytes.size(), PmHelpMaxLibrarySize);
    const PmHelpLibrary library = PmParseHelpLibrary(row.bytes);
    ASSERT_FALSE(library.panels.empty());
    EXPECT_LE(library.panels.size(), PmHelpMaxPanels);
    EXPECT_LE(library.index.size(), PmHelpMaxIndexEntries);
    for (const PmHelpPanel& panel : library.panels) {
      EXPECT_LE(panel.blocks.size(), PmHelpMaxBlocks);
      EXPECT_LE(TextBytes(panel), PmHelpMaxPanelText);
      // Allows one span for each block on top of the limit on spans.
      EXPECT_LE(Spans(panel), PmHelpMaxSpans + PmHelpMaxBlocks);
      EXPECT_LE(LongestUnbrokenRun(PmHelpPanelHtml(library, panel)), PmHelpMaxUnbrokenWord + 8);
    }
    // Allows 200 bytes on average for each title and entry, markup included, so the index page
    // grows no faster than the number of its lines.
    EXPECT_LE(PmHelpIndexHtml(library).size(), (PmHelpMaxPanels + PmHelpMaxIndexEntries) * 200);
  }
}

// Up to the limits nothing is lost: the last panel, index entry and byte of
// text that fit are there.
TEST(HelpLibrary, EverythingWithinTheLimitsIsKept) {
  std::string text;
  for (size_t n = 1; n <= PmHelpMaxPanels; ++n) text += ":h1 res=" + std::to_string(n) + ".P\n";
  // Runs to one entry more than the limit. Counting starts at 0, so the last one kept is numbered
  // PmHelpMaxIndexEntries - 1. All of them follow the last heading and belong to that panel.
  for (size_t n = 0; n <= PmHelpMaxIndexEntries; ++n) text += ":i1.e" + std::to_string(n) + "\n";
  // Id 5000 has to lie above PmHelpMaxPanels. Otherwise the loop would already have used it, and
  // the lookup below would find that earlier panel.
  text += ":h1 res=5000.One too many\n:i1.lost\n:p.Lost.\n";
  const PmHelpLibrary library = PmParseHelpLibrary(text);
  ASSERT_EQ(library.panels.size(), PmHelpMaxPanels);
  EXPECT_EQ(library.panels.back().id, PmHelpMaxPanels);
  EXPECT_EQ(PmFindHelpPanel(library, 5000), nullptr);
  ASSERT_EQ(library.index.size(), PmHelpMaxIndexEntries);
  EXPECT_EQ(library.index.back().text, "e" + std::to_string(PmHelpMaxIndexEntries - 1));
  EXPECT_EQ(library.index.back().panel, PmHelpMaxPanels);
  // Ten bytes too many: the text must be cut at exactly the limit, neither sooner nor later.
  const PmHelpLibrary oneBig = PmParseHelpLibrary(":h1 res=1.P\n:p." + std::string(PmHelpMaxPanelText + 10, 'x'));
  EXPECT_EQ(TextBytes(oneBig.panels[0]), PmHelpMaxPanelText);
}

// The library shipped with the program: the panels the program asks for are
// there, every heading became a panel, and every link leads to one.
TEST(HelpLibrary, TheSampleLibraryIsWhole) {
  // Opened as binary so that line ends and encoded characters reach the parser just as they are
  // stored.
  std::ifstream file(QD_SOURCE_DIR "/samples/QUILLDAY.HLP", std::ios::binary);
  ASSERT_TRUE(file) << "samples/QUILLDAY.HLP";
  // The parentheses around the first iterator are needed: without them the line would declare a
  // function, not a string.
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const PmHelpLibrary library = PmParseHelpLibrary(text);
  for (USHORT id : {100, 2420, 2430}) EXPECT_NE(PmFindHelpPanel(library, id), nullptr) << id;
  size_t headings = 0;
  // Counts headings without the parser, as an independent check. The digit test leaves out lines
  // that begin with emphasis such as :hp2., and the blank test leaves out headings without
  // attributes. A match at the very end of the file is no problem, since a string gives a NUL at
  // its own length and the test stops there.
  for (size_t at = text.find("\n:h"); at != std::string::npos; at = text.find("\n:h", at + 1)) {
    if (text[at + 3] >= '1' && text[at + 3] <= '6' && text[at + 4] == ' ') ++headings;
  }
  EXPECT_EQ(library.panels.size(), headings);
  // The contents begin with the overview, and every other panel stands under
  // it or beside it.
  ASSERT_FALSE(library.panels.empty());
  EXPECT_EQ(library.panels.front().id, 100);
  EXPECT_EQ(library.panels.front().level, 1);
  for (const PmHelpPanel& panel : library.panels) {
    SCOPED_TRACE(panel.title);
    EXPECT_FALSE(panel.blocks.empty());
    for (const PmHelpBlock& block : panel.blocks) {
      for (const PmHelpSpan& span : block.spans) {
        // Link 0 means that the span is no link, which fits with 0 never being the id of a panel.
        if (span.link) {
          EXPECT_NE(PmFindHelpPanel(library, span.link), nullptr) << span.text;
        }
      }
    }
  }
}

}  // namespace

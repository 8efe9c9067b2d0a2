// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes the help library reader. The input is taken as a help library:
// it is read, every panel is rendered, and so are the index, the contents
// and a search for words taken from the input. What is read must keep the
// reader's limits: panel ids 1 to 65535 and each id once, titles and index
// entries of at most 120 bytes, lists at most 8 deep, levels 1 to 6.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

#include "win/help_library.h"

namespace {

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

void CheckPanel(const PmHelpLibrary& library, const PmHelpPanel& panel, std::set<USHORT>& ids) {
  Check(panel.id != 0 && ids.insert(panel.id).second);
  Check(panel.level >= 1 && panel.level <= 6);
  Check(!panel.title.empty() && panel.title.size() <= PmHelpMaxTitleLength);
  Check(PmFindHelpPanel(library, panel.id) == &panel);
  for (const PmHelpBlock& block : panel.blocks) {
    Check(block.ordered.size() <= PmHelpMaxListDepth);
    Check(!block.spans.empty());
    for (const PmHelpSpan& span : block.spans) Check(!span.text.empty());
  }
  Check(PmHelpPanelHtml(library, panel).starts_with("<h2>"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const PmHelpLibrary library = PmParseHelpLibrary(bytes);
  std::set<USHORT> ids;
  for (const PmHelpPanel& panel : library.panels) CheckPanel(library, panel, ids);
  Check(library.positions.size() == library.panels.size());
  for (const PmHelpIndexEntry& entry : library.index) {
    Check(!entry.text.empty() && entry.text.size() <= PmHelpMaxTitleLength && ids.count(entry.panel));
  }
  PmHelpIndexHtml(library);
  PmHelpContentsHtml(library);
  const std::string_view query = bytes.substr(0, bytes.find('\n'));
  const std::vector<USHORT> found = PmSearchHelpLibrary(library, query);
  for (USHORT id : found) Check(ids.count(id));
  PmHelpSearchHtml(library, query, found);
  return 0;
}

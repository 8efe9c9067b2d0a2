// SPDX-License-Identifier: GPL-2.0-or-later
// What the tests of the outside links share: readings made into the
// EntryList, and the check of a warning box.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display_fixture.h"
#include "pm/msgbox.h"
#include "seams/seam.h"

struct Reading {
  const char* title;
  std::string text;
  const char* reference;
  char marker = '~';
};

// Makes the readings the EntryList, in order; FreeEntryList releases them.
inline void UseReadings(const std::vector<Reading>& readings) {
  std::vector<PackageEntry*> entries;
  for (const Reading& r : readings) entries.push_back(NewEntry(r.title, r.text, r.marker, r.reference));
  UseEntries(entries);
}

// Success when the box is the warning (MB_OK | MB_WARNING, id 0, parent
// HWND_DESKTOP) with this text and caption, owned by owner.
inline ::testing::AssertionResult IsWarning(const PmMessageBoxCall& box, const std::string& text,
                                            const std::string& caption, HWND owner) {
  if (box.text == text && box.caption == caption && box.owner == owner && box.parent == HWND_DESKTOP && box.id == 0 &&
      box.style == ULONG(MB_OK | MB_WARNING)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "box \"" << box.text << "\" (\"" << box.caption << "\"), owner " << box.owner
                                       << ", parent " << box.parent << ", id " << box.id << ", style " << box.style;
}

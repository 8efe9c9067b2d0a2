// SPDX-License-Identifier: GPL-2.0-or-later
// Allocation failure while LoadDay builds the list: the reading concerned is
// dropped whole (no entry, no lines in the text file), the others load.
//
// The entries and pieces come from the non-throwing operator new, which this
// file replaces for the whole test program: it behaves as usual until a test
// arms it to fail one allocation.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "days/day_index.h"
#include "packages/core_test_directory.h"
#include "packages/entry_list.h"
#include "packages/settings_record.h"
#include "support/files.h"
#include "support/package_writer.h"

namespace {
// 0: never fail; n: the n-th non-throwing allocation from now fails.
int FailingAllocation = 0;
}  // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (FailingAllocation > 0 && --FailingAllocation == 0) return nullptr;
  try {
    return ::operator new(size);  // what the standard one does, so delete matches
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

namespace {

namespace pw = package_writer;

pw::Package OneDayPackage(const std::string& title, std::vector<std::string> records) {
  pw::Package package;
  package.Titles = {{title}};
  package.Marker = '~';
  package.Slots[0] = std::move(records);
  return package;
}

std::vector<std::string> EntryTitles() {
  std::vector<std::string> titles;
  for (const PackageEntry* entry = EntryList; entry; entry = entry->Next) titles.push_back(entry->Title);
  return titles;
}

class AllocationFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings = InitialSettings;
    Settings.QuoteMethod = 42;  // keeps DayIndex
    Settings.SaveFile = 1;
    DayIndex = 0;
    pw::WriteFile("A.QDP", pw::Build(OneDayPackage("Alpha", {"first ", "second ", "third ~Ref A"})));
    pw::WriteFile("B.QDP", pw::Build(OneDayPackage("Beta", {"Beta text ~Ref B"})));
    pw::WriteFile("C.QDP", pw::Build(OneDayPackage("Gamma", {"Gamma text ~Ref C"})));
  }
  void TearDown() override {
    FailingAllocation = 0;
    FreeEntryList();
  }
  CoreTestDirectory directory;
};

TEST_F(AllocationFailureTest, FailureDropsOnlyTheReadingConcerned) {
  struct Row {
    const char* name;
    int failing;  // allocations in order: A's entry, A's 2nd and 3rd piece, B's entry, C's entry
    std::vector<std::string> titles;
    const char* lines;
  };
  const Row rows[] = {
      {"firstEntry", 1, {"Beta", "Gamma"}, "Beta\r\nBeta text  Ref B\r\nGamma\r\nGamma text  Ref C\r\n"},
      {"secondPiece", 2, {"Beta", "Gamma"}, "Beta\r\nBeta text  Ref B\r\nGamma\r\nGamma text  Ref C\r\n"},
      {"thirdPiece", 3, {"Beta", "Gamma"}, "Beta\r\nBeta text  Ref B\r\nGamma\r\nGamma text  Ref C\r\n"},
      {"middleEntry", 4, {"Alpha", "Gamma"}, "Alpha\r\nfirst second third  Ref A\r\nGamma\r\nGamma text  Ref C\r\n"},
      {"lastEntry", 5, {"Alpha", "Beta"}, "Alpha\r\nfirst second third  Ref A\r\nBeta\r\nBeta text  Ref B\r\n"},
      {"none",
       0,
       {"Alpha", "Beta", "Gamma"},
       "Alpha\r\nfirst second third  Ref A\r\nBeta\r\nBeta text  Ref B\r\nGamma\r\nGamma text  Ref C\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FailingAllocation = row.failing;
    LoadDay();
    FailingAllocation = 0;
    EXPECT_EQ(EntryTitles(), row.titles);
    EXPECT_EQ(ReadFileBytes(DayTextFileName), row.lines);
  }
}

}  // namespace

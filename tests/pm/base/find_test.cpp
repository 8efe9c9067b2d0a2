// SPDX-License-Identifier: GPL-2.0-or-later
// Directory search: patterns without regard to letter case, the attributes
// that hide entries, sorted order, several entries per call, and handles.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "pm/dos.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

// Runs DosFindFirst, DosFindNext and DosFindClose against real files in a temporary folder. A
// search begins with HDIR_CREATE in the handle variable, which a successful first call replaces;
// that handle then serves the later calls until it is closed, also after the last entry. The count
// works both ways, entries wanted going in and entries delivered coming out, so it must be set
// again once a call has lowered it. FindAll wraps the whole sequence for tests that compare names,
// and EntriesIn walks a buffer of chained entries.
class FindTest : public TempDirTest {};

// All names a search hands out, one entry per call.
std::vector<std::string> FindAll(const char* spec, ULONG attributes = FILE_NORMAL, ULONG level = FIL_STANDARD) {
  std::vector<std::string> names;
  HDIR hdir = HDIR_CREATE;
  FILEFINDBUF3 entry;
  ULONG count = 1;
  APIRET rc = DosFindFirst(spec, &hdir, attributes, &entry, sizeof entry, &count, level);
  // A failed first call opens no search, so there is nothing to close and the list stays empty.
  if (rc != NO_ERROR) return names;
  while (rc == NO_ERROR && count == 1) {
    names.push_back(std::string(entry.achName, entry.cchName));
    // count is still 1 from the last success, so it asks for one entry again.
    rc = DosFindNext(hdir, &entry, sizeof entry, &count);
  }
  // The loop also stops on a success that delivers a count other than 1, and this check then
  // fails.
  EXPECT_EQ(rc, ERROR_NO_MORE_FILES);
  EXPECT_EQ(DosFindClose(hdir), NO_ERROR);
  return names;
}

// A folder with packages spelled every way, and entries a plain-file search
// must not return.
void MakePackageFolder() {
  // "acts.Qdp" and "ACTS.QDP" differ only in letter case, so the folder must lie on a file system
  // that keeps them apart.
  for (const char* name :
       {"psalms.qdp", "Proverbs.QDP", "acts.Qdp", "ACTS.QDP", "notes.txt", "README", ".hidden.qdp"}) {
    WriteFileBytes(name, name);
  }
  std::filesystem::create_directory("folder.qdp");
  // A failed ASSERT leaves only this function, not the test that called it, and needs the function
  // to return void.
  ASSERT_EQ(mkfifo("pipe.qdp", 0644), 0);
  // A link to a plain file is found like a plain file, under the link's own name.
  ASSERT_EQ(symlink("psalms.qdp", "linked.qdp"), 0);
  // A link that leads nowhere is left out of every search, even one that admits hidden, system and
  // directory entries.
  ASSERT_EQ(symlink("nowhere", "dangling.qdp"), 0);
}

TEST_F(FindTest, PatternsMatchWithoutRegardToLetterCase) {
  MakePackageFolder();
  struct Row {
    const char* spec;
    std::vector<std::string> names;
  };
  // Names are sorted without regard to case, and spellings that differ only in case put capitals
  // first: "ACTS.QDP", then "acts.Qdp". A pattern ending in ".*" also matches a name with no dot,
  // so "*.*" and "readme.*" both find README. The reverse does not hold: "psalms" without an
  // extension does not match "psalms.qdp".
  const Row rows[] = {
      {"*.QDP", {"ACTS.QDP", "acts.Qdp", "linked.qdp", "Proverbs.QDP", "psalms.qdp"}},
      {"*.qdp", {"ACTS.QDP", "acts.Qdp", "linked.qdp", "Proverbs.QDP", "psalms.qdp"}},
      {"P*", {"Proverbs.QDP", "psalms.qdp"}},
      {"?salms.QDP", {"psalms.qdp"}},
      {"*s.*", {"ACTS.QDP", "acts.Qdp", "notes.txt", "Proverbs.QDP", "psalms.qdp"}},
      {"*.*", {"ACTS.QDP", "acts.Qdp", "linked.qdp", "notes.txt", "Proverbs.QDP", "psalms.qdp", "README"}},
      {"readme.*", {"README"}},
      {"*a*s*.q?p", {"ACTS.QDP", "acts.Qdp", "psalms.qdp"}},
      {"psalms", {}},
      {"*.OFF", {}},
  };
  for (const Row& row : rows) EXPECT_EQ(FindAll(row.spec), row.names) << row.spec;
}

TEST_F(FindTest, AttributesAdmitHiddenSystemAndDirectoryEntries) {
  MakePackageFolder();
  struct Row {
    const char* name;
    ULONG attributes;
    std::vector<std::string> names;
  };
  // Each attribute adds a kind of entry to the plain files and never narrows the search to that
  // kind, so FILE_DIRECTORY still returns the packages. A leading dot makes an entry hidden, and
  // the named pipe counts as a system entry. The dot sorts before the letters, which puts
  // ".hidden.qdp" first.
  const Row rows[] = {
      {"plain files", FILE_NORMAL, {"ACTS.QDP", "acts.Qdp", "linked.qdp", "Proverbs.QDP", "psalms.qdp"}},
      {"and hidden", FILE_HIDDEN, {".hidden.qdp", "ACTS.QDP", "acts.Qdp", "linked.qdp", "Proverbs.QDP", "psalms.qdp"}},
      {"and directories",
       FILE_DIRECTORY,
       {"ACTS.QDP", "acts.Qdp", "folder.qdp", "linked.qdp", "Proverbs.QDP", "psalms.qdp"}},
      {"and special files",
       FILE_SYSTEM,
       {"ACTS.QDP", "acts.Qdp", "linked.qdp", "pipe.qdp", "Proverbs.QDP", "psalms.qdp"}},
      {"everything",
       FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY,
       {".hidden.qdp", "ACTS.QDP", "acts.Qdp", "folder.qdp", "linked.qdp", "pipe.qdp", "Proverbs.QDP", "psalms.qdp"}},
  };
  // A names-only search finds the same names in the same order.
  for (ULONG level : {ULONG(FIL_STANDARD), ULONG(FIL_NAMESONLY)}) {
    for (const Row& row : rows)
      EXPECT_EQ(FindAll("*.qdp", row.attributes, level), row.names) << row.name << ", level " << level;
  }
}

TEST_F(FindTest, FillsAttributesSizeAndLocalDateFromTheFile) {
  WriteFileBytes("READONLY.QDP", "12345");
  // Taking away the write permission is what must show up as FILE_READONLY below.
  ASSERT_EQ(chmod("READONLY.QDP", 0444), 0);
  tm local{};
  // tm_mon counts from 0, so 1 is February, while the month in the entry counts from 1 and is
  // expected to be 2.
  local.tm_year = 2001 - 1900, local.tm_mon = 1, local.tm_mday = 3;
  local.tm_hour = 4, local.tm_min = 5, local.tm_sec = 7, local.tm_isdst = -1;
  // The first element is the access time and the second the modification time, which is the one
  // checked below.
  const timespec times[2] = {{mktime(&local), 0}, {mktime(&local), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, "READONLY.QDP", times, 0), 0);

  HDIR hdir = HDIR_CREATE;
  FILEFINDBUF3 entry;
  ULONG count = 1;
  ASSERT_EQ(DosFindFirst("*.QDP", &hdir, FILE_NORMAL, &entry, sizeof entry, &count, FIL_STANDARD), NO_ERROR);
  // The entry lies in the caller's buffer, so it can still be read after the search is closed.
  DosFindClose(hdir);
  EXPECT_EQ(entry.attrFile, ULONG(FILE_READONLY));
  EXPECT_EQ(entry.cbFile, 5u);
  EXPECT_EQ(entry.oNextEntryOffset, 0u);
  // Years count from 1980: 2001 - 1980 = 21.
  EXPECT_EQ(entry.fdateLastWrite.year, 21);
  EXPECT_EQ(entry.fdateLastWrite.month, 2);
  EXPECT_EQ(entry.fdateLastWrite.day, 3);
  EXPECT_EQ(entry.ftimeLastWrite.hours, 4);
  EXPECT_EQ(entry.ftimeLastWrite.minutes, 5);
  // Seconds are kept in units of two and rounded down: 7 / 2 = 3.
  EXPECT_EQ(entry.ftimeLastWrite.twosecs, 3);
}

TEST_F(FindTest, DatesBefore1980BecomeTheFirstDayOf1980) {
  WriteFileBytes("OLD.QDP", "x");
  // Local time can differ from UTC by hours only, so time 0 lies before 1980 in every time zone.
  const timespec times[2] = {{0, 0}, {0, 0}};  // 1970
  ASSERT_EQ(utimensat(AT_FDCWD, "OLD.QDP", times, 0), 0);
  HDIR hdir = HDIR_CREATE;
  FILEFINDBUF3 entry;
  ULONG count = 1;
  ASSERT_EQ(DosFindFirst("OLD.QDP", &hdir, FILE_NORMAL, &entry, sizeof entry, &count, FIL_STANDARD), NO_ERROR);
  DosFindClose(hdir);
  // The year field counts up from 1980 and has no value for an earlier year, so the whole date is
  // raised to 1 January 1980, with the hour at 0.
  EXPECT_EQ(entry.fdateLastWrite.year, 0);
  EXPECT_EQ(entry.fdateLastWrite.month, 1);
  EXPECT_EQ(entry.fdateLastWrite.day, 1);
  EXPECT_EQ(entry.ftimeLastWrite.hours, 0);
}

// Reads the chained entries of one buffer.
std::vector<std::string> EntriesIn(const char* buffer, ULONG count) {
  std::vector<std::string> names;
  size_t at = 0;
  for (ULONG i = 0; i < count; ++i) {
    const auto* entry = reinterpret_cast<const FILEFINDBUF3*>(buffer + at);
    names.push_back(std::string(entry->achName, entry->cchName));
    // The link must be 0 in the last entry and in no other; a 0 earlier on would make the walk
    // read the same entry again.
    EXPECT_EQ(entry->oNextEntryOffset == 0, i + 1 == count) << names.back();
    // Links are multiples of the structure's alignment, which keeps the cast above valid for each
    // entry, provided the buffer itself starts aligned.
    EXPECT_EQ(entry->oNextEntryOffset % alignof(FILEFINDBUF3), 0u);
    // A link counts from the start of its own entry, not from the start of the buffer.
    at += entry->oNextEntryOffset;
  }
  return names;
}

TEST_F(FindTest, HandsOutSeveralEntriesPerCallAsFarAsTheyFit) {
  for (const char* name : {"a.qdp", "b.qdp", "c.qdp", "d.qdp", "e.qdp"}) WriteFileBytes(name, "");
  // A plain char array promises no alignment, and EntriesIn reads the buffer as FILEFINDBUF3.
  alignas(FILEFINDBUF3) char buffer[1024];
  HDIR hdir = HDIR_CREATE;
  ULONG count = 3;
  ASSERT_EQ(DosFindFirst("*.QDP", &hdir, FILE_NORMAL, buffer, sizeof buffer, &count, FIL_STANDARD), NO_ERROR);
  EXPECT_EQ(EntriesIn(buffer, count), (std::vector<std::string>{"a.qdp", "b.qdp", "c.qdp"}));
  // Room for one entry and a part of the next: one entry comes back.
  count = 2;
  // Six bytes hold "d.qdp" and its NUL. The eight left over are fewer than the fields in front of
  // a second name need, so the call succeeds with one entry although two were asked for.
  const ULONG roomForOne = offsetof(FILEFINDBUF3, achName) + 6 + 8;
  ASSERT_EQ(DosFindNext(hdir, buffer, roomForOne, &count), NO_ERROR);
  EXPECT_EQ(EntriesIn(buffer, count), std::vector<std::string>{"d.qdp"});
  // Asking for more than is left is no error: the call delivers the one remaining entry, and only
  // the call after it reports the end.
  count = 5;
  ASSERT_EQ(DosFindNext(hdir, buffer, sizeof buffer, &count), NO_ERROR);
  EXPECT_EQ(EntriesIn(buffer, count), std::vector<std::string>{"e.qdp"});
  EXPECT_EQ(DosFindNext(hdir, buffer, sizeof buffer, &count), ERROR_NO_MORE_FILES);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(DosFindClose(hdir), NO_ERROR);
}

// Names-only entries carry the name and the link to the next entry; every
// other field is 0, whatever the buffer held before.
TEST_F(FindTest, NamesOnlyEntriesHoldTheNamesAndZeroElsewhere) {
  WriteFileBytes("first.qdp", "12345");
  WriteFileBytes("second.qdp", "");
  // The first file has a size and the second a read-only attribute, so a search that filled in the
  // details would leave bytes other than 0.
  ASSERT_EQ(chmod("second.qdp", 0444), 0);
  alignas(FILEFINDBUF3) char buffer[1024];
  // Filling the buffer with another value first shows that the zeros are written by the call and
  // were not already there.
  memset(buffer, 0xAA, sizeof buffer);
  HDIR hdir = HDIR_CREATE;
  ULONG count = 2;
  ASSERT_EQ(DosFindFirst("*.QDP", &hdir, FILE_NORMAL, buffer, sizeof buffer, &count, FIL_NAMESONLY), NO_ERROR);
  DosFindClose(hdir);
  ASSERT_EQ(EntriesIn(buffer, count), (std::vector<std::string>{"first.qdp", "second.qdp"}));
  const auto* first = reinterpret_cast<const FILEFINDBUF3*>(buffer);
  const auto* second = reinterpret_cast<const FILEFINDBUF3*>(buffer + first->oNextEntryOffset);
  for (const FILEFINDBUF3* entry : {first, second}) {
    SCOPED_TRACE(entry->achName);
    const auto* details = reinterpret_cast<const unsigned char*>(&entry->fdateCreation);
    // The range runs from fdateCreation up to cchName, which covers everything between the link
    // and the name's length.
    const size_t detailsSize = offsetof(FILEFINDBUF3, cchName) - offsetof(FILEFINDBUF3, fdateCreation);
    EXPECT_EQ(std::count(details, details + detailsSize, 0), static_cast<std::ptrdiff_t>(detailsSize));
    EXPECT_EQ(entry->cchName, strlen(entry->achName));
  }
  EXPECT_EQ(second->oNextEntryOffset, 0u);
}

TEST_F(FindTest, ABufferTooSmallForOneEntryKeepsTheEntryForTheNextCall) {
  WriteFileBytes("a.qdp", "");
  WriteFileBytes("b.qdp", "");
  FILEFINDBUF3 entry;
  HDIR hdir = HDIR_CREATE;
  ULONG count = 1;
  // Five bytes take the letters of "a.qdp" but not its NUL, so the buffer is one byte short.
  const ULONG tooSmall = offsetof(FILEFINDBUF3, achName) + 5;  // "a.qdp" needs its NUL too
  EXPECT_EQ(DosFindFirst("*.qdp", &hdir, FILE_NORMAL, &entry, tooSmall, &count, FIL_STANDARD), ERROR_BUFFER_OVERFLOW);
  // The failed first call opened no search and left the variable alone, so it can be used again as
  // it is.
  EXPECT_EQ(hdir, HDIR_CREATE);
  EXPECT_EQ(count, 0u);
  count = 1;
  ASSERT_EQ(DosFindFirst("*.qdp", &hdir, FILE_NORMAL, &entry, sizeof entry, &count, FIL_STANDARD), NO_ERROR);
  // The search is open and "b.qdp" is next, but it does not fit; the search must stay in front of
  // it.
  EXPECT_EQ(DosFindNext(hdir, &entry, tooSmall, &count), ERROR_BUFFER_OVERFLOW);
  count = 1;
  ASSERT_EQ(DosFindNext(hdir, &entry, sizeof entry, &count), NO_ERROR);
  // Had the short call moved the search on, the end would have been reported instead of this name.
  EXPECT_STREQ(entry.achName, "b.qdp");
  DosFindClose(hdir);
}

TEST_F(FindTest, SearchesRunIndependentlyUnderTheirOwnHandles) {
  for (const char* name : {"a.qdp", "b.qdp", "c.dll"}) WriteFileBytes(name, "");
  FILEFINDBUF3 entry;
  ULONG count = 1;
  HDIR packages = HDIR_CREATE, modules = HDIR_CREATE;
  ASSERT_EQ(DosFindFirst("*.QDP", &packages, FILE_NORMAL, &entry, sizeof entry, &count, FIL_STANDARD), NO_ERROR);
  ASSERT_EQ(DosFindFirst("*.DLL", &modules, FILE_NORMAL, &entry, sizeof entry, &count, FIL_STANDARD), NO_ERROR);
  EXPECT_NE(packages, modules);
  EXPECT_STREQ(entry.achName, "c.dll");
  // The second search has run in between, yet this one goes on from its own place after "a.qdp".
  ASSERT_EQ(DosFindNext(packages, &entry, sizeof entry, &count), NO_ERROR);
  EXPECT_STREQ(entry.achName, "b.qdp");
  EXPECT_EQ(DosFindClose(packages), NO_ERROR);
  EXPECT_EQ(DosFindNext(packages, &entry, sizeof entry, &count), ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosFindClose(packages), ERROR_INVALID_HANDLE);
  // Closing the other handle leaves this search usable; "c.dll" was its only match.
  EXPECT_EQ(DosFindNext(modules, &entry, sizeof entry, &count), ERROR_NO_MORE_FILES);
  EXPECT_EQ(DosFindClose(modules), NO_ERROR);
}

TEST_F(FindTest, TheSystemHandleIsReusedAndUnknownHandlesAreRefused) {
  WriteFileBytes("a.qdp", "");
  WriteFileBytes("b.qdp", "");
  FILEFINDBUF3 entry;
  ULONG count = 1;
  HDIR hdir = HDIR_SYSTEM;
  ASSERT_EQ(DosFindFirst("*.qdp", &hdir, FILE_NORMAL, &entry, sizeof entry, &count, FIL_STANDARD), NO_ERROR);
  // HDIR_SYSTEM is itself a usable handle, so it is not replaced as HDIR_CREATE is.
  EXPECT_EQ(hdir, HDIR_SYSTEM);
  // A new search on the same handle starts over.
  ASSERT_EQ(DosFindFirst("*.qdp", &hdir, FILE_NORMAL, &entry, sizeof entry, &count, FIL_STANDARD), NO_ERROR);
  EXPECT_STREQ(entry.achName, "a.qdp");
  EXPECT_EQ(DosFindClose(HDIR_SYSTEM), NO_ERROR);
  HDIR unknown = 0x7777;
  EXPECT_EQ(DosFindFirst("*.qdp", &unknown, FILE_NORMAL, &entry, sizeof entry, &count, FIL_STANDARD),
            ERROR_INVALID_HANDLE);
}

TEST_F(FindTest, NothingFoundAndBadArgumentsGiveErrors) {
  WriteFileBytes("a.qdp", "");
  FILEFINDBUF3 entry;
  HDIR hdir = HDIR_CREATE;
  ULONG count = 1;
  EXPECT_EQ(DosFindFirst("*.OFF", &hdir, FILE_NORMAL, &entry, sizeof entry, &count, FIL_STANDARD), ERROR_NO_MORE_FILES);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(hdir, HDIR_CREATE);
  count = 1;
  // A missing folder has its own error, so it can be told from a folder without a match.
  EXPECT_EQ(DosFindFirst("missing/*.QDP", &hdir, FILE_NORMAL, &entry, sizeof entry, &count, FIL_STANDARD),
            ERROR_PATH_NOT_FOUND);
  // Asking for no entries is refused, although the pattern would match.
  count = 0;
  EXPECT_EQ(DosFindFirst("*.qdp", &hdir, FILE_NORMAL, &entry, sizeof entry, &count, FIL_STANDARD),
            ERROR_INVALID_PARAMETER);
  count = 1;
  EXPECT_EQ(DosFindFirst(nullptr, &hdir, FILE_NORMAL, &entry, sizeof entry, &count, FIL_STANDARD),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosFindFirst("*.qdp", &hdir, FILE_NORMAL, &entry, sizeof entry, &count, 2), ERROR_INVALID_PARAMETER);
}

TEST_F(FindTest, APatternMayNameAFolder) {
  std::filesystem::create_directories("sub/deeper");
  WriteFileBytes("sub/Psalms.qdp", "");
  WriteFileBytes("sub/deeper/other.qdp", "");
  WriteFileBytes("top.qdp", "");
  // Only the bare name comes back, without the folder from the pattern, and folders further down
  // are not searched.
  EXPECT_EQ(FindAll("sub/*.QDP"), std::vector<std::string>{"Psalms.qdp"});
  EXPECT_EQ(FindAll((dir() + "/sub/deeper/*.QDP").c_str()), std::vector<std::string>{"other.qdp"});
}

TEST_F(FindTest, ForgottenFinishedSearchesDoNotPileUp) {
  WriteFileBytes("a.qdp", "");
  FILEFINDBUF3 entry;
  std::vector<HDIR> handles;
  // The single file is delivered by the first call, so each search is finished at once even though
  // nobody asked for the end or closed it. 3000 is more than are kept, so old ones have to give
  // way.
  for (int i = 0; i < 3000; ++i) {
    HDIR hdir = HDIR_CREATE;
    ULONG count = 1;
    ASSERT_EQ(DosFindFirst("*.qdp", &hdir, FILE_NORMAL, &entry, sizeof entry, &count, FIL_STANDARD), NO_ERROR) << i;
    handles.push_back(hdir);
  }
  // The oldest finished searches made room for the newer ones.
  EXPECT_EQ(DosFindClose(handles.front()), ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosFindClose(handles.back()), NO_ERROR);
  // Handles already dropped, or closed just above, return an error here, so the results are not
  // checked.
  for (HDIR hdir : handles) DosFindClose(hdir);
}

TEST_F(FindTest, UnfinishedSearchesAreLimitedNotDropped) {
  WriteFileBytes("a.qdp", "");
  WriteFileBytes("b.qdp", "");
  FILEFINDBUF3 entry;
  std::vector<HDIR> handles;
  APIRET rc = NO_ERROR;
  // The bound ends the loop should no limit be met; rc would then still be NO_ERROR and the check
  // below would fail. With two files each search has "b.qdp" still to deliver, so none counts as
  // finished.
  while (rc == NO_ERROR && handles.size() < 5000) {
    HDIR hdir = HDIR_CREATE;
    ULONG count = 1;
    rc = DosFindFirst("*.qdp", &hdir, FILE_NORMAL, &entry, sizeof entry, &count, FIL_STANDARD);
    if (rc == NO_ERROR) handles.push_back(hdir);
  }
  EXPECT_EQ(rc, ERROR_NO_MORE_SEARCH_HANDLES);
  // Every open search still answers.
  ULONG count = 1;
  EXPECT_EQ(DosFindNext(handles.front(), &entry, sizeof entry, &count), NO_ERROR);
  EXPECT_STREQ(entry.achName, "b.qdp");
  for (HDIR hdir : handles) EXPECT_EQ(DosFindClose(hdir), NO_ERROR);
  HDIR hdir = HDIR_CREATE;
  // Closing the searches has given their places back, so a new one can be opened.
  EXPECT_EQ(DosFindFirst("*.qdp", &hdir, FILE_NORMAL, &entry, sizeof entry, &count, FIL_STANDARD), NO_ERROR);
  DosFindClose(hdir);
}

}  // namespace

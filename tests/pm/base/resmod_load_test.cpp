// SPDX-License-Identifier: GPL-2.0-or-later
// Loading reference modules by name: NAME.DLL in the current directory,
// letter case ignored, only bare names, only sound containers; their strings
// through WinLoadString; reference counting through DosFreeModule.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "base/resmod.h"
#include "pm/dos.h"
#include "pm/win.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

// Checks how resource modules are found by bare name, how strings and bitmaps are looked up in
// them, and how long they stay in memory. The module tests serialise small modules to disk, pass a
// name to DosLoadModule and read the result back through Title or PmFindModuleResource. Files are
// written under relative names, so everything rests on the current directory during the test. A
// module that is still loaded is served from memory, so a handle has to be freed before the same
// name can show a changed file. The last test checks PmReadDataFile directly, without modules.
const std::string Png = std::string("\x89PNG\r\n\x1A\n", 8) + "picture";

void WriteModule(const std::string& file, const PmResourceModule& module) {
  WriteFileBytes(file, PmSerializeResourceModule(module));
}

// Both resources get id 1: the string is the one Title reads, and the bitmap is just a PNG
// signature followed by text. Such a module loads, so loading does not depend on a picture that
// can be decoded.
void WriteReference(const std::string& file, const std::string& title) {
  WriteModule(file, PmResourceModule{{{PmResourceString, 1, title}, {PmResourceBitmap, 1, Png}}});
}

// Reads string 1 of a module. The size counts the terminating NUL, so the default of 60 yields at
// most 59 characters, and it must not exceed the 256 bytes of the buffer. A count of 0 gives an
// empty string, so the "untouched" filling never reaches the caller.
std::string Title(HMODULE module, LONG size = 60) {
  char buffer[256] = "untouched";
  const LONG copied = WinLoadString(0, module, 1, size, buffer);
  return copied == 0 ? std::string() : std::string(buffer, size_t(copied));
}

class ReferenceModules : public TempDirTest {};

TEST_F(ReferenceModules, LoadByNameWhateverTheLetterCase) {
  struct Row {
    const char* name;
    const char* file;
    const char* module;
  };
  const Row rows[] = {
      {"as written", "MAPS.DLL", "MAPS"},
      {"lower-case name asked", "MAPS.DLL", "maps"},
      {"lower-case file", "plan.dll", "PLAN"},
      {"mixed case on both sides", "Chart.Dll", "cHART"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The title is the file's own name as written on disk, so the loaded title tells which file
    // was opened: asking for "PLAN" must give "plan.dll".
    WriteReference(row.file, row.file);
    HMODULE module = 0;
    ASSERT_EQ(DosLoadModule(nullptr, 0, row.module, &module), NO_ERROR);
    EXPECT_EQ(Title(module), row.file);
    // Two rows share MAPS.DLL. Without this free the second one would be answered by the module
    // already in memory, and the lower-case lookup of the file would go untested.
    EXPECT_EQ(DosFreeModule(module), NO_ERROR);
    std::filesystem::remove(row.file);
  }
}

TEST_F(ReferenceModules, RefusedOrMissingModulesFailWithTheirName) {
  // Files are placed where a careless lookup would find them: sub/MAPS plus the extension exists,
  // and so does MAPS.DLL.DLL for the name "MAPS.DLL". ERROR_INVALID_NAME for these rows therefore
  // comes from the name itself and not from a missing file.
  std::filesystem::create_directory("sub");
  WriteReference("sub/MAPS.DLL", "below");
  WriteReference("../MAPS.DLL", "above");
  WriteReference("TOOLONGNA.DLL", "long");
  WriteReference("MAPS.DLL.DLL", "double");
  std::filesystem::create_directory("DIR.DLL");
  // A plain blocking open of a fifo for reading waits for a writer, and there is none here, so a
  // loader that did this would hang the test.
  ASSERT_EQ(mkfifo("PIPE.DLL", 0600), 0);
  // A real program is no module: this test program itself, an ELF file.
  std::filesystem::copy_file("/proc/self/exe", "ELF.DLL");
  const std::string good = PmSerializeResourceModule(PmResourceModule{{{PmResourceString, 1, "cut"}}});
  WriteFileBytes("CUT.DLL", good.substr(0, good.size() - 1));
  WriteFileBytes("EMPTY.DLL", "");
  struct Row {
    const char* name;
    const char* module;
    APIRET rc;
  };
  const Row rows[] = {
      {"no such file", "NOWHERE", ERROR_MOD_NOT_FOUND},
      {"a path down", "sub/MAPS", ERROR_INVALID_NAME},
      {"a path up", "../MAPS", ERROR_INVALID_NAME},
      {"the parent directory", "..", ERROR_INVALID_NAME},
      {"an absolute path", "/tmp/MAPS", ERROR_INVALID_NAME},
      {"a name with its extension", "MAPS.DLL", ERROR_INVALID_NAME},
      {"a name of nine characters", "TOOLONGNA", ERROR_INVALID_NAME},
      {"a directory", "DIR", ERROR_MOD_NOT_FOUND},
      {"a fifo, never waited on", "PIPE", ERROR_MOD_NOT_FOUND},
      {"an executable", "ELF", ERROR_BAD_FORMAT},
      {"a container cut short", "CUT", ERROR_BAD_FORMAT},
      {"an empty file", "EMPTY", ERROR_BAD_FORMAT},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    char failed[64];
    // The filling holds no NUL, so the string comparison below holds only if the name was copied
    // together with its terminator.
    std::memset(failed, '#', sizeof failed);
    // A recognisable value instead of 0 shows that a failed load leaves the caller's handle alone.
    HMODULE module = 0x5555;
    EXPECT_EQ(DosLoadModule(failed, sizeof failed, row.module, &module), row.rc);
    EXPECT_STREQ(failed, row.module);
    EXPECT_EQ(module, 0x5555u);
  }
}

TEST_F(ReferenceModules, AModuleWithoutATitleStillLoads) {
  // The only string has id 2, so a lookup of id 1 must fail and not fall back to another string of
  // the module.
  WriteModule("NOTITLE.DLL", PmResourceModule{{{PmResourceBitmap, 1, Png}, {PmResourceString, 2, "not the title"}}});
  WriteModule("NOPIC.DLL", PmResourceModule{{{PmResourceString, 1, "Words only"}}});
  HMODULE noTitle = 0, noPicture = 0;
  ASSERT_EQ(DosLoadModule(nullptr, 0, "NOTITLE", &noTitle), NO_ERROR);
  ASSERT_EQ(DosLoadModule(nullptr, 0, "NOPIC", &noPicture), NO_ERROR);
  char buffer[60] = "untouched";
  // A missing string reports 0 and does not even write a NUL, so the caller's earlier text
  // survives.
  EXPECT_EQ(WinLoadString(0, noTitle, 1, sizeof buffer, buffer), 0);
  EXPECT_STREQ(buffer, "untouched");
  EXPECT_EQ(Title(noPicture), "Words only");
  EXPECT_EQ(PmFindModuleResource(noPicture, PmResourceBitmap, 1), nullptr);
  ASSERT_NE(PmFindModuleResource(noTitle, PmResourceBitmap, 1), nullptr);
  EXPECT_EQ(PmFindModuleResource(noTitle, PmResourceBitmap, 1)->bytes, Png);
  DosFreeModule(noTitle);
  DosFreeModule(noPicture);
}

TEST_F(ReferenceModules, TheTitleIsCutAtTheCallersLength) {
  const std::string title = std::string(70, 'x') + "END";
  WriteReference("LONG.DLL", title);
  HMODULE module = 0;
  ASSERT_EQ(DosLoadModule(nullptr, 0, "LONG", &module), NO_ERROR);
  struct Row {
    const char* name;
    LONG size;
    LONG copied;
  };
  // The title has 70 + 3 = 73 characters, and the count is the smaller of 73 and size - 1: size 74
  // gives 73, size 73 gives 72, size 1 gives 0.
  const Row rows[] = {
      {"the viewer's 60 bytes", 60, 59}, {"room for all", 100, 73}, {"exactly all and the NUL", 74, 73},
      {"one byte short", 73, 72},        {"only the NUL", 1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    char buffer[128];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(WinLoadString(0, module, 1, row.size, buffer), row.copied);
    EXPECT_EQ(std::string(buffer, size_t(row.copied)), title.substr(0, size_t(row.copied)));
    EXPECT_EQ(buffer[row.copied], '\0');
    // The byte after the NUL keeps its filling. With size 60 the call may use indices 0 to 59, and
    // index 60 stays '#'; with size 100 the unused rest is not padded either.
    EXPECT_EQ(buffer[row.copied + 1], '#');
  }
  DosFreeModule(module);
}

TEST_F(ReferenceModules, LoadsAreCountedAndTheLastFreeReleases) {
  WriteReference("MAPS.DLL", "first");
  HMODULE first = 0, second = 0;
  ASSERT_EQ(DosLoadModule(nullptr, 0, "MAPS", &first), NO_ERROR);
  // Kept in memory: the file may change or go while the module is loaded.
  WriteReference("MAPS.DLL", "second");
  // The file now says "second", but the name is already loaded, in whatever letter case, so this
  // only raises the count to 2 and returns the same handle.
  ASSERT_EQ(DosLoadModule(nullptr, 0, "maps", &second), NO_ERROR);
  EXPECT_EQ(second, first);
  std::filesystem::remove("MAPS.DLL");
  // The count drops from 2 to 1, so the title can still be read although the file is gone.
  EXPECT_EQ(DosFreeModule(first), NO_ERROR);
  EXPECT_EQ(Title(first), "first");
  EXPECT_EQ(DosFreeModule(first), NO_ERROR);
  EXPECT_EQ(Title(first), "");
  // The bitmap was part of this module, so null here comes from the release and not from a missing
  // resource.
  EXPECT_EQ(PmFindModuleResource(first, PmResourceBitmap, 1), nullptr);
  EXPECT_EQ(DosFreeModule(first), ERROR_INVALID_HANDLE);
  // Loaded anew after the last free: the file is read again.
  WriteReference("MAPS.DLL", "third");
  HMODULE again = 0;
  ASSERT_EQ(DosLoadModule(nullptr, 0, "MAPS", &again), NO_ERROR);
  EXPECT_EQ(Title(again), "third");
  DosFreeModule(again);
}

TEST_F(ReferenceModules, DataFilesAreReadWithinTheirBound) {
  WriteFileBytes("TEN", "0123456789");
  std::filesystem::create_directory("DIR");
  ASSERT_EQ(mkfifo("FIFO", 0600), 0);
  struct Row {
    const char* name;
    const char* path;
    size_t limit;
    PmReadResult result;
    std::string bytes;
  };
  // The bound is inclusive: ten bytes load with a limit of 10 and are refused with 9, without a
  // partial result. A path that runs through a plain file counts as absent, while a directory or
  // fifo exists but is unreadable.
  const Row rows[] = {
      {"within the bound", "TEN", 10, PmReadResult::Loaded, "0123456789"},
      {"over the bound", "TEN", 9, PmReadResult::TooLarge, ""},
      {"absent", "NONE", 10, PmReadResult::Absent, ""},
      {"under a file", "TEN/X", 10, PmReadResult::Absent, ""},
      {"a directory", "DIR", 10, PmReadResult::Unreadable, ""},
      {"a fifo without a writer", "FIFO", 10, PmReadResult::Unreadable, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Old content shows that a failed read empties the output string.
    std::string bytes = "stale";
    EXPECT_EQ(PmReadDataFile(row.path, row.limit, bytes), row.result);
    EXPECT_EQ(bytes, row.bytes);
  }
}

}  // namespace

// SPDX-License-Identifier: GPL-2.0-or-later
// Modules: built-in modules load through their loader and are counted;
// other names fail with their name reported; WinLoadString reads the
// program's strings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/routing.h"
#include "pm/dos.h"
#include "pm/resource.h"
#include "pm/win.h"
#include "seams/seam.h"
#include "support/temp_dir.h"

namespace {

// Follows a built-in module from its registration under "TESTCC" through loading, counting and
// freeing, and checks what a failed load and a string lookup leave in the caller's buffers.
// ModuleTest registers CountingLoader, which raises LoaderCalls, so a test can tell a load that
// ran the loader from one that only added to the count. The counter, the registered loader, the
// failure seam and the program's resources are shared by the whole process, so each is reset by
// the fixture or the test that changes it.
int LoaderCalls = 0;
bool CountingLoader() {
  ++LoaderCalls;
  return true;
}
bool FailingLoader() { return false; }

// Registers a built-in module for one test and removes it afterwards; runs
// in an empty folder, where no reference module can be found.
class ModuleTest : public TempDirTest {
 protected:
  ModuleTest() {
    LoaderCalls = 0;
    PmSetBuiltinModuleLoader("TESTCC", CountingLoader);
  }
  // A null loader takes the registration away, so "TESTCC" does not stay known to later tests.
  ~ModuleTest() override { PmSetBuiltinModuleLoader("TESTCC", nullptr); }
};

TEST_F(ModuleTest, ABuiltinModuleLoadsOnceAndIsCounted) {
  HMODULE first = 0, second = 0;
  ASSERT_EQ(DosLoadModule(nullptr, 0, "TestCC", &first), NO_ERROR);
  // The name matches in any letter case, so this finds the module already loaded: same handle, and
  // no second run of the loader.
  ASSERT_EQ(DosLoadModule(nullptr, 0, "testcc", &second), NO_ERROR);
  EXPECT_NE(first, NULLHANDLE);
  EXPECT_EQ(second, first);
  EXPECT_EQ(LoaderCalls, 1);
  EXPECT_EQ(DosFreeModule(first), NO_ERROR);
  EXPECT_EQ(DosFreeModule(first), NO_ERROR);
  // Two loads allow two frees; the third finds the module gone.
  EXPECT_EQ(DosFreeModule(first), ERROR_INVALID_HANDLE);
  // Loaded again after the last free: the loader runs again.
  HMODULE again = 0;
  ASSERT_EQ(DosLoadModule(nullptr, 0, "TESTCC", &again), NO_ERROR);
  EXPECT_EQ(LoaderCalls, 2);
  DosFreeModule(again);
}

TEST_F(ModuleTest, AFailedLoadReportsTheNameWithinTheBuffer) {
  struct Row {
    const char* name;
    const char* module;
    ULONG bufferSize;
    const char* reported;
  };
  const Row rows[] = {
      {"unknown module", "MAPS", 100, "MAPS"},
      {"name cut to the buffer", "PSALTER", 4, "PSA"},
      {"buffer of one byte", "MAPS", 1, ""},
  };
  for (const Row& row : rows) {
    char failed[128];
    // The filler makes a write past the stated size visible. "PSALTER" with size 4 gives "PSA" and
    // a NUL, and the byte at index 4 must still be '#'.
    std::memset(failed, '#', sizeof failed);
    // A value no load has given here, to show that a failed load leaves the caller's variable
    // alone.
    HMODULE module = 0x5555;
    EXPECT_EQ(DosLoadModule(failed, row.bufferSize, row.module, &module), ERROR_MOD_NOT_FOUND) << row.name;
    EXPECT_STREQ(failed, row.reported) << row.name;
    EXPECT_EQ(failed[row.bufferSize], '#') << row.name;
    EXPECT_EQ(module, 0x5555u) << row.name;
  }
  HMODULE module = 0;
  // A null name buffer of size 0 is allowed; the failure is then told by the return value alone.
  EXPECT_EQ(DosLoadModule(nullptr, 0, "MAPS", &module), ERROR_MOD_NOT_FOUND);
  EXPECT_EQ(DosLoadModule(nullptr, 0, nullptr, &module), ERROR_INVALID_PARAMETER);
}

TEST_F(ModuleTest, ALoaderThatCannotRunFailsTheLoad) {
  // Replaces the loader set by the fixture, whose destructor clears either one.
  PmSetBuiltinModuleLoader("TESTCC", FailingLoader);
  HMODULE module = 0;
  char failed[16];
  EXPECT_EQ(DosLoadModule(failed, sizeof failed, "TESTCC", &module), ERROR_MOD_NOT_FOUND);
  EXPECT_STREQ(failed, "TESTCC");
}

TEST_F(ModuleTest, TheSeamMakesABuiltinModuleFail) {
  PmSeamFailModule("testcc", true);
  HMODULE module = 0;
  EXPECT_EQ(DosLoadModule(nullptr, 0, "TESTCC", &module), ERROR_MOD_NOT_FOUND);
  // The seam stops the load before the loader is reached.
  EXPECT_EQ(LoaderCalls, 0);
  PmSeamFailModule("TESTCC", false);
  EXPECT_EQ(DosLoadModule(nullptr, 0, "TESTCC", &module), NO_ERROR);
  DosFreeModule(module);
}

const PMSTRING Strings[] = {{130, "Help index"}, {140, "x"}};
// Only the string table is filled, and the 2 beside it must equal the number of entries in
// Strings.
const PMRESOURCES Resources = {nullptr, 0, nullptr, 0, nullptr, 0, Strings, 2, nullptr, 0};

TEST_F(ModuleTest, LoadStringCopiesTheProgramsStringCutToFit) {
  PmUseProgramResources(&Resources);
  HMODULE loaded = 0;
  ASSERT_EQ(DosLoadModule(nullptr, 0, "TESTCC", &loaded), NO_ERROR);
  struct Row {
    const char* name;
    HMODULE module;
    ULONG id;
    LONG size;
    LONG returned;
    std::string buffer;  // 12 bytes afterwards, '#' where untouched
  };
  // The return value counts the characters copied without the NUL: size 5 keeps "Help" and its NUL
  // and returns 4. A size of 0 or less, or an id that is not found, leaves the buffer untouched.
  // The explicit length 12 is needed because a plain literal would end at its first NUL. The last
  // row shows that a loaded module is not answered from the program's strings.
  const Row rows[] = {
      {"fits", 0, 130, 20, 10, std::string("Help index\0#", 12)},
      {"cut to the buffer", 0, 130, 5, 4, std::string("Help\0#######", 12)},
      {"room for the NUL only", 0, 130, 1, 0, std::string("\0###########", 12)},
      {"no room", 0, 130, 0, 0, "############"},
      {"negative size", 0, 130, -3, 0, "############"},
      {"absent id", 0, 999, 12, 0, "############"},
      {"module without strings", loaded, 130, 12, 0, "############"},
  };
  for (const Row& row : rows) {
    char buffer[12];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(WinLoadString(0, row.module, row.id, row.size, buffer), row.returned) << row.name;
    // All 12 bytes are compared, so a stray write after the NUL is caught as well.
    EXPECT_EQ(std::string(buffer, 12), row.buffer) << row.name;
  }
  DosFreeModule(loaded);
  PmUseProgramResources(nullptr);
}

}  // namespace

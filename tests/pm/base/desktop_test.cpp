// SPDX-License-Identifier: GPL-2.0-or-later
// The installed data folder, the window-system check, the user's folders
// and the help library search.
#include "pm/desktop.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/help_path.h"
#include "support/files.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// ---- The installed data folder ----------------------------------------------

TEST_F(TempDirTest, DataFolderIsShareQuilldayBesideTheProgramsFolder) {
  // The program file itself is never created: only its path and the folders around it decide. From
  // usr/bin/quillday the search goes to usr/share/quillday.
  fs::create_directories(dir() + "/usr/bin");
  fs::create_directories(dir() + "/usr/share/quillday");
  EXPECT_EQ(PmDataDirectoryBeside(dir() + "/usr/bin/quillday"), dir() + "/usr/share/quillday");
}

TEST_F(TempDirTest, NoDataFolderBesideABuildTree) {
  fs::create_directories(dir() + "/build/src");
  // By the same rule this path would need build/share/quillday, which does not exist.
  EXPECT_EQ(PmDataDirectoryBeside(dir() + "/build/src/quillday"), "");
  // A bare program name has no folder to look beside, and gives the empty string too.
  EXPECT_EQ(PmDataDirectoryBeside("quillday"), "");
}

TEST_F(TempDirTest, AFileNamedLikeTheDataFolderIsNoDataFolder) {
  fs::create_directories(dir() + "/usr/share");
  // The path exists but is a plain file, so a check for mere existence would wrongly accept it.
  WriteFileBytes(dir() + "/usr/share/quillday", "x");
  EXPECT_EQ(PmDataDirectoryBeside(dir() + "/usr/bin/quillday"), "");
}

TEST(InstalledDataDirectory, TheTestProgramRunsFromNoInstallation) { EXPECT_EQ(PmInstalledDataDirectory(), ""); }

// ---- Whether the window system can be reached ----------------------------------

struct DisplayRow {
  const char* name;
  const char* platform;  // QT_QPA_PLATFORM, null when unset
  // DISPLAY, null when unset; an empty value counts as unset.
  const char* display;
  // WAYLAND_DISPLAY, null when unset.
  const char* wayland;
  bool reachable;
};

class WindowSystem : public testing::TestWithParam<DisplayRow> {};

TEST_P(WindowSystem, IsReachableOnlyWithWhatThePlatformNeeds) {
  // Every variable the rows depend on is set or cleared here, so the result does not hang on the
  // desktop session the tests are started from.
  const DisplayRow& row = GetParam();
  ScopedEnv platform("QT_QPA_PLATFORM", row.platform);
  ScopedEnv display("DISPLAY", row.display);
  ScopedEnv wayland("WAYLAND_DISPLAY", row.wayland);
  // Wayland clients can also be handed an open connection through this variable, so an inherited
  // one must not blur the rows that expect no Wayland.
  ScopedEnv socket("WAYLAND_SOCKET", nullptr);
  EXPECT_EQ(PmWindowSystemReachable(), row.reachable);
}

// With no platform named, either display variable is enough. A named platform counts only its own
// variable, so "xcb" with just "wayland-0" is unreachable. Text after a colon is options and does
// not change the platform. In a list split by semicolons one reachable entry is enough:
// "xcb;offscreen" passes through its second entry, while "wayland;xcb" has neither variable and
// fails.
INSTANTIATE_TEST_SUITE_P(
    Rows, WindowSystem,
    testing::Values(DisplayRow{"NothingSet", nullptr, nullptr, nullptr, false},
                    DisplayRow{"EmptyDisplay", nullptr, "", nullptr, false},
                    DisplayRow{"XDisplay", nullptr, ":0", nullptr, true},
                    DisplayRow{"WaylandDisplay", nullptr, nullptr, "wayland-0", true},
                    DisplayRow{"Offscreen", "offscreen", nullptr, nullptr, true},
                    DisplayRow{"OffscreenWithOptions", "offscreen:fontengine=freetype", nullptr, nullptr, true},
                    DisplayRow{"XcbWithoutDisplay", "xcb", nullptr, "wayland-0", false},
                    DisplayRow{"XcbWithDisplay", "xcb", ":1", nullptr, true},
                    DisplayRow{"WaylandWithoutSocket", "wayland", ":1", nullptr, false},
                    DisplayRow{"WaylandEglWithSocket", "wayland-egl", nullptr, "wayland-1", true},
                    DisplayRow{"FallBackToOffscreen", "xcb;offscreen", nullptr, nullptr, true},
                    DisplayRow{"NoListedPlatformReachable", "wayland;xcb", nullptr, nullptr, false}),
    [](const testing::TestParamInfo<DisplayRow>& info) { return info.param.name; });

// ---- The user's folders ------------------------------------------------------------

// The home folder the password database names for the user, which stands
// in for a HOME that is unset or relative.
std::string PasswordHome() {
  // getpwuid may return null, and its record can be overwritten by a later call, so the folder is
  // copied into a string straight away.
  const passwd* user = getpwuid(getuid());
  return user && user->pw_dir ? user->pw_dir : "";
}

// One environment and the folder expected from it: variable and home are what the process sees,
// underHome is the fallback's tail, and base is the answer.
struct BaseRow {
  const char* name;
  const char* variable;
  const char* value;  // of the variable; null when unset
  const char* home;   // HOME; null when unset
  // Added to the home folder when the variable gives no absolute path: "/home/u" and ".config"
  // make "/home/u/.config".
  const char* underHome;
  std::string base;  // "~" stands for PasswordHome()
};

class UserBase : public testing::TestWithParam<BaseRow> {};

TEST_P(UserBase, FollowsTheXdgRulesAndIgnoresRelativePaths) {
  const BaseRow& row = GetParam();
  ScopedEnv variable(row.variable, row.value);
  ScopedEnv home("HOME", row.home);
  std::string expected = row.base;
  // The password database's folder differs from one machine to the next, so it is filled in at run
  // time: "~/.config" becomes that folder followed by "/.config".
  if (expected.starts_with("~")) expected.replace(0, 1, PasswordHome());
  EXPECT_EQ(PmUserBaseDirectory(row.variable, row.underHome), expected);
}

// The rows step through three sources. An absolute variable wins even when HOME is relative, as in
// CacheHome. An unset, empty or relative variable falls back to HOME. When HOME is itself unset,
// empty or relative, the password database decides; NoHome takes both steps, from the relative
// "cache" past the unset HOME.
INSTANTIATE_TEST_SUITE_P(
    Rows, UserBase,
    testing::Values(
        BaseRow{"DataHome", "XDG_DATA_HOME", "/data", "/home/u", ".local/share", "/data"},
        BaseRow{"ConfigHome", "XDG_CONFIG_HOME", "/conf", "/home/u", ".config", "/conf"},
        BaseRow{"CacheHome", "XDG_CACHE_HOME", "/cache", "relhome", ".cache", "/cache"},
        BaseRow{"UnderHome", "XDG_CONFIG_HOME", nullptr, "/home/u", ".config", "/home/u/.config"},
        BaseRow{"EmptyVariable", "XDG_CACHE_HOME", "", "/home/u", ".cache", "/home/u/.cache"},
        BaseRow{"RelativeVariable", "XDG_DATA_HOME", "data", "/home/u", ".local/share", "/home/u/.local/share"},
        BaseRow{"DotRelativeVariable", "XDG_CONFIG_HOME", "./conf", "/home/u", ".config", "/home/u/.config"},
        BaseRow{"RelativeHome", "XDG_CONFIG_HOME", nullptr, "relhome", ".config", "~/.config"},
        BaseRow{"EmptyHome", "XDG_DATA_HOME", nullptr, "", ".local/share", "~/.local/share"},
        BaseRow{"NoHome", "XDG_CACHE_HOME", "cache", nullptr, ".cache", "~/.cache"}),
    [](const testing::TestParamInfo<BaseRow>& info) { return info.param.name; });

TEST(HomeDirectory, IsHomeOnlyWhenItIsAbsolute) {
  ScopedEnv absolute("HOME", "/home/u");
  EXPECT_EQ(PmHomeDirectory(), "/home/u");
  // A relative HOME is not joined to the current folder; it is passed over for the password
  // database.
  ScopedEnv relative("HOME", "relhome");
  EXPECT_EQ(PmHomeDirectory(), PasswordHome());
}

// ---- The help library search ----------------------------------------------------

// Folders under the test's folder: the current one ("."), two on the HELP
// path and the installed data folder.
class HelpSearch : public TempDirTest {
 protected:
  void SetUp() override {
    // create_directory makes one level only, so dir() has to exist before this runs.
    for (const char* folder : {"first", "second", "data"}) fs::create_directory(dir() + "/" + folder);
  }
  std::string Find(const std::string& name = "QUILLDAY.HLP") const {
    // The double colon leaves an empty entry between the two folders, so a search that gets as far
    // as second has to pass over it.
    return PmFindHelpLibrary(name, dir() + "/first::" + dir() + "/second", dir() + "/data");
  }
  void Put(const std::string& file) const { WriteFileBytes(dir() + "/" + file, "library"); }
};

TEST_F(HelpSearch, CurrentFolderComesFirst) {
  Put("QUILLDAY.HLP");
  Put("first/QUILLDAY.HLP");
  Put("data/QUILLDAY.HLP");
  // A hit in the current folder comes back as the bare name, with no folder in front, unlike the
  // hits further down the search.
  EXPECT_EQ(Find(), "QUILLDAY.HLP");
}

TEST_F(HelpSearch, ThenTheHelpPathInItsOrder) {
  Put("second/QUILLDAY.HLP");
  Put("data/QUILLDAY.HLP");
  EXPECT_EQ(Find(), dir() + "/second/QUILLDAY.HLP");
  // The file in first is added after the one in second, so the next answer shows that the order of
  // the path decides and that the earlier result was not kept.
  Put("first/QUILLDAY.HLP");
  EXPECT_EQ(Find(), dir() + "/first/QUILLDAY.HLP");
}

TEST_F(HelpSearch, ThenTheInstalledDataFolder) {
  Put("data/QUILLDAY.HLP");
  EXPECT_EQ(Find(), dir() + "/data/QUILLDAY.HLP");
}

TEST_F(HelpSearch, NamesMatchWithoutRegardToLetterCase) {
  Put("second/Quillday.hlp");
  // The answer carries the file's own spelling, not the one asked for; on a file system that tells
  // case apart, the requested spelling would not open.
  EXPECT_EQ(Find(), dir() + "/second/Quillday.hlp");
}

TEST_F(HelpSearch, NowhereGivesNothing) {
  fs::create_directory(dir() + "/data/QUILLDAY.HLP");  // a folder is no library
  EXPECT_EQ(Find(), "");
  // With an empty path and no data folder only the current folder is left, and it has no such
  // file.
  EXPECT_EQ(PmFindHelpLibrary("QUILLDAY.HLP", "", ""), "");
}

TEST_F(HelpSearch, PathsAndPatternsAreNoLibraryNames) {
  Put("data/QUILLDAY.HLP");
  // This path does exist from the current folder, so the empty answer shows that a name with a
  // folder in it is refused rather than merely not found.
  EXPECT_EQ(Find("data/QUILLDAY.HLP"), "");
  // The file in data would match this pattern and the next, so a name handed on unchecked to a
  // pattern search would be found.
  EXPECT_EQ(Find("*.HLP"), "");
  EXPECT_EQ(Find("QUILLDAY.HL?"), "");
  EXPECT_EQ(Find(""), "");
}

TEST_F(HelpSearch, LocateReadsTheHelpVariable) {
  Put("second/QUILLDAY.HLP");
  // The first entry does not exist; a missing folder is skipped and does not end the search.
  ScopedEnv help("HELP", (dir() + "/missing:" + dir() + "/second").c_str());
  EXPECT_EQ(PmLocateHelpLibrary("QUILLDAY.HLP"), dir() + "/second/QUILLDAY.HLP");
}

}  // namespace

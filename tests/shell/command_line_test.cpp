// SPDX-License-Identifier: GPL-2.0-or-later
// The command line: options and the reading folder.
#include "shell/command_line.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Checks how the command line becomes a StartRequest, how the environment decides the reading
// folder, and how a start without such a folder ends. The first two are tables of rows: a row's
// arguments go through ParseCommandLine, or its two variables are set before ReadingFolder is
// called, and the result is compared with the row. The last runs RunFromCommandLine in a child
// process, because it gives up root and changes the environment for good. It is skipped for other
// users.
struct ParseRow {
  const char* name;
  std::vector<std::string> args;
  StartAction action;
  const char* folder;
  bool readingFolder;
  // Empty for a request that is accepted; otherwise the whole message, with the offending argument
  // in quotes where one is named.
  const char* error;
};

class Parse : public testing::TestWithParam<ParseRow> {};

// All four fields are compared in each row, so a refused or help request must also leave the
// folder empty and readingFolder false.
TEST_P(Parse, GivesTheRequest) {
  const ParseRow& row = GetParam();
  const StartRequest request = ParseCommandLine(row.args);
  EXPECT_EQ(request.action, row.action);
  EXPECT_EQ(request.folder, row.folder);
  EXPECT_EQ(request.readingFolder, row.readingFolder);
  EXPECT_EQ(request.error, row.error);
}

// The arguments start after the program's name. Help wins over a folder given before it: "--dir x
// --help" gives ShowHelp and drops "x". "--dir=" with nothing behind it is refused just like
// "--dir" at the end. The function at the end names each test after its row, so the names must be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Rows, Parse,
    testing::Values(
        ParseRow{"Nothing", {}, StartAction::Run, "", false, ""},
        ParseRow{"Help", {"--help"}, StartAction::ShowHelp, "", false, ""},
        ParseRow{"ShortHelp", {"-h"}, StartAction::ShowHelp, "", false, ""},
        ParseRow{"Version", {"--version"}, StartAction::ShowVersion, "", false, ""},
        ParseRow{"HelpAfterAFolder", {"--dir", "x", "--help"}, StartAction::ShowHelp, "", false, ""},
        ParseRow{"Folder", {"--dir", "/some/where"}, StartAction::Run, "/some/where", false, ""},
        ParseRow{"FolderJoined", {"--dir=my packages"}, StartAction::Run, "my packages", false, ""},
        ParseRow{"ReadingFolder", {"--reading-folder"}, StartAction::Run, "", true, ""},
        ParseRow{"FolderMissing", {"--dir"}, StartAction::WrongUsage, "", false, "--dir needs a folder"},
        ParseRow{"FolderEmpty", {"--dir="}, StartAction::WrongUsage, "", false, "--dir needs a folder"},
        ParseRow{"UnknownOption", {"--bogus"}, StartAction::WrongUsage, "", false, "unknown option '--bogus'"},
        ParseRow{"QtOptionsAreUnknown",
                 {"-platform", "xcb"},
                 StartAction::WrongUsage,
                 "",
                 false,
                 "unknown option '-platform'"},
        ParseRow{"Operand", {"PSALMS.QDP"}, StartAction::WrongUsage, "", false, "unexpected argument 'PSALMS.QDP'"},
        ParseRow{"BothFolders",
                 {"--reading-folder", "--dir", "x"},
                 StartAction::WrongUsage,
                 "",
                 false,
                 "--dir and --reading-folder cannot be used together"}),
    [](const testing::TestParamInfo<ParseRow>& info) { return info.param.name; });

// The home folder the password database names for the user, which stands
// in for a HOME that is unset or relative.
std::string PasswordHome() {
  // The result is null for a user without an entry, and it points to storage the library may
  // reuse, so the folder is returned as a copy.
  const passwd* user = getpwuid(getuid());
  return user && user->pw_dir ? user->pw_dir : "";
}

// A null variable is unset and "" is set but empty; both send the search on to the next source.
struct FolderRow {
  const char* name;
  const char* dataHome;
  const char* home;
  std::string folder;  // "~" stands for PasswordHome()
};

class Reading : public testing::TestWithParam<FolderRow> {};

TEST_P(Reading, FolderFollowsTheXdgRules) {
  const FolderRow& row = GetParam();
  ScopedEnv dataHome("XDG_DATA_HOME", row.dataHome);
  ScopedEnv home("HOME", row.home);
  std::string expected = row.folder;
  // Replaces just the one leading character: with a home of "/home/u", "~/.local/share/quillday"
  // becomes "/home/u/.local/share/quillday".
  if (expected.starts_with("~")) expected.replace(0, 1, PasswordHome());
  EXPECT_EQ(ReadingFolder(), expected);
}

// The order of the sources is an absolute XDG_DATA_HOME, then an absolute HOME, then the password
// database. A relative HOME does no harm while XDG_DATA_HOME is absolute.
INSTANTIATE_TEST_SUITE_P(
    Rows, Reading,
    testing::Values(FolderRow{"DataHome", "/data", "/home/u", "/data/quillday"},
                    FolderRow{"HomeOnly", nullptr, "/home/u", "/home/u/.local/share/quillday"},
                    FolderRow{"EmptyDataHome", "", "/home/u", "/home/u/.local/share/quillday"},
                    FolderRow{"RelativeDataHomeIsIgnored", "data", "/home/u", "/home/u/.local/share/quillday"},
                    FolderRow{"DataHomeWithoutHome", "/data", nullptr, "/data/quillday"},
                    FolderRow{"DataHomeWithRelativeHome", "/data", "relhome", "/data/quillday"},
                    FolderRow{"NoHomeTakesTheUsersOwn", nullptr, nullptr, "~/.local/share/quillday"},
                    FolderRow{"RelativeHomeIsIgnored", nullptr, "relhome", "~/.local/share/quillday"},
                    FolderRow{"BothRelative", "data", "./relhome", "~/.local/share/quillday"}),
    [](const testing::TestParamInfo<FolderRow>& info) { return info.param.name; });

// A user the password database does not know, with no absolute HOME or
// XDG_DATA_HOME, has no reading folder: the start says so and ends with 1,
// creating nothing (the child runs in the test's folder, where a relative
// path would land). Changing to such a user needs root.
TEST_F(TempDirTest, WithoutAnyHomeTheReadingFolderStartEndsWithAMessage) {
  if (geteuid() != 0) GTEST_SKIP() << "changing to an unknown user needs root";
  // With an entry for this user the password database could supply a home, and the message would
  // not be due.
  ASSERT_EQ(getpwuid(54321), nullptr) << "user 54321 exists here";
  // Runs in the child that EXPECT_EXIT makes, so the changed user and variables do not reach the
  // test process.
  const auto startAsUnknownUser = [](const char* home) {
    // 99 keeps a failed change of user apart from the expected exit code of 1.
    if (setuid(54321) != 0) std::_Exit(99);
    if (home) setenv("HOME", home, 1);
    else unsetenv("HOME");
    setenv("XDG_DATA_HOME", "data", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("PM_EXIT_AFTER_FIRST_PAINT", "1", 1);  // a program that did start ends by itself
    char name[] = "quillday";
    char option[] = "--reading-folder";
    char* argv[] = {name, option, nullptr};
    // Ends the child at once with the program's own result, without exit handlers or destructors
    // of objects copied from the test process.
    std::_Exit(RunFromCommandLine(2, argv));
  };
  const char* message = "^quillday: no reading folder: neither XDG_DATA_HOME nor HOME is an absolute path";
  EXPECT_EXIT(startAsUnknownUser("relhome"), testing::ExitedWithCode(1), message);
  EXPECT_EXIT(startAsUnknownUser(nullptr), testing::ExitedWithCode(1), message);
  // A relative "data" or "relhome" taken as a folder would have left a directory here.
  EXPECT_TRUE(FolderNames(dir()).empty());
}

}  // namespace

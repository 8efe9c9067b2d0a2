// The command line: options, the reading folder, and filling a new folder
// with the samples.
#include "shell/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct ParseRow {
  const char* name;
  std::vector<std::string> args;
  StartAction action;
  const char* folder;
  bool readingFolder;
  const char* error;
};

class Parse : public testing::TestWithParam<ParseRow> {};

TEST_P(Parse, GivesTheRequest) {
  const ParseRow& row = GetParam();
  const StartRequest request = ParseCommandLine(row.args);
  EXPECT_EQ(request.action, row.action);
  EXPECT_EQ(request.folder, row.folder);
  EXPECT_EQ(request.readingFolder, row.readingFolder);
  EXPECT_EQ(request.error, row.error);
}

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
        ParseRow{"QtOptionsAreUnknown", {"-platform", "xcb"}, StartAction::WrongUsage, "", false,
                 "unknown option '-platform'"},
        ParseRow{"Operand", {"PSALMS.QDP"}, StartAction::WrongUsage, "", false,
                 "unexpected argument 'PSALMS.QDP'"},
        ParseRow{"BothFolders", {"--reading-folder", "--dir", "x"}, StartAction::WrongUsage, "", false,
                 "--dir and --reading-folder cannot be used together"}),
    [](const testing::TestParamInfo<ParseRow>& info) { return info.param.name; });

struct FolderRow {
  const char* name;
  const char* dataHome;
  const char* home;
  const char* folder;
};

class Reading : public testing::TestWithParam<FolderRow> {};

TEST_P(Reading, FolderFollowsTheXdgRules) {
  const FolderRow& row = GetParam();
  ScopedEnv dataHome("XDG_DATA_HOME", row.dataHome);
  ScopedEnv home("HOME", row.home);
  EXPECT_EQ(ReadingFolder(), row.folder);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Reading,
    testing::Values(FolderRow{"DataHome", "/data", "/home/u", "/data/quillday"},
                    FolderRow{"HomeOnly", nullptr, "/home/u", "/home/u/.local/share/quillday"},
                    FolderRow{"EmptyDataHome", "", "/home/u", "/home/u/.local/share/quillday"},
                    FolderRow{"RelativeDataHomeIsIgnored", "data", "/home/u", "/home/u/.local/share/quillday"},
                    FolderRow{"DataHomeWithoutHome", "/data", nullptr, "/data/quillday"},
                    FolderRow{"NoHome", nullptr, nullptr, ""}),
    [](const testing::TestParamInfo<FolderRow>& info) { return info.param.name; });

// A samples folder as an installation holds it, read-only like files owned
// by root, with a subfolder that is not copied.
class PrepareFolderTest : public TempDirTest {
 protected:
  void SetUp() override {
    fs::create_directories(samples_ + "/sub");
    for (const char* name : {"A.QDP", "B.OFF", "QUILLDAY.INI"}) {
      WriteFileBytes(samples_ + "/" + name, std::string("sample ") + name);
      fs::permissions(samples_ + "/" + name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
  }
  const std::string samples_ = dir() + "/share/samples";
  const std::string folder_ = dir() + "/home/.local/share/quillday";
};

TEST_F(PrepareFolderTest, ANewFolderIsCreatedAndFilled) {
  EXPECT_EQ(PrepareFolder(folder_, samples_), "");
  EXPECT_EQ(FolderNames(folder_), (std::vector<std::string>{"A.QDP", "B.OFF", "QUILLDAY.INI"}));
  EXPECT_EQ(ReadFileBytes(folder_ + "/QUILLDAY.INI"), "sample QUILLDAY.INI");
  // The user's copies can be changed and renamed by the program.
  EXPECT_TRUE((fs::status(folder_ + "/A.QDP").permissions() & fs::perms::owner_write) != fs::perms::none);
}

TEST_F(PrepareFolderTest, AnEmptyFolderIsFilled) {
  fs::create_directories(folder_);
  EXPECT_EQ(PrepareFolder(folder_, samples_), "");
  EXPECT_EQ(FolderNames(folder_).size(), 3u);
}

TEST_F(PrepareFolderTest, AFolderHoldingAnythingIsLeftAsItIs) {
  fs::create_directories(folder_);
  WriteFileBytes(folder_ + "/QUILLDAY.INI", "mine");
  WriteFileBytes(folder_ + "/A.OFF", "switched off by the user");
  EXPECT_EQ(PrepareFolder(folder_, samples_), "");
  EXPECT_EQ(FolderNames(folder_), (std::vector<std::string>{"A.OFF", "QUILLDAY.INI"}));
  EXPECT_EQ(ReadFileBytes(folder_ + "/QUILLDAY.INI"), "mine");
}

TEST_F(PrepareFolderTest, WithoutInstalledSamplesTheFolderStaysEmpty) {
  EXPECT_EQ(PrepareFolder(folder_, ""), "");
  EXPECT_EQ(PrepareFolder(folder_ + "2", dir() + "/missing"), "");
  EXPECT_TRUE(FolderNames(folder_).empty());
  EXPECT_TRUE(FolderNames(folder_ + "2").empty());
}

TEST_F(PrepareFolderTest, AFileInTheWayIsReported) {
  WriteFileBytes(dir() + "/plain", "x");
  const std::string error = PrepareFolder(dir() + "/plain/quillday", samples_);
  EXPECT_NE(error.find("cannot create " + dir() + "/plain/quillday"), std::string::npos) << error;
}

}  // namespace

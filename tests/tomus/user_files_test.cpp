// SPDX-License-Identifier: GPL-2.0-or-later
// Tomus's own files: the names it gives files from outside text (a module's
// name), and files of its own that are not regular files (a fifo in place
// of the index, the module record or the settings is refused at once,
// never waited on).
#include "tools/tomus/user_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/files.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "tools/tomus/installed_modules.h"
#include "tools/tomus/tomus_settings.h"
#include "tools/tomus/word_index.h"

namespace {

TEST(SafeFileName, KeepsEveryNameInItsFolder) {
  struct Row {
    std::string name;
    const char* file;  // null: a hashed name
  };
  const Row rows[] = {
      {"engKJV2006eb", "engKJV2006eb"},
      {"KJV_1-2", "KJV_1-2"},
      {"../../projects/site", "%2E%2E%2F%2E%2E%2Fprojects%2Fsite"},
      {"/etc/passwd", "%2Fetc%2Fpasswd"},
      {"..", "%2E%2E"},
      {".hidden", "%2Ehidden"},
      {"a%2Fb", "a%252Fb"},
      {"a/b", "a%2Fb"},
      {std::string("nul\0inside", 10), "nul%00inside"},
      {"Żółw", "%C5%BB%C3%B3%C5%82w"},
      {"", nullptr},
      {std::string(161, 'x'), nullptr},
      {std::string(161, 'x') + "y", nullptr},
      {std::string(60, '/'), nullptr},
  };
  std::set<std::string> files;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string file = SafeFileName(row.name);
    if (row.file) {
      EXPECT_EQ(file, row.file);
    } else {
      EXPECT_EQ(file.substr(0, 2), "%%");
      EXPECT_EQ(file.size(), 18u);
    }
    EXPECT_EQ(file.find('/'), std::string::npos);
    EXPECT_NE(file[0], '.');
    EXPECT_LE(file.size(), 160u);
    files.insert(file);
  }
  EXPECT_EQ(files.size(), std::size(rows)) << "two names share a file";
}

class TomusFiles : public TempDirTest {
 protected:
  ScopedEnv cache_{"XDG_CACHE_HOME", (dir() + "/cache").c_str()};
  ScopedEnv config_{"XDG_CONFIG_HOME", (dir() + "/config").c_str()};
};

TEST_F(TomusFiles, IndexPathStaysInTheCache) {
  for (const char* name : {"../../projects/site", "../index", "a/b/c", "/tmp/x", "KJV"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path path = IndexPath({name, "", ""});
    EXPECT_EQ(path.parent_path(), dir() + "/cache/tomus");
    EXPECT_EQ(path.extension(), ".index");
  }
}

// Each of Tomus's files in turn is a fifo without a writer: reading it
// gives up at once as for a damaged file (a hang here ends the test by its
// time limit).
TEST_F(TomusFiles, FifosAreRefusedUnread) {
  std::filesystem::create_directories(dir() + "/cache/tomus");
  std::filesystem::create_directories(dir() + "/config/tomus");
  const std::string index = dir() + "/cache/tomus/KJV.index";
  ASSERT_EQ(mkfifo(index.c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(InstalledModulesPath().c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((dir() + "/config/tomus/settings").c_str(), 0600), 0);

  WordIndex read;
  std::string reason;
  EXPECT_FALSE(read.FromFile(index, "signature", &reason));
  EXPECT_EQ(reason, "the index file cannot be read");
  InstalledModules installed;
  EXPECT_FALSE(ReadInstalledModules(&installed));
  EXPECT_EQ(RememberedModule(), "");
}

// The same files, regular, are read: the fifos above fail for being fifos.
TEST_F(TomusFiles, RegularFilesAreRead) {
  std::filesystem::create_directories(dir() + "/cache/tomus");
  std::filesystem::create_directories(dir() + "/config/tomus");
  WriteFileBytes(InstalledModulesPath(), "tomus-modules 1\nmodule\tKJV\tKJV\t1.0\t/data/\n");
  WriteFileBytes(dir() + "/config/tomus/settings", "module=engWEB2015eb\n");
  InstalledModules installed;
  ASSERT_TRUE(ReadInstalledModules(&installed));
  ASSERT_EQ(installed.modules.size(), 1u);
  EXPECT_EQ(installed.dataPaths[0], "/data/");
  EXPECT_EQ(RememberedModule(), "engWEB2015eb");
}

// The record holds only what its writer can write back: a field with a
// carriage return or a NUL (a path cut short there, whose state would be
// another file's) makes the whole record unread.
TEST_F(TomusFiles, RecordHoldsOnlyWhatCanBeWrittenBack) {
  std::filesystem::create_directories(dir() + "/cache/tomus");
  const std::string module = "module\tKJV\tKJV\t1.0\t/data/\n";
  struct Row {
    const char* name;
    std::string line;
    bool read;
  };
  const Row rows[] = {
      {"a path that is missing", "watch\t/nonexistent/mods.d\tmissing\n", true},
      {"a carriage return in a path", "watch\t/nonexistent/mods.d\r\tmissing\n", false},
      {"a NUL in a path", std::string("watch\t/nonexistent/x\0/../mods.d\tmissing\n", 40), false},
      {"a carriage return in a module's name", "module\tWEB\r\tWEB\t1.0\t/data/\n", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteFileBytes(InstalledModulesPath(), "tomus-modules 1\n" + row.line + module);
    InstalledModules installed;
    ASSERT_EQ(ReadInstalledModules(&installed), row.read);
    if (!row.read) continue;
    KeepInstalledModules(installed);
    InstalledModules again;
    EXPECT_TRUE(ReadInstalledModules(&again));
    EXPECT_EQ(again.watched, installed.watched);
  }
}

}  // namespace

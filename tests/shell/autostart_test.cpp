// SPDX-License-Identifier: GPL-2.0-or-later
// Starting at login: the autostart entry's Exec key read back by the
// Desktop Entry rules must give the program and the folder exactly, for
// folder names with every character those rules treat specially; and the
// menu command writes, checks and removes the entry.
#include "shell/autostart.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "resources/ids.h"
#include "support/program/program_fixture.h"
#include "support/scoped_env.h"

namespace {

namespace fs = std::filesystem;

// The value of the Exec key of an entry, unescaped as a string value.
std::string ExecValue(const std::string& entry) {
  std::istringstream lines(entry);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("Exec=", 0) != 0) continue;
    std::string value;
    for (size_t i = 5; i < line.size(); ++i) {
      if (line[i] != '\\' || i + 1 == line.size()) {
        value += line[i];
        continue;
      }
      const char next = line[++i];
      value += next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next == 's' ? ' ' : next;
    }
    return value;
  }
  return "<no Exec key>";
}

// Splits an Exec value into arguments as a desktop launcher does: quoted
// arguments lose their quotes and the backslash before '"', '`', '$' and
// '\', which must not stand there without it; "%%" is a single '%'; any
// other field code fails the test.
std::vector<std::string> ExecArguments(const std::string& exec) {
  std::vector<std::string> arguments;
  std::string current;
  bool inArgument = false;
  bool quoted = false;
  for (size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else if (c == '\\' && i + 1 < exec.size() && std::string("\"`$\\").find(exec[i + 1]) != std::string::npos) {
        current += exec[++i];
      } else if (c == '`' || c == '$' || c == '\\') {
        ADD_FAILURE() << "an unescaped " << c << " inside quotes in " << exec;
        current += c;
      } else if (c == '%') {
        EXPECT_EQ(exec[i + 1], '%') << "a field code inside " << exec;
        current += '%';
        ++i;
      } else {
        current += c;
      }
    } else if (c == ' ') {
      if (inArgument) arguments.push_back(current);
      current.clear();
      inArgument = false;
    } else if (c == '"') {
      quoted = inArgument = true;
    } else {
      EXPECT_EQ(std::string("\"'\\><~|&;$*?#()`%\t\n").find(c), std::string::npos)
          << "a reserved character outside quotes in " << exec;
      current += c;
      inArgument = true;
    }
  }
  EXPECT_FALSE(quoted) << "an unclosed quote in " << exec;
  if (inArgument) arguments.push_back(current);
  return arguments;
}

TEST(AutostartEntry, TheFolderSurvivesTheExecRules) {
  struct Row {
    const char* name;
    std::string folder;
  };
  const Row rows[] = {
      {"plain", "/home/ann/readings"},
      {"spaces", "/home/ann/My Readings  2"},
      {"doubleQuote", "/home/ann/\"quoted\""},
      {"singleQuote", "/home/ann/Ann's"},
      {"backslash", "/home/ann/back\\slash\\\\"},
      {"dollar", "/home/ann/$HOME${x}"},
      {"percentCodes", "/home/ann/100% %f %u %%"},
      {"backtick", "/home/ann/`id`"},
      {"shellCharacters", "/home/ann/a;b|c&d<e>f*g?h#i(j)~k"},
      {"lineEndAndTab", "/home/ann/one\ntwo\tthree\rfour"},
      {"utf8", "/home/ann/Lectures \xc3\xa9t\xc3\xa9"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string entry = MakeAutostartEntry("/opt/quill day/bin/quillday", row.folder);
    ASSERT_FALSE(entry.empty());
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos);
    // Each key on one line: nothing of the folder may start a line of its own.
    size_t lines = 0;
    for (char c : entry) lines += c == '\n';
    EXPECT_EQ(lines, 6u);
    const std::vector<std::string> expected = {"/opt/quill day/bin/quillday", "--dir", row.folder};
    EXPECT_EQ(ExecArguments(ExecValue(entry)), expected);
  }
}

TEST(AutostartEntry, NamesAnEntryCannotCarryAreRefused) {
  EXPECT_EQ(MakeAutostartEntry("/bin/quillday", "/home/ann/bad\xff"), "");
  EXPECT_EQ(MakeAutostartEntry("/bin/quillday", "/home/ann/\xc3"), "") << "cut-off sequence";
  EXPECT_EQ(MakeAutostartEntry("/bin/quillday", "/home/ann/\xe0\x80\xaf"), "") << "overlong slash";
  EXPECT_EQ(MakeAutostartEntry("/bin/quillday", "/home/ann/\xed\xa0\x80"), "") << "surrogate";
  EXPECT_EQ(MakeAutostartEntry("/bin/quillday", "/home/ann/\xf4\x90\x80\x80"), "") << "beyond U+10FFFF";
  EXPECT_EQ(MakeAutostartEntry("/bin/quillday", "/home/ann/bell\x07"), "");
  EXPECT_EQ(MakeAutostartEntry("/bin/quill\x1b", "/home/ann"), "");
  EXPECT_EQ(MakeAutostartEntry("/bin/quillday", ""), "");
}

TEST(AutostartEntry, ThePathFollowsXdgConfigHome) {
  ScopedEnv config("XDG_CONFIG_HOME", "/tmp/cfg");
  ScopedEnv home("HOME", "/home/ann");
  EXPECT_EQ(AutostartEntryPath(), "/tmp/cfg/autostart/quillday.desktop");
  ScopedEnv relative("XDG_CONFIG_HOME", "cfg");
  EXPECT_EQ(AutostartEntryPath(), "/home/ann/.config/autostart/quillday.desktop") << "a relative value is ignored";
  ScopedEnv noConfig("XDG_CONFIG_HOME", nullptr);
  ScopedEnv noHome("HOME", nullptr);
  EXPECT_EQ(AutostartEntryPath(), "");
}

class StartAtLoginTest : public ProgramTest {
 protected:
  std::string EntryPath() const { return dir_.path() + "/config/autostart/quillday.desktop"; }
  std::string EntryText() const {
    std::ifstream in(EntryPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  ScopedEnv config_{"XDG_CONFIG_HOME", (dir_.path() + "/config").c_str()};
};

TEST_F(StartAtLoginTest, TheCommandWritesChecksAndRemovesTheEntry) {
  WriteDayPackage("A.QDP", "Alpha", '~');
  StartProgram();
  InitMenu(MenuOptions);
  EXPECT_EQ(ItemAttributes(CmdStartAtLogin) & MIA_CHECKED, 0);

  Command(CmdStartAtLogin);
  ASSERT_TRUE(fs::exists(EntryPath()));
  const std::vector<std::string> expected = {fs::read_symlink("/proc/self/exe").string(), "--dir",
                                             fs::current_path().string()};
  EXPECT_EQ(ExecArguments(ExecValue(EntryText())), expected);
  InitMenu(MenuOptions);
  EXPECT_EQ(ItemAttributes(CmdStartAtLogin) & MIA_CHECKED, MIA_CHECKED);

  Command(CmdStartAtLogin);
  EXPECT_FALSE(fs::exists(EntryPath()));
  InitMenu(MenuOptions);
  EXPECT_EQ(ItemAttributes(CmdStartAtLogin) & MIA_CHECKED, 0);
  EXPECT_TRUE(boxes_.calls().empty());
}

TEST_F(StartAtLoginTest, AnEntryForAnotherFolderIsOffAndIsReplaced) {
  WriteDayPackage("A.QDP", "Alpha", '~');
  StartProgram();
  fs::create_directories(dir_.path() + "/config/autostart");
  const std::string other = MakeAutostartEntry(fs::read_symlink("/proc/self/exe").string(), "/elsewhere");
  std::ofstream(EntryPath(), std::ios::binary) << other;
  EXPECT_FALSE(StartsAtLogin());

  Command(CmdStartAtLogin);
  EXPECT_NE(EntryText(), other);
  EXPECT_NE(EntryText().find(QuoteExecArgument(fs::current_path().string())), std::string::npos);
  EXPECT_TRUE(StartsAtLogin());
}

TEST_F(StartAtLoginTest, AFolderThatCannotBeWrittenIsToldAndNothingChanges) {
  WriteDayPackage("A.QDP", "Alpha", '~');
  StartProgram();
  std::ofstream(dir_.path() + "/config") << "a file where the folder should be";
  Command(CmdStartAtLogin);
  ASSERT_EQ(boxes_.calls().size(), 1u);
  EXPECT_EQ(boxes_.calls()[0].text, "The login entry could not be written.");
  EXPECT_FALSE(StartsAtLogin());
}

}  // namespace

// SPDX-License-Identifier: GPL-2.0-or-later
// Starting at login: the autostart entry's Exec key read back by the
// Desktop Entry rules must give the program and the folder exactly, for
// folder names with every character those rules treat specially, and its
// TryExec key the program; the entry's folder follows the layer's rule for
// the user's configuration folder; and the menu command writes, checks and
// removes an entry that desktop-file-validate accepts.
#include "shell/autostart.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "resources/ids.h"
#include "support/program/program_fixture.h"
#include "support/scoped_env.h"

namespace {

namespace fs = std::filesystem;

// The value of a key of an entry, unescaped as a string value.
std::string KeyValue(const std::string& entry, const std::string& key) {
  std::istringstream lines(entry);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(key + "=", 0) != 0) continue;
    std::string value;
    for (size_t i = key.size() + 1; i < line.size(); ++i) {
      if (line[i] != '\\' || i + 1 == line.size()) {
        value += line[i];
        continue;
      }
      const char next = line[++i];
      value += next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next == 's' ? ' ' : next;
    }
    return value;
  }
  return "<no " + key + " key>";
}

std::string ExecValue(const std::string& entry) { return KeyValue(entry, "Exec"); }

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
    EXPECT_EQ(lines, 7u);
    const std::vector<std::string> expected = {"/opt/quill day/bin/quillday", "--dir", row.folder};
    EXPECT_EQ(ExecArguments(ExecValue(entry)), expected);
    EXPECT_EQ(KeyValue(entry, "TryExec"), "/opt/quill day/bin/quillday");
  }
}

// TryExec names the program as it is, a plain string: a desktop skips the
// entry once no program is there.
TEST(AutostartEntry, TryExecNamesTheProgram) {
  for (const char* program : {"/usr/bin/quillday", "/opt/a\\b/quill\tday", "/opt/100% \"q\"/$x"}) {
    SCOPED_TRACE(program);
    EXPECT_EQ(KeyValue(MakeAutostartEntry(program, "/home/ann"), "TryExec"), program);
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
  // Without an absolute HOME the entry goes to the home folder the system
  // names, never below the current folder.
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  const std::string systemHome = std::string(user->pw_dir) + "/.config/autostart/quillday.desktop";
  ScopedEnv noConfig("XDG_CONFIG_HOME", nullptr);
  ScopedEnv relativeHome("HOME", "relative-home");
  EXPECT_EQ(AutostartEntryPath(), systemHome);
  ScopedEnv noHome("HOME", nullptr);
  EXPECT_EQ(AutostartEntryPath(), systemHome);
}

// Runs desktop-file-validate on the file: its exit status, and what it
// said in `verdict`.
int Validate(const std::string& path, std::string& verdict) {
  FILE* run = popen(("desktop-file-validate '" + path + "' 2>&1").c_str(), "r");
  if (run == nullptr) return -1;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, run)) > 0) verdict.append(buffer, got);
  return pclose(run);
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
  EXPECT_EQ(KeyValue(EntryText(), "TryExec"), expected[0]);
  std::string verdict;
  EXPECT_EQ(Validate(EntryPath(), verdict), 0) << verdict;
  EXPECT_EQ(verdict, "");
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

// A fifo in place of the entry is no entry of ours, and checking it must not
// wait for a writer: the Options menu would never open. Should the check
// wait, the test gives it a writer after a few seconds and fails.
TEST_F(StartAtLoginTest, AFifoInPlaceOfTheEntryIsOffWithoutWaiting) {
  WriteDayPackage("A.QDP", "Alpha", '~');
  StartProgram();
  fs::create_directories(dir_.path() + "/config/autostart");
  ASSERT_EQ(mkfifo(EntryPath().c_str(), 0600), 0);
  std::atomic<bool> done = false;
  std::thread watchdog([&] {
    for (int tenths = 0; tenths < 50 && !done; ++tenths) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (done) return;
    ADD_FAILURE() << "the check of the entry waits on a fifo";
    close(open(EntryPath().c_str(), O_WRONLY));
  });
  InitMenu(MenuOptions);
  done = true;
  watchdog.join();
  EXPECT_EQ(ItemAttributes(CmdStartAtLogin) & MIA_CHECKED, 0);
  EXPECT_TRUE(boxes_.calls().empty());
}

}  // namespace

// SPDX-License-Identifier: GPL-2.0-or-later
// Child processes: finding programs, reading a child's output without
// blocking, its exit code, stopping it, and starting a program detached.
#include "pm/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/files.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

// Reads the child until it ends; its exit code.
int RunToEnd(PmChildProcess& child, std::string& output, std::string& errors) {
  // Stays -1 if the child has not ended after 1000 rounds of 5 ms, about five seconds, so the
  // caller's comparison of the code fails.
  int code = -1;
  for (int tries = 0; tries < 1000; ++tries) {
    // Reading comes before the check for the end in each round: a child that fills a pipe blocks
    // until somebody empties it and would never exit.
    PmReadProcessOutput(child, output, errors);
    if (PmProcessEnded(child, &code)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  while (PmReadProcessOutput(child, output, errors)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Bytes can still sit in the pipes after the exit, so the loop above reads on until both streams
  // have ended; only then are the texts complete.
  return code;
}

void WriteScript(const std::string& path, const std::string& body) {
  WriteFileBytes(path, "#!/bin/sh\n" + body);
  chmod(path.c_str(), 0755);
}

TEST_F(TempDirTest, ProgramsAreFoundOnThePathOrByTheirPath) {
  WriteScript(dir() + "/here", "true\n");
  WriteFileBytes(dir() + "/not-executable", "x");
  const std::string path = "/nonexistent:" + dir();
  // The first folder on this path does not exist, so the search has to go on to the second.
  ScopedEnv onPath("PATH", path.c_str());
  EXPECT_EQ(PmFindProgram("here"), dir() + "/here");
  EXPECT_EQ(PmFindProgram(dir() + "/here"), dir() + "/here");
  EXPECT_EQ(PmFindProgram("not-executable"), "");
  EXPECT_EQ(PmFindProgram("no-such-program"), "");
  EXPECT_EQ(PmFindProgram(""), "");
}

// The name comes back without a folder, which leaves a later start free to search the path for it.
TEST(ProgramBeside, AProgramNotBesideThisOneIsLeftToThePath) {
  EXPECT_EQ(PmProgramBeside("no-such-program-beside"), "no-such-program-beside");
}

TEST_F(TempDirTest, OutputErrorsAndExitCodeOfAChild) {
  // The brackets make an empty read visible as "[]", and 3 is a code that neither success nor a
  // plain failure would give.
  WriteScript(dir() + "/talk", "echo out; echo err >&2; read line; echo \"[$line]\"; exit 3\n");
  PmChildProcess child;
  ASSERT_TRUE(PmStartProcess(child, {dir() + "/talk", "unused"}));
  std::string output, errors;
  EXPECT_EQ(RunToEnd(child, output, errors), 3);
  // Standard input is /dev/null: the read finds its end at once.
  EXPECT_EQ(output, "out\n[]\n");
  EXPECT_EQ(errors, "err\n");
  // Both descriptors are back at -1 once their streams have ended.
  EXPECT_EQ(child.output, -1);
  EXPECT_EQ(child.errors, -1);
}

// A child that dies of a signal is told from one that exits with 128 and
// the signal's number.
TEST_F(TempDirTest, TheSignalThatEndedAChild) {
  // Rows one and three give the same code, 128 + 11 = 139, on Linux; only the signal field tells
  // them apart. The shell sends the signal to itself through $$, and "ulimit -c 0" keeps it from
  // dumping core.
  struct Row {
    const char* body;
    int code;
    int signal;
  };
  for (const Row& row :
       {Row{"ulimit -c 0; kill -s SEGV $$\n", 128 + SIGSEGV, SIGSEGV}, Row{"kill -s TERM $$\n", 128 + SIGTERM, SIGTERM},
        Row{"exit 139\n", 139, 0}, Row{"exit 0\n", 0, 0}}) {
    WriteScript(dir() + "/end", row.body);
    PmChildProcess child;
    ASSERT_TRUE(PmStartProcess(child, {dir() + "/end"}));
    std::string output, errors;
    EXPECT_EQ(RunToEnd(child, output, errors), row.code) << row.body;
    EXPECT_EQ(child.signal, row.signal) << row.body;
  }
}

TEST_F(TempDirTest, ArgumentsReachTheChildUnchangedByAnyShell) {
  WriteScript(dir() + "/args", "for a in \"$@\"; do echo \"<$a>\"; done\n");
  PmChildProcess child;
  // A shell would split the first argument, expand the second and run the third as a command.
  ASSERT_TRUE(PmStartProcess(child, {dir() + "/args", "a b", "$HOME", "; rm x"}));
  std::string output, errors;
  EXPECT_EQ(RunToEnd(child, output, errors), 0);
  EXPECT_EQ(output, "<a b>\n<$HOME>\n<; rm x>\n");
}

TEST_F(TempDirTest, ReadingNeverWaitsForAChildThatIsSilent) {
  PmChildProcess child;
  ASSERT_TRUE(PmStartProcess(child, {"sleep", "30"}));
  std::string output, errors;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(PmReadProcessOutput(child, output, errors));
  EXPECT_FALSE(PmProcessEnded(child, nullptr));
  // Five seconds is generous for a slow machine yet far below the child's 30, so a call that
  // waited for the child would fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  PmStopProcess(child);
  EXPECT_EQ(child.pid, -1);
  EXPECT_EQ(child.output, -1);
}

// Failure shows in the result of the start itself, not later as a child's exit code; an empty
// argument list is refused the same way.
TEST_F(TempDirTest, AMissingProgramStartsNothing) {
  PmChildProcess child;
  EXPECT_FALSE(PmStartProcess(child, {dir() + "/missing"}));
  EXPECT_FALSE(PmStartProcess(child, {}));
  EXPECT_EQ(child.pid, -1);
  EXPECT_FALSE(PmStartDetached({dir() + "/missing"}));
}

TEST_F(TempDirTest, ADetachedProgramRunsOnItsOwn) {
  WriteScript(dir() + "/mark", "sleep 0.2; echo done > \"$1\"\n");
  ASSERT_TRUE(PmStartDetached({dir() + "/mark", dir() + "/marked"}));
  // Waits up to 500 times 10 ms. The content is checked as well as the name, because the shell
  // creates the file empty before echo writes to it.
  for (int tries = 0; tries < 500 && !(FileExists(dir() + "/marked") && ReadFileBytes(dir() + "/marked") == "done\n");
       ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ReadFileBytes(dir() + "/marked"), "done\n");
}

}  // namespace

// SPDX-License-Identifier: GPL-2.0-or-later
// Starting other programs: with pipes read without blocking, or detached.
// Everything the child needs is prepared before fork, so that between fork
// and exec the child calls only functions that are safe in a child of a
// program with threads.
#include "pm/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// argv as the exec call wants it: pointers into the strings, then null.
std::vector<char*> ArgumentPointers(const std::vector<std::string>& argv) {
  std::vector<char*> pointers;
  for (const std::string& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Reads what fd has now into text; closes it at its end or on an error.
void DrainPipe(int& fd, std::string& text) {
  char buffer[4096];
  while (fd >= 0) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      if (got == 0 || errno != EAGAIN) CloseFd(fd);
      return;
    }
  }
}

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

// In the child after fork: stdin from /dev/null, then exec; 127 when it
// cannot. Only async-signal-safe calls.
[[noreturn]] void ExecChild(const char* path, char* const* argv, int out, int err) {
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);  // dup2 gives the child a copy without the flag
  if (null >= 0) dup2(null, STDIN_FILENO);
  if (out >= 0) dup2(out, STDOUT_FILENO);
  if (err >= 0) dup2(err, STDERR_FILENO);
  execv(path, argv);
  _exit(127);
}

}  // namespace

void PmOpenStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free descriptor is taken, and every lower one is open by now.
    const int opened = open("/dev/null", O_RDWR);
    if (opened != fd) _exit(127);
  }
}

std::string PmFindProgram(const std::string& name) {
  if (name.empty()) return std::string();
  if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : std::string();
  const char* path = std::getenv("PATH");
  std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= folders.size()) {
    const size_t end = std::min(folders.find(':', start), folders.size());
    const std::string folder = end > start ? folders.substr(start, end - start) : ".";
    std::string candidate = folder + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return std::string();
}

std::string PmProgramBeside(const std::string& name) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    std::string beside = (self.parent_path() / name).string();
    if (IsExecutableFile(beside)) return beside;
  }
  return name;
}

bool PmStartProcess(PmChildProcess& child, const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  const std::string path = PmFindProgram(argv[0]);
  if (path.empty()) return false;
  std::vector<char*> pointers = ArgumentPointers(argv);
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0) return false;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]), close(out[1]);
    return false;
  }
  const pid_t pid = fork();
  if (pid == 0) ExecChild(path.c_str(), pointers.data(), out[1], err[1]);
  close(out[1]), close(err[1]);
  if (pid < 0) {
    close(out[0]), close(err[0]);
    return false;
  }
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  fcntl(err[0], F_SETFL, O_NONBLOCK);
  child.pid = pid;
  child.signal = 0;
  child.output = out[0];
  child.errors = err[0];
  return true;
}

bool PmReadProcessOutput(PmChildProcess& child, std::string& output, std::string& errors) {
  DrainPipe(child.output, output);
  DrainPipe(child.errors, errors);
  return child.output >= 0 || child.errors >= 0;
}

bool PmProcessEnded(PmChildProcess& child, int* exitCode) {
  if (child.pid < 0) return true;
  int status = 0;
  pid_t done;
  do done = waitpid(child.pid, &status, WNOHANG);
  while (done < 0 && errno == EINTR);
  if (done == 0) return false;
  if (exitCode) *exitCode = done == child.pid ? ExitCodeOf(status) : 1;
  child.signal = done == child.pid && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  child.pid = -1;
  return true;
}

void PmStopProcess(PmChildProcess& child) {
  if (child.pid >= 0) {
    kill(child.pid, SIGTERM);
    for (int tries = 0; tries < 100 && !PmProcessEnded(child, nullptr); ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (child.pid >= 0) {
      kill(child.pid, SIGKILL);
      while (waitpid(child.pid, nullptr, 0) < 0 && errno == EINTR) {
      }
      child.pid = -1;
    }
  }
  CloseFd(child.output);
  CloseFd(child.errors);
}

bool PmStartDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  const std::string path = PmFindProgram(argv[0]);
  if (path.empty()) return false;
  std::vector<char*> pointers = ArgumentPointers(argv);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  // The middle child starts the program in a new session and ends at once,
  // so the program is adopted by init and never becomes our zombie.
  const pid_t middle = fork();
  if (middle == 0) {
    setsid();
    const pid_t program = fork();
    if (program == 0) ExecChild(path.c_str(), pointers.data(), null, -1);
    _exit(program < 0 ? 1 : 0);
  }
  if (null >= 0) close(null);
  if (middle < 0) return false;
  int status = 0;
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

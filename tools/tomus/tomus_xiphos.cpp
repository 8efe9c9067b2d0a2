// SPDX-License-Identifier: GPL-2.0-or-later
// The reference goes to dbus-send as one argument of its own (no shell),
// so nothing in it can change the command. Finished children are reaped
// on each call; at most a few may run at once.
#include "tools/tomus/tomus_xiphos.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <vector>

extern char** environ;

namespace {

constexpr size_t MaxRunning = 4;

std::vector<pid_t>& Running() {
  static std::vector<pid_t> running;
  return running;
}

void ReapFinished() {
  std::erase_if(Running(), [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

bool ForwardToXiphos(const std::string& reference) {
  ReapFinished();
  if (Running().size() >= MaxRunning) return false;
  std::string argument = "string:sword://" + reference;
  std::vector<char*> argv = {const_cast<char*>("dbus-send"),
                             const_cast<char*>("--session"),
                             const_cast<char*>("--type=method_call"),
                             const_cast<char*>("--dest=org.xiphos.remote"),
                             const_cast<char*>("/org/xiphos/remote/ipc"),
                             const_cast<char*>("org.xiphos.remote.setCurrentReference"),
                             argument.data(),
                             nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "dbus-send", nullptr, nullptr, argv.data(), environ) != 0) return false;
  Running().push_back(pid);
  return true;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// Calls that tests make fail on purpose, by name.
#include <set>
#include <string>

#include "pm/seam.h"

namespace {
std::set<std::string>& FailingCalls() {
  static std::set<std::string> calls;
  return calls;
}
}  // namespace

void PmSeamFailCall(const std::string& callName, bool fail) {
  if (fail) {
    FailingCalls().insert(callName);
  } else {
    FailingCalls().erase(callName);
  }
}

bool PmSeamCallFails(const std::string& callName) {
  return !FailingCalls().empty() && FailingCalls().count(callName) != 0;
}

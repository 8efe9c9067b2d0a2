// SPDX-License-Identifier: GPL-2.0-or-later
// Sets an environment variable for the life of a scope.
#pragma once

#include <optional>
#include <string>

// Sets name to value, or removes it when value is null; on destruction puts
// back what was there before (or removes it again).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

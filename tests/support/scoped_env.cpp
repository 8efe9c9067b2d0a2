// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/scoped_env.h"

#include <cstdlib>

namespace {
// Saves a variable's old value in previous_, then sets or removes it; the destructor uses the same
// helper, and an empty previous_ means removal.
void SetOrUnset(const std::string& name, const char* value) {
  if (value) {
    setenv(name.c_str(), value, 1);
  } else {
    unsetenv(name.c_str());
  }
}
}  // namespace

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  if (const char* old = getenv(name)) previous_ = old;
  SetOrUnset(name_, value);
}

ScopedEnv::~ScopedEnv() { SetOrUnset(name_, previous_ ? previous_->c_str() : nullptr); }

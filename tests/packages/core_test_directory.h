// SPDX-License-Identifier: GPL-2.0-or-later
// A private temporary folder that is the current directory while the test
// runs, with the user and system profiles inside it, so that no test reads
// or writes a real profile.
#pragma once

#include <string>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

class CoreTestDirectory {
 public:
  const std::string& path() const { return folder_.path(); }
  std::string userProfile() const { return folder_.path() + "/OS2.INI"; }
  std::string systemProfile() const { return folder_.path() + "/OS2SYS.INI"; }

 private:
  ScopedTempDir folder_;
  ScopedEnv userIni_{"USER_INI", userProfile().c_str()};
  ScopedEnv systemIni_{"SYSTEM_INI", systemProfile().c_str()};
};

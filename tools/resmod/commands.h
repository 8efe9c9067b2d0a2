// SPDX-License-Identifier: GPL-2.0-or-later
// The commands of resmod. Each takes the arguments after its name and
// returns the exit status (ExitSuccess, ExitFailure or ExitUsage).
#pragma once

#include <string>
#include <vector>

int RunBuildModule(const std::vector<std::string>& args);
int RunModuleInfo(const std::vector<std::string>& args);

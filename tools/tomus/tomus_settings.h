// SPDX-License-Identifier: GPL-2.0-or-later
// What Tomus remembers between runs: the translation last chosen, in
// ${XDG_CONFIG_HOME:-~/.config}/tomus/settings as a line "module=NAME".
#pragma once

#include <string>

// The module chosen last; empty when none was remembered.
std::string RememberedModule();
// Remembers a module's name; false when the file cannot be written.
bool RememberModule(const std::string& name);

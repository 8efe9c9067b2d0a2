// SPDX-License-Identifier: GPL-2.0-or-later
// The installed Bible modules as SWORD finds them now, for the record of
// the installation Tomus keeps in its cache.
#pragma once

#include "tools/tomus/installed_modules.h"

// The modules with their versions and data folders, and the state of every
// place SWORD looked; the states are taken before SWORD is asked, so that a
// change while it reads shows on the next check.
InstalledModules CurrentInstallation();

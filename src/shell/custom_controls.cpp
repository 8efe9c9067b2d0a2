// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/custom_controls.h"

#include "pm/dos.h"

// Reports only success or failure; the module handle and the failing module's name are dropped.
bool LoadCustomControls() {
  char failedModule[100] = "";
  HMODULE module = 0;
  return DosLoadModule(failedModule, sizeof failedModule, CustomControlModule, &module) == NO_ERROR;
}

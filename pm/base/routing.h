// SPDX-License-Identifier: GPL-2.0-or-later
// Hooks by which the window system, once it is up, takes over what the
// Qt-free half of the layer does alone. Internal to the layer.
#pragma once

#include "pm/os2def.h"

// Shows a message box and returns the MBID_* pressed. Without a presenter
// (no window system) WinMessageBox writes to standard error.
using PmMessageBoxPresenter = ULONG (*)(HWND parent, HWND owner, PCSZ text, PCSZ caption, ULONG id, ULONG style);
void PmSetMessageBoxPresenter(PmMessageBoxPresenter presenter);

// A module built into the layer ("BPMCC"): the loader registers its window
// classes and returns false when it cannot (no window system yet).
using PmBuiltinModuleLoader = bool (*)();
void PmSetBuiltinModuleLoader(PCSZ moduleName, PmBuiltinModuleLoader loader);

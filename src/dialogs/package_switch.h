// SPDX-License-Identifier: GPL-2.0-or-later
// Turning a package on or off: the file name it gets ("NAME.QDP" and
// "NAME.OFF" swap) and the rename that carries the switch out without ever
// destroying another package of the same name.
#pragma once

// The file name the package gets when it is switched: everything from its
// last '.' becomes ".OFF" when the letter after that '.' is 'Q' or 'q',
// else ".QDP" (a name without '.' gets the ending added). newName holds
// ItemTextSize + 4 bytes.
void SwitchedPackageName(const char* name, char* newName);

// Renames the package file name to newName. When the other copy (newName)
// exists and holds different bytes, it is another package: it is first
// moved aside (NAME.OFF.bak, else NAME.OFF.1.bak ...), so that switching
// never destroys it, and moved back if the rename then fails. An identical
// copy is simply replaced. When name is gone, or the other copy cannot be
// moved aside, nothing happens: no file is ever removed on the switch's
// behalf.
void RenamePackageFile(const char* name, const char* newName);

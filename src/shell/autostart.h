// SPDX-License-Identifier: GPL-2.0-or-later
// Starting at login: an XDG autostart entry, quillday.desktop in
// ${XDG_CONFIG_HOME:-~/.config}/autostart, that starts this program on the
// folder it runs in (its --dir option). There is one entry for the program,
// not one per folder: a user with one reading folder has one entry, and
// turning the option on in another folder moves the entry there.
#pragma once

#include <string>

#include "pm/os2def.h"

// The entry's file, in the user's configuration folder by the layer's rule
// (an absolute XDG_CONFIG_HOME, else .config in the home folder; a relative
// value counts as unset); empty when there is no home folder.
std::string AutostartEntryPath();

// A string value of an entry: every backslash doubled and a line end, tab
// or carriage return written as \n, \t, \r.
std::string EscapeStringValue(const std::string& value);

// One argument of an entry's Exec key, quoted by the Desktop Entry rules and
// escaped for a string value: the argument in double quotes with '"', '`',
// '$' and '\' behind a backslash and '%' doubled, then every backslash
// doubled and a line end, tab or carriage return written as \n, \t, \r.
std::string QuoteExecArgument(const std::string& argument);

// The whole entry that starts program on folder, skipped by the desktop
// (TryExec) once the program is gone; empty when either is not
// valid UTF-8 or holds another control character, which an entry cannot
// carry.
std::string MakeAutostartEntry(const std::string& program, const std::string& folder);

// Whether the entry is there and starts this program on the current folder.
BOOL StartsAtLogin();

// Writes the entry (replacing one for another folder) or removes it. A
// failure is told in a message box and changes nothing.
void ToggleStartAtLogin();

// SPDX-License-Identifier: GPL-2.0-or-later
// Loading the settings at start-up and saving the window placement at the end.
#pragma once

// Set when the program runs in the user's reading folder (--reading-folder).
// There, a profile that holds no window placement yet (the folder's first
// start) gives a window a reader can use, centred on the screen, instead
// of the small initial one in the corner; elsewhere the initial placement
// stays.
extern bool ReadingFolderStart;

// Fills Settings and DefaultFace from QUILLDAY.INI, replacing a plan offset
// or a window placement that cannot be used.
void LoadSettings();

// Stores the window placement and HideMenu in QUILLDAY.INI; a store that
// fails is told in a message box.
void SaveSettings();

// The system version as major × 0.1 + minor × 0.01, in single precision.
float SystemVersion();

// SPDX-License-Identifier: GPL-2.0-or-later
// Loading the settings at start-up and saving the window placement at the end.
#pragma once

// Fills Settings and DefaultFace from QUILLDAY.INI, replacing a plan offset
// or a window placement that cannot be used.
void LoadSettings();

// Stores the window placement and HideMenu in QUILLDAY.INI; a store that
// fails is told in a message box.
void SaveSettings();

// The system version as major × 0.1 + minor × 0.01, in single precision.
float SystemVersion();

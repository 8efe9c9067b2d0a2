// SPDX-License-Identifier: GPL-2.0-or-later
// Loading the settings at start-up and saving the window placement at the end.
#pragma once

// Fills Settings and DefaultFace from QUILLDAY.INI, sets the Calendar item's
// text, performs the first LoadDay and records FrameControls.
void LoadSettings();

// Stores the window placement and HideMenu, then releases the EntryList.
void SaveSettings();

// The system version as major × 0.1 + minor × 0.01, in single precision.
float SystemVersion();

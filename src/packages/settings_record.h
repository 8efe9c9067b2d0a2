// SPDX-License-Identifier: GPL-2.0-or-later
// The Settings record the readings are chosen and drawn by, the profile it
// is kept in, the DefaultFace and the anchor block the profile calls take.
// The core reads them; the program loads and saves them, and the package
// tool fills them from the same profile.
#pragma once

#include "pm/os2def.h"

// The anchor block of the run, 0 until the program has one (the package
// tool never does; the profile calls accept 0).
extern HAB hab;

// Each field bears the name of its profile key in QUILLDAY.INI.
enum QuoteMethodValue : LONG {
  QuoteMethodUnset = 0,
  QuoteMethodRandom = 1,
  QuoteMethodIncremental = 2,
  QuoteMethodDate = 3,
};

struct SETTINGS {
  LONG QuoteMethod;    // a QuoteMethodValue
  USHORT JustifyText;  // flags: written as 0 or 1, any non-zero counts as on
  USHORT SaveFile;
  USHORT UpdateDaily;
  USHORT Topmost;
  USHORT BlankLines;
  SHORT PlanOffset;  // start day of a reading plan, 0..365
  USHORT HideMenu;
  LONG x;  // window placement in pixels, lower-left corner on the desktop
  LONG y;
  LONG cx;
  LONG cy;
};
extern SETTINGS Settings;
extern const SETTINGS InitialSettings;

// The face of a package without a face of its own; up to 39 characters.
constexpr size_t DefaultFaceSize = 40;
extern char DefaultFace[DefaultFaceSize];

// The program's profile and its application name.
constexpr const char* ProfileFileName = "QUILLDAY.INI";
constexpr const char* ProfileAppName = "Quillday";

// SPDX-License-Identifier: GPL-2.0-or-later
// The program's shared state: the window-system handles, the Settings record
// with DefaultFace, and the flags several parts of the program read.
// State that belongs to one part lives with that part (the EntryList with
// the packages, the day index with the days, ScrollState with the display).
#pragma once

#include "pm/os2def.h"

// ---- Handles, one of each for the whole run, 0 until set ----------------------
extern HAB hab;
extern HMQ hmq;
extern HWND MainFrame;
extern HWND ClientWindow;

struct FRAMECONTROLS {
  HWND TitleBar;
  HWND SysMenu;
  HWND MinMax;
  HWND Menu;
};
extern FRAMECONTROLS FrameControls;

// ---- Settings -------------------------------------------------------------------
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

// ---- Flags, 0 at start ------------------------------------------------------------
extern USHORT ShowAnswers;      // quiz answers shown; toggled by Show answers, cleared by LoadDay
extern USHORT AnswersPresent;   // the shown day has a quiz; set by the package reader
extern USHORT ReloadRequested;  // a dialog changed what the shown day is made of

// SPDX-License-Identifier: GPL-2.0-or-later
// The Program Settings dialog (template 4120): the quote method and five
// on/off options. OK applies them to the running program, Save also stores
// them in QUILLDAY.INI, Cancel leaves them as they were.
#pragma once

#include "pm/os2def.h"

// Controls of dialog 4120.
enum ProgramSettingsItem : USHORT {
  ProgSaveButton = 9,
  ProgDateRadio = 103,
  ProgIncrementalRadio = 104,
  ProgRandomRadio = 105,
  ProgMethodFrame = 101,
  ProgOptionsFrame = 106,
  ProgSaveFileCheck = 121,
  ProgJustifyCheck = 122,
  ProgUpdateDailyCheck = 124,
  ProgTopmostCheck = 125,
  ProgBlankLinesCheck = 126,
  ProgButtonRule = 257,
};

MRESULT ProgramSettingsDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);

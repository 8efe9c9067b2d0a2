// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/globals.h"

HAB hab = 0;
HMQ hmq = 0;
HWND MainFrame = 0;
HWND ClientWindow = 0;
FRAMECONTROLS FrameControls = {0, 0, 0, 0};

const SETTINGS InitialSettings = {
    QuoteMethodUnset,  // QuoteMethod
    0,                 // JustifyText
    0,                 // SaveFile
    1,                 // UpdateDaily
    0,                 // Topmost
    0,                 // BlankLines
    0,                 // PlanOffset
    0,                 // HideMenu
    0,                 // x
    0,                 // y
    400,               // cx
    400,               // cy
};
SETTINGS Settings = InitialSettings;

char DefaultFace[DefaultFaceSize] = "";

USHORT ShowAnswers = 0;
USHORT AnswersPresent = 0;
USHORT ReloadRequested = 0;

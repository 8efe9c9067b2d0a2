// SPDX-License-Identifier: GPL-2.0-or-later
// The accelerator table of the main window, resource 1. Character keys come
// in pairs, the lower-case letter first, so Ctrl works with or without Shift.
#include "pm/resource.h"
#include "resources/ids.h"
#include "resources/resources.h"

namespace {

// Matches by character, which is why each letter needs a row for either case; the AF_VIRTUALKEY
// rows match the key itself and need one.
constexpr USHORT CtrlChar = AF_CHAR | AF_CONTROL;

// Some commands have two keys: CmdNew answers to Ctrl+N and F4, CmdPackages to Ctrl+K and F7. F4
// stands twice, told apart by AF_ALT: alone it is CmdNew, with Alt CmdExit. The menu texts name
// the Ctrl keys as plain text, so a key changed here has to be changed in menu.cpp as well.
const ACCEL MainAccelEntries[] = {
    {CtrlChar, 'a', CmdShowAnswers},
    {CtrlChar, 'A', CmdShowAnswers},
    {CtrlChar, 'c', CmdCopyVerses},
    {CtrlChar, 'C', CmdCopyVerses},
    {CtrlChar, 'd', CmdStartDate},
    {CtrlChar, 'D', CmdStartDate},
    {CtrlChar, 'e', CmdMarkDayRead},
    {CtrlChar, 'E', CmdMarkDayRead},
    {CtrlChar, 'g', CmdProgram},
    {CtrlChar, 'G', CmdProgram},
    {CtrlChar, 'h', CmdHelpIndex},
    {CtrlChar, 'H', CmdHelpIndex},
    {CtrlChar, 'k', CmdPackages},
    {CtrlChar, 'K', CmdPackages},
    {CtrlChar, 'm', CmdHideMenus},
    {CtrlChar, 'M', CmdHideMenus},
    {CtrlChar, 'n', CmdNew},
    {CtrlChar, 'N', CmdNew},
    {CtrlChar, 'r', CmdReferences},
    {CtrlChar, 'R', CmdReferences},
    {AF_VIRTUALKEY, VK_F3, CmdExit},
    {AF_VIRTUALKEY, VK_F4, CmdNew},
    {AF_VIRTUALKEY | AF_ALT, VK_F4, CmdExit},
    {AF_VIRTUALKEY, VK_F7, CmdPackages},
    {AF_VIRTUALKEY, VK_F8, CmdProgram},
    {AF_VIRTUALKEY, VK_F9, CmdReferences},
    {AF_VIRTUALKEY | AF_CONTROL, VK_HOME, CmdDayReset},
    {AF_VIRTUALKEY | AF_CONTROL, VK_LEFT, CmdDayBackward},
    {AF_VIRTUALKEY | AF_CONTROL, VK_RIGHT, CmdDayForward},
    {AF_VIRTUALKEY | AF_CONTROL, VK_DOWN, CmdNextPackage},
    {AF_VIRTUALKEY | AF_CONTROL, VK_UP, CmdPreviousPackage},
};

}  // namespace

// Bears the same id as the menu bar in ProgramMenus. The count is worked out from the array, so a
// new row needs no other change.
const PMACCELTABLE MainAccelTable = {MainWindowResourceId, 850, MainAccelEntries,
                                     sizeof MainAccelEntries / sizeof MainAccelEntries[0]};

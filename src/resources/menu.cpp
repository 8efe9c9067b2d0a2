// SPDX-License-Identifier: GPL-2.0-or-later
// The menu bar of the main window, resource 1, and the pop-up menu of a
// reading on the page.
#include "pm/resource.h"
#include "resources/ids.h"
#include "resources/resources.h"

namespace {

constexpr USHORT Command = MIS_TEXT;
// An item of this style opens the deeper items listed after it, while a Command sends its id.
constexpr USHORT Submenu = MIS_SUBMENU | MIS_TEXT;

// The first number is the depth: 0 on the bar, 1 in a pull-down, 2 in a submenu of one. An item
// belongs to the nearest submenu above it that is one level less deep, so the order of the rows is
// the structure: the four readings at depth 2 fall under Concordance Links, and the separator at
// depth 1 returns to Options. Calendar is a Command at depth 0 and acts straight from the bar. The
// key after "\t" is only shown; the accelerator table makes it work.
const PMMENUITEM MainMenuItems[] = {
    {0, Submenu, 0, MenuFile, "~File"},
    {1, Command, 0, CmdNew, "~New\tCtrl+N"},
    {1, MIS_SEPARATOR, MIA_DISABLED, MenuSeparatorId, nullptr},
    {1, Command, 0, CmdExit, "E~xit"},

    {0, Submenu, 0, MenuSettings, "~Settings"},
    {1, Command, 0, CmdPackages, "Pac~kages...\tCtrl+K"},
    {1, Command, 0, CmdProgram, "Pro~gram...\tCtrl+G"},
    {1, Command, 0, CmdStartDate, "Start ~date...\tCtrl+D"},
    {1, Command, 0, CmdGetPackages, "G~et packages..."},
    {1, MIS_SEPARATOR, MIA_DISABLED, MenuSeparatorId, nullptr},
    {1, Command, 0, CmdDayBackward, "Day ~backward\tCtrl+left"},
    {1, Command, 0, CmdDayForward, "Day ~forward\tCtrl+right"},
    {1, Command, 0, CmdDayReset, "Day ~reset\tCtrl+home"},
    {1, Command, 0, CmdPlanProgress, "Plan ~progress..."},

    {0, Submenu, 0, MenuOptions, "~Options"},
    {1, Command, 0, CmdReferences, "~References...\tCtrl+R"},
    {1, Submenu, 0, MenuConcordanceLinks, "Concordance ~Links"},
    {2, Command, 0, CmdMorningReading, "~Morning Bible reading"},
    {2, Command, 0, CmdEveningReading, "~Evening Bible reading"},
    {2, Command, 0, CmdQuizReference, "Bible ~quiz reference"},
    {2, Command, 0, CmdDailyVerse, "~Daily verse"},
    {1, MIS_SEPARATOR, MIA_DISABLED, MenuSeparatorId, nullptr},
    {1, Command, 0, CmdShowAnswers, "~Show answers\tCtrl+A"},
    {1, Command, 0, CmdMarkDayRead, "~Mark day read\tCtrl+E"},
    {1, Command, 0, CmdCopyVerses, "~Copy verses\tCtrl+C"},
    {1, Command, 0, CmdHideMenus, "~Hide menus\tCtrl+M"},
    {1, Command, 0, CmdStartAtLogin, "Start at l~ogin"},
    {1, Command, 0, CmdDailyReminder, "Daily r~eminder"},

    {0, Submenu, 0, MenuHelp, "~Help"},
    {1, Command, 0, CmdHelpIndex, "Help ~index\tCtrl+H"},
    {1, Command, 0, CmdUsingHelp, "~Using help"},
    {1, MIS_SEPARATOR, MIA_DISABLED, MenuSeparatorId, nullptr},
    {1, Command, 0, CmdPackageInfo, "Pac~kage information"},
    {1, Command, 0, CmdProductInfo, "~Product information"},

    {0, Command, 0, CmdCalendar, "~Calendar"},
};

// Go to is filled with the packages of the page each time it opens.
const PMMENUITEM ReadingMenuItems[] = {
    {0, Command, 0, CmdShowReadingInTomus, "Show in ~Tomus"},
    {0, Command, 0, CmdMarkReadingRead, "~Mark this plan's day read"},
    {0, Command, 0, CmdCopyReading, "~Copy this reading"},
    {0, MIS_SEPARATOR, MIA_DISABLED, MenuSeparatorId, nullptr},
    {0, Submenu, 0, MenuGoTo, "~Go to"},
    {0, Command, 0, CmdNextPackage, "~Next package\tCtrl+Down"},
    {0, Command, 0, CmdPreviousPackage, "~Previous package\tCtrl+Up"},
};

}  // namespace

// The reading menu's items start at depth 0, as a pop-up has no bar above them. Menus are told
// apart by id, and the menu bar shares its id with the accelerator table of the main window.
const PMMENU ProgramMenus[] = {
    {MainWindowResourceId, 850, MainMenuItems, sizeof MainMenuItems / sizeof MainMenuItems[0]},
    {ReadingMenuId, 850, ReadingMenuItems, sizeof ReadingMenuItems / sizeof ReadingMenuItems[0]},
};
// Taken from the array, so a menu added above is counted without a change here.
const size_t ProgramMenuCount = sizeof ProgramMenus / sizeof ProgramMenus[0];

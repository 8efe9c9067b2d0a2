// SPDX-License-Identifier: GPL-2.0-or-later
// Numbers of the program's resources, commands and controls.
#pragma once

// ---- Resources of the main window (menu bar, accelerator table, icon) ----------
constexpr unsigned MainWindowResourceId = 1;
// The pop-up menu of a reading on the page; also its id in WM_INITMENU.
constexpr unsigned short ReadingMenuId = 2;

// ---- Menu bar: submenus ------------------------------------------------------------
constexpr unsigned short MenuFile = 1000;
constexpr unsigned short MenuSettings = 5000;
constexpr unsigned short MenuOptions = 3000;
constexpr unsigned short MenuConcordanceLinks = 1;
constexpr unsigned short MenuHelp = 9000;
constexpr unsigned short MenuSeparatorId = 65535;
// The reading menu's list of the packages on the page.
constexpr unsigned short MenuGoTo = 5600;

// ---- Commands ----------------------------------------------------------------------
constexpr unsigned short CmdNew = 1100;
constexpr unsigned short CmdExit = 1900;
constexpr unsigned short CmdPackages = 5001;
constexpr unsigned short CmdProgram = 5002;
constexpr unsigned short CmdStartDate = 5003;
constexpr unsigned short CmdDayBackward = 5004;
constexpr unsigned short CmdDayForward = 5005;
constexpr unsigned short CmdDayReset = 5006;
constexpr unsigned short CmdGetPackages = 5010;
constexpr unsigned short CmdPlanProgress = 5007;
constexpr unsigned short CmdReferences = 5100;
constexpr unsigned short CmdPackageInfo = 5201;
constexpr unsigned short CmdMorningReading = 5210;
constexpr unsigned short CmdEveningReading = 5220;
constexpr unsigned short CmdQuizReference = 5230;
constexpr unsigned short CmdDailyVerse = 5240;
constexpr unsigned short CmdShowAnswers = 5300;
constexpr unsigned short CmdMarkDayRead = 5310;
constexpr unsigned short CmdCopyVerses = 5400;
constexpr unsigned short CmdUsingHelp = 5401;
constexpr unsigned short CmdHelpIndex = 5404;
constexpr unsigned short CmdHideMenus = 5500;
constexpr unsigned short CmdStartAtLogin = 5510;
constexpr unsigned short CmdDailyReminder = 5520;
// Posted by the daily reminder when the user activates it; no menu item.
constexpr unsigned short CmdShowFromReminder = 5530;
// The reading menu's commands, for the reading it was opened on.
constexpr unsigned short CmdShowReadingInTomus = 5250;
constexpr unsigned short CmdMarkReadingRead = 5311;
constexpr unsigned short CmdCopyReading = 5410;
// The keys and items that move through the packages on the page.
constexpr unsigned short CmdNextPackage = 5610;
constexpr unsigned short CmdPreviousPackage = 5611;
// Go to's items: the first package on the page, then one id for each
// package after it, up to the last id.
constexpr unsigned short CmdGoToFirst = 5620;
constexpr unsigned short CmdGoToLast = 5719;
constexpr unsigned short CmdCalendar = 5800;
constexpr unsigned short CmdProductInfo = 9600;

// ---- Dialog templates ----------------------------------------------------------------
constexpr unsigned DlgPackageSettings = 4098;
constexpr unsigned DlgReferences = 4099;
constexpr unsigned DlgCalendar = 4103;
constexpr unsigned DlgProductInfo = 4104;
constexpr unsigned DlgPackageInfo = 4107;
constexpr unsigned DlgProgramSettings = 4120;
constexpr unsigned DlgStartDate = 4121;
constexpr unsigned DlgGetPackages = 4130;
constexpr unsigned DlgPlanProgress = 4131;

// ---- Strings ---------------------------------------------------------------------------
constexpr unsigned StrHelpTitle = 130;
constexpr unsigned StrHelpLibrary = 140;

// ---- Help panels ----------------------------------------------------------------------
constexpr unsigned short HelpPanelPackageSettings = 2420;
constexpr unsigned short HelpPanelProgramSettings = 2430;
constexpr unsigned short HelpPanelGetPackages = 2440;
constexpr unsigned HelpTableId = 1000;

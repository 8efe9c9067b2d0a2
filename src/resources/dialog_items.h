// SPDX-License-Identifier: GPL-2.0-or-later
// The items of the program's dialog templates: the control ids each
// dialog's procedure and its template share, and the fixed texts and class
// names the templates name. Data only: the procedures live in dialogs/.
#pragma once

#include "pm/os2def.h"

// The Help button of the settings dialogs.
constexpr USHORT HelpButtonId = 998;

// Controls of dialog 4103. The day cells are 201 to 242, six rows of seven,
// Sunday first: row r (0 at the top), column c is 201 + 7r + c.
enum CalendarItem : USHORT {
  CalFirstCell = 201,
  CalLastCell = 242,
  CalGridFrame = 243,
  CalSundayHeading = 144,
  CalSaturdayHeading = 145,
  CalMondayHeading = 146,
  CalTuesdayHeading = 147,
  CalWednesdayHeading = 148,
  CalThursdayHeading = 149,
  CalFridayHeading = 150,
  CalHeadingFrame = 151,
  CalPreviousMonth = 37,
  CalTitle = 250,
  CalNextMonth = 38,
};

// Controls of dialog 4130.
enum GetPackagesItem : USHORT {
  GetPlanLabel = 101,
  GetPlanList = 102,
  GetModuleLabel = 103,
  GetModuleList = 104,
  GetTextCheck = 105,
  GetDescriptionLabel = 106,
  GetDescription = 107,
  GetProgress = 108,
  GetAddButton = 109,
};

// Controls of dialog 4107.
enum PackageInfoItem : USHORT {
  InfoList = 109,
  InfoRule = 101,
  InfoDescription = 102,
};

// Controls of dialog 4098.
enum PackageSettingsItem : USHORT {
  PkgEnabledList = 109,
  PkgDisabledList = 110,
  PkgFontList = 111,
  PkgSizeList = 112,
  PkgOnOffButton = 11,
  PkgAssignButton = 159,
  PkgEnabledLabel = 257,
  PkgDisabledLabel = 258,
  PkgListFrame = 101,
  PkgSizeLabel = 102,
  PkgFontLabel = 103,
  PkgButtonRule = 104,
  PkgNameLine = 105,  // the chosen package's title, above the lists
};

// Controls of dialog 4131.
enum PlanProgressItem : USHORT {
  PlanListLabel = 101,
  PlanList = 102,
  PlanDaysReadLine = 103,
  PlanRunLine = 104,
  PlanUnreadLine = 105,
  PlanGrid = 106,
  PlanReadDaysLabel = 107,
  PlanReadDaysText = 108,
  PlanFirstUnreadButton = 109,
};

// The window class of the grid of days.
constexpr const char* PlanGridClass = "QuilldayPlanGrid";

// Controls of dialog 4104 and the texts they show.
enum ProductInfoItem : USHORT {
  AboutNameLine = 101,
  AboutVersionLine = 102,
  AboutLeftPicture = 4,
  AboutRightPicture = 2,
  AboutAuthorLine = 257,
  AboutRightsLine = 256,
  AboutAddressLine = 258,
  AboutAvailability = 7,
  AboutFrame = 103,
};

constexpr const char* ProductNameText = "Quillday - a Bible reading for every day";
constexpr const char* ProductAuthorText = "by the Quillday authors";
constexpr const char* ProductRightsText = "Free software: share it, change it, pass it on.";
constexpr const char* ProductAddressText = "Write to us through the project's issue tracker.";
constexpr const char* ProductAvailabilityText =
    "Made for Linux desktops on X11 and Wayland, at no charge, with its source code.";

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

// Controls of dialog 4099.
enum ReferencesItem : USHORT {
  RefList = 109,
  RefViewButton = 13,
  RefPicture = 102,
  RefPictureFrame = 101,
};

// Controls of dialog 4121.
enum StartDateItem : USHORT {
  StartMonthField = 101,
  StartMonthBack = 102,
  StartMonthForward = 103,
  StartDayField = 104,
  StartDayBack = 105,
  StartDayForward = 106,
  StartMonthFrame = 107,
  StartDayFrame = 108,
  StartButtonRule = 109,
};

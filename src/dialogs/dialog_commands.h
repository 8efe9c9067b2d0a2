// SPDX-License-Identifier: GPL-2.0-or-later
// The commands that open the dialogs, each followed by the main window's
// reaction to what the dialog changed. Every dialog is modal, owned by
// ClientWindow, from the program's own templates; its result is not used.
#pragma once

// Package Settings; then, when it asked for a reload, New under the Date
// method and a relayout without reload otherwise.
void OpenPackageSettings();
// Get Packages; then New when a package was added, whatever the method, so
// that the new package shows at once.
void OpenGetPackages();
// Program Settings; then New when the quote method changed, else a relayout
// when BlankLines changed, else a repaint when JustifyText changed.
void OpenProgramSettings();
// Start Date; then New when the start day changed.
void OpenStartDate();
// Plan Progress; then, when a day was chosen there, that day is loaded.
void OpenPlanProgress();
void OpenReferences();
void OpenPackageInfo();
void OpenCalendar();
void OpenProductInfo();

// SPDX-License-Identifier: GPL-2.0-or-later
// The settings profile: loading Settings at start-up, saving the placement
// at the end of the run, and the choice of DefaultFace.
#include "shell/settings.h"

#include <algorithm>
#include <cstdio>

#include "packages/profile_store.h"
#include "pm/dos.h"
#include "pm/prf.h"
#include "pm/win.h"
#include "shell/globals.h"
#include "shell/reminder.h"

bool ReadingFolderStart = false;

namespace {

// The keys of the window placement, x, y, cx and cy.
constexpr const char* PlacementKeys[] = {"x", "y", "cx", "cy"};

// Reads one key into its field; an absent key leaves the field as it was.
void QuerySetting(HINI ini, const char* key, void* field, ULONG width) {
  ULONG length = width;
  PrfQueryProfileData(ini, ProfileAppName, key, field, &length);
}

void ReadSettingKeys(HINI ini) {
  QuerySetting(ini, "QuoteMethod", &Settings.QuoteMethod, 4);
  QuerySetting(ini, "JustifyText", &Settings.JustifyText, 2);
  QuerySetting(ini, "SaveFile", &Settings.SaveFile, 2);
  QuerySetting(ini, "UpdateDaily", &Settings.UpdateDaily, 2);
  QuerySetting(ini, "Topmost", &Settings.Topmost, 2);
  QuerySetting(ini, "BlankLines", &Settings.BlankLines, 2);
  QuerySetting(ini, "PlanOffset", &Settings.PlanOffset, 2);
  QuerySetting(ini, "HideMenu", &Settings.HideMenu, 2);
  QuerySetting(ini, "x", &Settings.x, 4);
  QuerySetting(ini, "y", &Settings.y, 4);
  QuerySetting(ini, "cx", &Settings.cx, 4);
  QuerySetting(ini, "cy", &Settings.cy, 4);
  LoadDailyReminder(ini);
}

void CheckPlanOffset() {
  if (Settings.PlanOffset < 0 || Settings.PlanOffset > 365) Settings.PlanOffset = 0;
}

// A placement that would put the window off the screen, or make it too
// small or far too large, gives the whole screen instead.
void CheckWindowPlacement(SHORT screenWidth, SHORT screenHeight) {
  const LONG W = screenWidth;
  const LONG H = screenHeight;
  const bool offScreen = Settings.x < -20 || Settings.y < -20 || Settings.x >= W;
  const bool tooLarge = Settings.cx > W + 40 || Settings.cy > H + 40;
  const bool tooSmall = Settings.cx < 40 || Settings.cy < 40;
  if (offScreen || tooLarge || tooSmall) {
    Settings.x = 0;
    Settings.y = 0;
    Settings.cx = W;
    Settings.cy = H;
  }
}

bool HasStoredPlacement(HINI ini) {
  for (const char* key : PlacementKeys) {
    ULONG size = 0;
    if (PrfQueryProfileSize(ini, ProfileAppName, key, &size)) return true;
  }
  return false;
}

// A window a reader can use, in the middle of the screen: two thirds of
// the screen's height, and a width of four fifths of that (a page), at
// least the width of the initial placement, within the screen.
void PlaceForReading(LONG screenWidth, LONG screenHeight) {
  Settings.cy = screenHeight * 2 / 3;
  Settings.cx = std::min(screenWidth, std::max(Settings.cy * 4 / 5, InitialSettings.cx));
  Settings.x = (screenWidth - Settings.cx) / 2;
  Settings.y = (screenHeight - Settings.cy) / 2;
}

}  // namespace

float SystemVersion() {
  ULONG version[2] = {0, 0};
  DosQuerySysInfo(QSV_VERSION_MAJOR, QSV_VERSION_MINOR, version, sizeof version);
  return static_cast<float>(version[0] * 0.1 + version[1] * 0.01);
}

void LoadSettings() {
  std::snprintf(DefaultFace, sizeof DefaultFace, "%s", SystemVersion() >= 4.0f ? "WarpSans" : "Times New Roman");
  const SHORT screenWidth = static_cast<SHORT>(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
  const SHORT screenHeight = static_cast<SHORT>(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));

  HINI ini = PrfOpenProfile(hab, ProfileFileName);
  ReadSettingKeys(ini);
  if (ReadingFolderStart && !HasStoredPlacement(ini)) PlaceForReading(screenWidth, screenHeight);
  CheckPlanOffset();
  CheckWindowPlacement(screenWidth, screenHeight);
  PrfCloseProfile(ini);
}

void SaveSettings() {
  RECTL frame;
  WinQueryWindowRect(MainFrame, &frame);
  WinMapWindowPoints(HWND_DESKTOP, MainFrame, reinterpret_cast<POINTL*>(&frame), 2);
  Settings.x = -frame.xLeft;
  Settings.y = -frame.yBottom;
  Settings.cx = frame.xRight - frame.xLeft;
  Settings.cy = frame.yTop - frame.yBottom;

  PROFILESTORE store = OpenProfileStore();
  StoreProfileData(&store, "x", &Settings.x, 4);
  StoreProfileData(&store, "y", &Settings.y, 4);
  StoreProfileData(&store, "cx", &Settings.cx, 4);
  StoreProfileData(&store, "cy", &Settings.cy, 4);
  StoreProfileData(&store, "HideMenu", &Settings.HideMenu, 2);
  if (const int error = CloseProfileStore(&store)) TellStoreFailure(ClientWindow, error);
}

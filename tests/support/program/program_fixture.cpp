// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/program/program_fixture.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "days/date_label.h"
#include "days/day_index.h"
#include "dialogs/dialog_common.h"
#include "display/reading_places.h"
#include "display/scroll.h"
#include "packages/entry_list.h"
#include "pm/dos.h"
#include "pm/prf.h"
#include "seams/seam.h"
#include "shell/custom_controls.h"
#include "shell/globals.h"
#include "shell/reminder.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "support/files.h"
#include "support/package_writer.h"
#include "support/win/recorder.h"

// Brings the program up and down around a test in separate steps instead of through its main
// function. SetUp opens the window system and creates the window; the test then writes its profile
// and packages, and StartProgram loads the settings and the first day and shows the window. After
// that, tests act by sending messages and pumping the queue until it is idle. The program keeps
// its state in globals, so they are reset both before and after each test.
void ResetProgramState() {
  FreeEntryList();
  hab = hmq = MainFrame = ClientWindow = 0;
  FrameControls = {0, 0, 0, 0};
  Settings = InitialSettings;
  DefaultFace[0] = '\0';
  ShowAnswers = AnswersPresent = ReloadRequested = 0;
  DayIndex = DayOffset = IncrementIndex = RandomSeed = 0;
  DayOffsetActive = 0;
  std::memset(&CurrentDate, 0, sizeof CurrentDate);
  DateLabel[0] = '\0';
  ScrollState = SCROLLSTATE{};
  ReadingPlaces.clear();
  AttentionReading = -1;
  DailyReminder = 0;
}

namespace {

// Start-up keeps "BPMCC" loaded to the end of the run. Each test starts a new
// window system, in which the library has to register its classes again, so
// the test lets it go completely.
void ReleaseCustomControls() {
  HMODULE bpmcc = 0;
  if (DosLoadModule(nullptr, 0, CustomControlModule, &bpmcc) != NO_ERROR) return;
  // The load above only fetches the handle and adds a reference; freeing until the call fails
  // drops that one together with those start-up holds.
  while (DosFreeModule(bpmcc) == NO_ERROR) {
  }
}

}  // namespace

// Gives the low byte first, as a profile stores it; going through USHORT keeps negative values
// exact: -2 is 0xFFFE and becomes FE FF.
std::string ShortValue(SHORT value) {
  const auto bits = static_cast<USHORT>(value);
  return std::string{static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
}

std::string LongValue(LONG value) {
  const auto bits = static_cast<ULONG>(value);
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
  return bytes;
}

void ProgramTest::SetUp() {
  ResetProgramState();
  const std::string userIni = dir_.path() + "/OS2.INI";
  setenv("USER_INI", userIni.c_str(), 1);
  setenv("SYSTEM_INI", (dir_.path() + "/OS2SYS.INI").c_str(), 1);
  SetClock(UtcTime(2026, 3, 1));

  // A failed ASSERT here skips the test body but TearDown still runs, which is why it checks
  // MainFrame before destroying it.
  ASSERT_TRUE(OpenWindowSystem());
  ASSERT_EQ(CreateProgramWindow(), StartupContinues);
}

void ProgramTest::TearDown() {
  if (MainFrame) WinDestroyWindow(MainFrame);
  PumpUntilIdle();
  // Copied first because ResetProgramState sets hmq and hab to 0, while the queue and the anchor
  // are still needed below.
  const HMQ queue = hmq;
  const HAB anchor = hab;
  ResetProgramState();
  WinDestroyMsgQueue(queue);
  ReleaseCustomControls();
  WinTerminate(anchor);
  // The clock callback captures this fixture, so it must be removed before the fixture is
  // destroyed.
  PmSeamSetClock(nullptr);
  PmSeamFailCall(PmSeamCall::FileWrite, false);
}

void PrintTo(StoreFailure how, std::ostream* out) {
  *out << (how == StoreFailure::FullDisk ? "FullDisk" : "ReadOnlyProfile");
}

std::string MakeStoresFail(StoreFailure how) {
  const std::string path = std::filesystem::current_path().string() + "/QUILLDAY.INI";
  if (how == StoreFailure::FullDisk) {
    PmSeamFailCall(PmSeamCall::FileWrite, true);
    return "The settings could not be saved in " + path + ": No space left on device.";
  }
  // The profile must exist before chmod can make it read-only, hence this first write.
  const HINI ini = PrfOpenProfile(NULLHANDLE, "QUILLDAY.INI");
  PrfWriteProfileString(ini, "Test", "made", "so that the file exists");
  PrfCloseProfile(ini);
  EXPECT_EQ(chmod(path.c_str(), 0444), 0);
  return "The settings could not be saved in " + path + ": Permission denied.";
}

void ProgramTest::WriteProgramProfile(const std::vector<std::pair<std::string, std::string>>& keys) {
  HINI ini = PrfOpenProfile(hab, "QUILLDAY.INI");
  for (const auto& [key, value] : keys) {
    // The size is passed explicitly because values may contain zero bytes: LongValue(1) is 01 00
    // 00 00.
    PrfWriteProfileData(ini, "Quillday", key.c_str(), value.data(), static_cast<ULONG>(value.size()));
  }
  PrfCloseProfile(ini);
}

void ProgramTest::WriteDayPackage(const std::string& fileName, const std::string& title, char marker) {
  package_writer::Package package;
  package.Titles = {{title}};
  package.Marker = marker;
  for (int slot = 0; slot < package_writer::SlotCount; ++slot) {
    std::string text = title + " day " + std::to_string(slot);
    // With title "Daily Verse" and marker '-', slot 20 holds "Daily Verse day 20 -Ref 20"; a
    // marker of 0 leaves the reference out.
    if (marker != 0) text += std::string(" ") + marker + "Ref " + std::to_string(slot);
    package.Slots[slot] = {text};
  }
  package_writer::WriteFile(fileName, package_writer::Build(package));
}

void ProgramTest::SetClock(time_t now) {
  now_ = now;
  PmSeamSetClock([this] { return now_; });
}

void ProgramTest::StartProgram() {
  LoadSettings();
  LoadFirstDay();
  ShowMainWindow();
  PumpUntilIdle();
}

std::string ProgramTest::DayText() { return FileExists("QUILLDAY.TXT") ? ReadFileBytes("QUILLDAY.TXT") : ""; }

USHORT ProgramTest::ItemAttributes(USHORT itemId) {
  // TRUE extends the search to submenus, and the mask limits the answer to the checked and
  // disabled bits.
  return SHORT1FROMMR(WinSendMsg(FrameControls.Menu, MM_QUERYITEMATTR, MPFROM2SHORT(itemId, TRUE),
                                 MPFROMSHORT(MIA_CHECKED | MIA_DISABLED)));
}

std::string ProgramTest::ItemText(USHORT itemId) {
  char text[64] = "";
  WinSendMsg(FrameControls.Menu, MM_QUERYITEMTEXT, MPFROM2SHORT(itemId, sizeof text), MPFROMP(text));
  return text;
}

void ProgramTest::Command(USHORT id) {
  WinSendMsg(ClientWindow, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  // The send returns once the command is handled; pumping then lets messages it posted take effect
  // before the test looks at the result.
  PumpUntilIdle();
}

void ProgramTest::InitMenu(USHORT submenuId) {
  WinSendMsg(ClientWindow, WM_INITMENU, MPFROMSHORT(submenuId), MPFROMHWND(FrameControls.Menu));
}

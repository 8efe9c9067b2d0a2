// SPDX-License-Identifier: GPL-2.0-or-later
// The program's main window for tests: the window system, the program's
// resources, the custom controls and the "Quillday" client class, in a
// fresh current directory with its own user profile, as start-up builds
// them but without the message loop. Every test starts from the program's
// initial state and leaves it that way.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "pm/win.h"
#include "support/msgbox_recorder.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/utc_time.h"

// Puts every piece of the program's global state back to its initial value
// and releases the EntryList.
void ResetProgramState();

// A value for a profile key: the little-endian bytes of a 2- or 4-byte field.
std::string ShortValue(SHORT value);
std::string LongValue(LONG value);

// The ways a store in QUILLDAY.INI fails, for the tests of what the program
// then tells and shows: a full disk (every write of file contents fails) and
// a profile that is not the user's to change (read-only for its owner).
enum class StoreFailure { FullDisk, ReadOnlyProfile };
void PrintTo(StoreFailure how, std::ostream* out);
// Makes the stores in the current folder's QUILLDAY.INI fail so until
// ProgramTest::TearDown; returns the message the program should show.
std::string MakeStoresFail(StoreFailure how);

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes QUILLDAY.INI with these keys under "Quillday".
  void WriteProgramProfile(const std::vector<std::pair<std::string, std::string>>& keys);
  // A package whose slot k reads "<name> day k" with the reference "Ref k"
  // behind the marker (none when marker is 0).
  void WriteDayPackage(const std::string& fileName, const std::string& title, char marker);
  // Sets the clock the program reads.
  void SetClock(time_t now);
  // LoadSettings and LoadFirstDay, then the placement, focus, frame
  // controls and layout of start-up; pumps until idle.
  void StartProgram();
  // The text of the day file, "" when it does not exist.
  std::string DayText();
  // The attributes (MIA_*) of a menu item of the menu bar or its submenus.
  USHORT ItemAttributes(USHORT itemId);
  std::string ItemText(USHORT itemId);
  // Sends a command to the client window as the menu would.
  void Command(USHORT id);
  // Opens a submenu as the menu bar does before showing it.
  void InitMenu(USHORT submenuId);

  ScopedTempDir dir_;
  ScopedEnv userProfile_{"USER_INI", nullptr};
  ScopedEnv systemProfile_{"SYSTEM_INI", nullptr};
  MessageBoxRecorder boxes_;
  time_t now_ = 0;
};

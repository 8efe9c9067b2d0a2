// SPDX-License-Identifier: GPL-2.0-or-later
// The main function's failure paths: what the user gets and the exit code.
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "seams/seam.h"
#include "support/msgbox_recorder.h"
#include "support/program/program_fixture.h"
#include "support/temp_dir.h"

namespace {

// Drives QuilldayMain through the start-up steps that can fail and compares the exit code and any
// message box with a table row. Before each run the test arms exactly one seam failure and starts
// recording boxes; afterwards TearDown disarms it and resets the program's globals, so rows do not
// affect each other.
struct FailureRow {
  const char* name;
  std::optional<PmSeamCall> failingCall;  // none: the custom-control module BPMCC fails to load
  int exitCode;
  const char* text;  // "" when no box is shown
  const char* caption;
  ULONG style;
  friend void PrintTo(const FailureRow& row, std::ostream* os) { *os << row.name; }
};

class StartupFailure : public ::testing::TestWithParam<FailureRow> {
 protected:
  // Runs even when an ASSERT ends the test early, so an armed failure cannot carry over into the
  // next row.
  void TearDown() override {
    if (GetParam().failingCall) PmSeamFailCall(*GetParam().failingCall, false);
    PmSeamFailModule("BPMCC", false);
    ResetProgramState();
  }
  ScopedTempDir dir_;
};

TEST_P(StartupFailure, EndsWithItsMessageAndExitCode) {
  const FailureRow& row = GetParam();
  if (row.failingCall) {
    PmSeamFailCall(*row.failingCall, true);
  } else {
    PmSeamFailModule("BPMCC", true);
  }
  // Has to exist before QuilldayMain runs, so that a failure box is captured and answered at once.
  MessageBoxRecorder boxes(MBID_OK);
  EXPECT_EQ(QuilldayMain(), row.exitCode);
  // Empty text stands for a silent failure: NoQueue, for example, expects exit code 1 and no box.
  if (*row.text == '\0') {
    EXPECT_TRUE(boxes.calls().empty());
  } else {
    // Must be an ASSERT: with no box recorded, calls()[0] below would read past the end.
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, row.text);
    EXPECT_EQ(boxes.calls()[0].caption, row.caption);
    EXPECT_EQ(boxes.calls()[0].style, row.style);
    EXPECT_EQ(boxes.calls()[0].parent, HWND_DESKTOP);
    EXPECT_EQ(boxes.calls()[0].owner, HWND_DESKTOP);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, StartupFailure,
                         ::testing::Values(FailureRow{"NoWindowSystem", PmSeamCall::WinInitialize, 1, "", "", 0},
                                           FailureRow{"NoQueue", PmSeamCall::WinCreateMsgQueue, 1, "", "", 0},
                                           FailureRow{"NoCustomControls", std::nullopt, 1,
                                                      "Failed to Load Custom Controls", "Borland BPMCC", 32},
                                           FailureRow{"NoClass", PmSeamCall::WinRegisterClass, 1,
                                                      "Initialization Failed", "Application Error", 64},
                                           FailureRow{"NoWindow", PmSeamCall::WinCreateStdWindow, 1,
                                                      "Window creation failed", "Application Error", 64}),
                         [](const auto& info) { return info.param.name; });

}  // namespace

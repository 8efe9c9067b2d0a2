// SPDX-License-Identifier: GPL-2.0-or-later
// Stepping through the days keeps nothing per step: after the first steps
// have filled the caches of fonts and glyphs, thousands more leave the heap
// where it was. The test runs on the window system the tests are given; the
// end-to-end step_memory test runs it again on an X server, where Qt sets
// the title through Xlib.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>

#include "pm/win.h"
#include "resources/ids.h"
#include "support/program/program_fixture.h"

namespace {

class StepMemoryTest : public ProgramTest {
 protected:
  void Step(int days) {
    for (int i = 0; i < days; ++i) Command(CmdDayForward);
  }
  static size_t HeapInUse() { return mallinfo2().uordblks; }
};

// A day's title and text differ from step to step, so every step loads,
// lays out, draws and titles a new day. A leak of a few bytes a step adds
// up to tens of kilobytes over the long run; caches that settle do not.
TEST_F(StepMemoryTest, ThousandsOfStepsLeaveTheHeapAsItWas) {
  constexpr int WarmUpSteps = 800;
  constexpr int LongRunSteps = 4000;
  constexpr size_t Allowance = 16 * 1024;  // under 4 bytes a step
  WriteDayPackage("VERSE.QDP", "Daily Verse", '-');
  WriteDayPackage("PLAN.QDP", "Reading Plan", '~');
  StartProgram();
  Step(WarmUpSteps);
  const size_t before = HeapInUse();
  Step(LongRunSteps);
  const size_t after = HeapInUse();
  EXPECT_LE(after, before + Allowance) << "the heap grew by " << after - before << " bytes over " << LongRunSteps
                                       << " steps";
}

}  // namespace

// SPDX-License-Identifier: GPL-2.0-or-later
// A key held down: the window gets one WM_CHAR press, then presses with
// KC_PREVDOWN, and one release at the end, whether the display server
// marks the repeats (Qt's auto-repeat flag) or reports them as pairs of a
// release and a press with one timestamp, as an X server does.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <ostream>

#include "pm/win.h"
#include "support/win/recorder.h"
#include "win/internal.h"

namespace {

// One key event as the display server delivers it: press or release, the
// X key code (0: a synthetic event), the server's time and Qt's repeat flag.
struct KeyStep {
  bool press;
  quint32 scanCode;
  ulong time;
  bool autoRepeat = false;
  int key = Qt::Key_Right;
};

// What the window gets: press or release, and whether KC_PREVDOWN is set.
struct Char {
  bool press;
  bool previouslyDown;
  USHORT vk = VK_RIGHT;
};

struct RepeatCase {
  const char* name;
  std::vector<KeyStep> steps;
  std::vector<Char> expected;
};

// Rows print as their names in test output.
void PrintTo(const RepeatCase& row, std::ostream* out) { *out << row.name; }

// Right is X key code 114; Left 113.
const RepeatCase RepeatCases[] = {
    {"XServerPairsOfReleaseAndPress",
     {{true, 114, 1000},
      {false, 114, 1500},
      {true, 114, 1500},
      {false, 114, 1540},
      {true, 114, 1540},
      {false, 114, 1900}},
     {{true, false}, {true, true}, {true, true}, {false, false}}},
    {"RepeatsMarkedByQt",
     {{true, 114, 1000}, {false, 114, 1500, true}, {true, 114, 1500, true}, {false, 114, 1600}},
     {{true, false}, {true, true}, {false, false}}},
    {"TwoPressesOfTheSameKey",
     {{true, 114, 1000}, {false, 114, 1100}, {true, 114, 1400}, {false, 114, 1500}},
     {{true, false}, {false, false}, {true, false}, {false, false}}},
    {"AnotherKeyRightAfterARelease",
     {{true, 114, 1000},
      {false, 114, 1100},
      {true, 113, 1100, false, Qt::Key_Left},
      {false, 113, 1200, false, Qt::Key_Left}},
     {{true, false}, {false, false}, {true, false, VK_LEFT}, {false, false, VK_LEFT}}},
    {"SyntheticEventsWithoutScanCodes",
     {{true, 0, 0}, {false, 0, 0}, {true, 0, 0}, {false, 0, 0}},
     {{true, false}, {false, false}, {true, false}, {false, false}}},
};

class KeyRepeat : public WinTestBase, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(KeyRepeat, HeldKeyIsOnePressThenRepeatsThenOneRelease) {
  const RepeatCase& row = GetParam();
  const HWND hwnd = CreateRecorder(HWND_DESKTOP);
  QWidget* widget = PmWidgetOfWindow(hwnd);
  ASSERT_NE(widget, nullptr);
  ClearRecorded();
  for (const KeyStep& step : row.steps) {
    QKeyEvent event(step.press ? QEvent::KeyPress : QEvent::KeyRelease, step.key, Qt::NoModifier, step.scanCode, 0, 0,
                    QString(), step.autoRepeat);
    event.setTimestamp(step.time);
    QCoreApplication::sendEvent(widget, &event);
  }
  // A release waits a moment for a press that would make it a repeat.
  QTest::qWait(100);
  PumpUntilIdle();
  const std::vector<RecordedMessage> chars = RecordedFor(hwnd, {WM_CHAR});
  ASSERT_EQ(chars.size(), row.expected.size());
  for (size_t i = 0; i < chars.size(); ++i) {
    const USHORT flags = SHORT1FROMMP(MPARAM(chars[i].mp1));
    EXPECT_EQ(!(flags & KC_KEYUP), row.expected[i].press) << "message " << i;
    EXPECT_EQ(bool(flags & KC_PREVDOWN), row.expected[i].previouslyDown) << "message " << i;
    EXPECT_EQ(SHORT2FROMMP(MPARAM(chars[i].mp2)), row.expected[i].vk) << "message " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyRepeat, ::testing::ValuesIn(RepeatCases),
                         [](const ::testing::TestParamInfo<RepeatCase>& info) { return info.param.name; });

}  // namespace

// SPDX-License-Identifier: GPL-2.0-or-later
// The window table: creation and destruction messages, handles, the window
// tree and its queries, texts.
#include <QWidget>
#include <algorithm>
#include <cstring>

#include "pm/win.h"
#include "support/win/recorder.h"
#include "win/internal.h"

namespace {

// Checks the window table through recorder windows, which note the messages they get. Most tests
// build a small tree under HWND_OBJECT, or under HWND_DESKTOP where widgets or sizes matter,
// change it, and then query handles, relations or texts. Some install a handler that answers or
// reacts to a message from inside the call that sent it. Where the messages themselves are
// compared, earlier ones are cleared first or filtered out.
class Window : public WinTestBase {};

TEST_F(Window, CreationSendsCreateThenSizeAndDestructionReachesChildren) {
  HWND parent = CreateRecorder(HWND_DESKTOP, 10, 0, 0, 0, 0, 200, 100);
  HWND child = CreateRecorder(parent, 11, WS_VISIBLE, 0, 5, 5, 30, 20);
  // The parent is made without WS_VISIBLE, so it gets no WM_SHOW, unlike the child below. WM_SIZE
  // packs the width into the low half and the height into the high half.
  EXPECT_TRUE(
      SameMessages(RecordedFor(parent), {{WM_CREATE, Via::Sent, 0, 0}, {WM_SIZE, Via::Sent, 0, Pair(200, 100)}}));
  EXPECT_TRUE(
      SameMessages(RecordedFor(child, {WM_CREATE, WM_SIZE, WM_SHOW}),
                   {{WM_CREATE, Via::Sent}, {WM_SIZE, Via::Sent, 0, Pair(30, 20)}, {WM_SHOW, Via::Sent, TRUE}}));
  ClearRecorded();
  EXPECT_TRUE(WinDestroyWindow(parent));
  // Handle 0 asks for the messages of all windows in one sequence, which makes the order visible:
  // the parent hears of its destruction before its child does.
  EXPECT_TRUE(SameMessages(RecordedFor(0, {WM_DESTROY}), {{WM_DESTROY, Via::Sent}, {WM_DESTROY, Via::Sent}}));
  EXPECT_EQ(RecordedFor(0, {WM_DESTROY})[0].hwnd, parent);
  EXPECT_EQ(RecordedFor(0, {WM_DESTROY})[1].hwnd, child);
  EXPECT_FALSE(WinIsWindow(hab_, parent));
  EXPECT_FALSE(WinIsWindow(hab_, child));
}

TEST_F(Window, AWindowThatAnswersCreateWithTrueIsNotMade) {
  SetRecorderHandler([](HWND, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
    if (msg == WM_CREATE) return MRFROMSHORT(TRUE);
    return std::nullopt;
  });
  EXPECT_EQ(CreateRecorder(HWND_OBJECT), 0u);
  // The refused window still gets WM_DESTROY but no WM_SIZE. Code that handles WM_DESTROY must
  // therefore cope with a window whose creation stopped halfway.
  EXPECT_TRUE(SameMessages(RecordedFor(0), {{WM_CREATE, Via::Sent}, {WM_DESTROY, Via::Sent}}));
}

TEST_F(Window, HandlesAreNeverSpecialAndAStaleHandleIsNotReused) {
  std::vector<HWND> seen;
  for (int i = 0; i < 200; ++i) {
    HWND hwnd = CreateRecorder(HWND_OBJECT, i);
    ASSERT_NE(hwnd, 0u);
    EXPECT_GT(hwnd, HWND_BOTTOM);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), hwnd), 0) << "handle handed out twice";
    seen.push_back(hwnd);
    // Destroying the window before the next one is made frees its place each time, so a table that
    // simply reused places would hand out the same handle again.
    WinDestroyWindow(hwnd);
  }
  // Checked after all 200 creations, so a later window that brought an old handle back to life
  // would be noticed.
  for (HWND stale : seen) EXPECT_FALSE(WinIsWindow(hab_, stale));
  EXPECT_FALSE(WinDestroyWindow(seen.front()));
  EXPECT_FALSE(WinSetWindowText(seen.front(), "x"));
}

TEST_F(Window, SpecialHandlesAreNotWindows) {
  for (HWND special : {HWND(0), HWND_DESKTOP, HWND_OBJECT, HWND_TOP, HWND_BOTTOM}) {
    EXPECT_FALSE(WinIsWindow(hab_, special)) << special;
    EXPECT_EQ(WinQueryWindow(special, QW_PARENT), 0u) << special;
  }
}

TEST_F(Window, TreeQueriesFollowTheZOrder) {
  HWND parent = CreateRecorder(HWND_OBJECT, 1, 0);
  HWND first = CreateRecorder(parent, 11);
  HWND second = CreateRecorder(parent, 12);  // made later: on top
  // Made last but placed at the bottom, so its place follows from HWND_BOTTOM and not from its
  // age. From top to bottom the order is now second, first, third.
  HWND third = WinCreateWindow(parent, RecorderClass, nullptr, 0, 0, 0, 1, 1, 0, HWND_BOTTOM, 13, nullptr, nullptr);
  EXPECT_EQ(WinQueryWindow(parent, QW_TOP), second);
  EXPECT_EQ(WinQueryWindow(parent, QW_BOTTOM), third);
  EXPECT_EQ(WinQueryWindow(second, QW_NEXT), first);
  EXPECT_EQ(WinQueryWindow(first, QW_NEXT), third);
  EXPECT_EQ(WinQueryWindow(third, QW_NEXT), 0u);
  EXPECT_EQ(WinQueryWindow(first, QW_PREV), second);
  EXPECT_EQ(WinQueryWindow(second, QW_PREV), 0u);
  EXPECT_EQ(WinQueryWindow(first, QW_PARENT), parent);
  EXPECT_EQ(WinQueryWindow(parent, QW_PARENT), HWND_OBJECT);
  EXPECT_EQ(WinWindowFromID(parent, 12), second);
  EXPECT_EQ(WinWindowFromID(parent, 99), 0u);
  EXPECT_EQ(WinQueryWindowUShort(third, QWS_ID), 13);
}

TEST_F(Window, OwnerIsKeptAndChanged) {
  HWND owner = CreateRecorder(HWND_OBJECT, 1);
  HWND other = CreateRecorder(HWND_OBJECT, 2);
  // All three windows have the same parent, so the owner is a separate relation that can change
  // without moving the window in the tree.
  HWND owned = CreateRecorder(HWND_OBJECT, 3, 0, owner);
  EXPECT_EQ(WinQueryWindow(owned, QW_OWNER), owner);
  EXPECT_TRUE(WinSetOwner(owned, other));
  EXPECT_EQ(WinQueryWindow(owned, QW_OWNER), other);
}

TEST_F(Window, SetParentMovesBetweenParentsButNeverUnderItself) {
  HWND frame = CreateRecorder(HWND_DESKTOP, 1, 0);
  HWND control = CreateRecorder(frame, 7);
  HWND grandchild = CreateRecorder(control, 8);
  EXPECT_TRUE(WinSetParent(control, HWND_OBJECT, TRUE));
  EXPECT_EQ(WinWindowFromID(frame, 7), 0u);
  EXPECT_EQ(WinWindowFromID(HWND_OBJECT, 7), control);
  // Windows under HWND_OBJECT are not shown, so moving there also takes the control out of sight.
  EXPECT_FALSE(WinIsWindowVisible(control));
  EXPECT_TRUE(WinSetParent(control, frame, TRUE));
  EXPECT_EQ(WinWindowFromID(frame, 7), control);
  // Accepting this would close a loop, with the control below its own child, and walks up or down
  // the tree would not end. The last check shows that a refused move leaves the parent as it was.
  EXPECT_FALSE(WinSetParent(control, grandchild, TRUE));
  EXPECT_FALSE(WinSetParent(control, control, TRUE));
  EXPECT_EQ(WinQueryWindow(control, QW_PARENT), frame);
}

TEST_F(Window, ObjectWindowsHaveNoWidgetAndDesktopChildrenHaveOne) {
  HWND object = CreateRecorder(HWND_OBJECT);
  HWND top = CreateRecorder(HWND_DESKTOP, 1, 0);
  HWND child = CreateRecorder(top);
  EXPECT_EQ(PmWidgetOfWindow(object), nullptr);
  ASSERT_NE(PmWidgetOfWindow(top), nullptr);
  ASSERT_NE(PmWidgetOfWindow(child), nullptr);
  EXPECT_TRUE(PmWidgetOfWindow(top)->isWindow());
  // The widget tree follows the window tree, and the mapping works in both directions.
  EXPECT_EQ(PmWidgetOfWindow(child)->parentWidget(), PmWidgetOfWindow(top));
  EXPECT_EQ(PmWindowOfWidget(PmWidgetOfWindow(child)), child);
}

TEST_F(Window, TextIsKeptAndCutToTheBuffer) {
  HWND window = CreateRecorder(HWND_OBJECT);
  ASSERT_TRUE(WinSetWindowText(window, "Quillday \x82t\x82"));
  // The length counts bytes: nine for the name and the space, then three for \x82, t and \x82. The
  // escape ends before t because t is not a hex digit.
  EXPECT_EQ(WinQueryWindowTextLength(window), 12);
  char buffer[6];
  // Filling the buffer first makes a missing terminator show up in the comparison. Six bytes hold
  // five characters and the closing zero, and the zero is not part of the returned count.
  std::memset(buffer, 'X', sizeof buffer);
  EXPECT_EQ(WinQueryWindowText(window, sizeof buffer, buffer), 5);
  EXPECT_STREQ(buffer, "Quill");
  char whole[32];
  EXPECT_EQ(WinQueryWindowText(window, sizeof whole, whole), 12);
  EXPECT_STREQ(whole, "Quillday \x82t\x82");
}

TEST_F(Window, EnablingSendsWmEnableOnChangeOnly) {
  HWND window = CreateRecorder(HWND_OBJECT);
  ClearRecorded();
  EXPECT_TRUE(WinEnableWindow(window, FALSE));
  // Disabling a disabled window succeeds but sends nothing, so three calls leave two messages.
  EXPECT_TRUE(WinEnableWindow(window, FALSE));
  EXPECT_TRUE(WinEnableWindow(window, TRUE));
  EXPECT_TRUE(SameMessages(RecordedFor(window), {{WM_ENABLE, Via::Sent, FALSE}, {WM_ENABLE, Via::Sent, TRUE}}));
}

TEST_F(Window, DestroyingItselfWhileBeingDestroyedIsRefused) {
  SetRecorderHandler([](HWND hwnd, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
    // The inner call runs while the outer one is still destroying the window. If it were accepted,
    // WM_DESTROY would be sent again from inside its own handler, without end. The refusal does
    // not disturb the outer call, which still succeeds.
    if (msg == WM_DESTROY) EXPECT_FALSE(WinDestroyWindow(hwnd));
    return std::nullopt;
  });
  HWND window = CreateRecorder(HWND_OBJECT);
  EXPECT_TRUE(WinDestroyWindow(window));
  EXPECT_FALSE(WinIsWindow(hab_, window));
}

TEST_F(Window, UnknownClassOrParentCreatesNothing) {
  // Each call has one bad argument: an unregistered class name, a parent that is no window, and no
  // class name at all.
  EXPECT_EQ(WinCreateWindow(HWND_OBJECT, "NoSuchClass", nullptr, 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr), 0u);
  EXPECT_EQ(WinCreateWindow(0x12345678, RecorderClass, nullptr, 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr), 0u);
  EXPECT_EQ(WinCreateWindow(HWND_OBJECT, nullptr, nullptr, 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr), 0u);
}

}  // namespace

// SPDX-License-Identifier: GPL-2.0-or-later
// The rule that picks, from a dialog template, the control whose text names
// a list, an entry field or an MLE for a screen reader: the text static on
// its top edge, else the smallest captioned frame around it.
#include "win/dialog_labels.h"

#include <gtest/gtest.h>

#include <vector>

#include "pm/win.h"
#include "win/dialog.h"

namespace {

constexpr USHORT Named = 1;  // the control to be named
constexpr USHORT NoLabel = 0;
constexpr ULONG Text = SS_TEXT | DT_MNEMONIC | WS_VISIBLE;
constexpr ULONG GroupFrame = 0x0106 | WS_GROUP | WS_VISIBLE;

// The control to be named: a list box from (20, 20) to (80, 50), so its
// top edge is at y = 50 and its width covers x = 20 to 79.
constexpr PMDLGCONTROL NamedList = {WC_LISTBOX, Named, "", 20, 20, 60, 30, WS_TABSTOP | WS_VISIBLE};

PMDLGCONTROL Static(USHORT id, SHORT x, SHORT y, const char* text = "Label", ULONG style = Text) {
  return {WC_STATIC, id, text, x, y, 40, 8, style};
}

PMDLGCONTROL Shade(USHORT id, SHORT x, SHORT y, SHORT cx, SHORT cy, const char* text, ULONG style = GroupFrame) {
  return {PmBpmccShadeClass, id, text, x, y, cx, cy, style};
}

struct LabelRow {
  const char* name;
  PMDLGCONTROL named;
  std::vector<PMDLGCONTROL> others;  // follow the named control in the template
  USHORT label;                      // the id of the control that names it, NoLabel for none
  friend void PrintTo(const LabelRow& row, std::ostream* os) { *os << row.name; }
};

class LabelOfControl : public ::testing::TestWithParam<LabelRow> {};

TEST_P(LabelOfControl, FollowsThePositionRule) {
  const LabelRow& row = GetParam();
  std::vector<PMDLGCONTROL> controls{row.named};
  controls.insert(controls.end(), row.others.begin(), row.others.end());
  const PMDLGTEMPLATE dialogTemplate = {7, "Labels", 0, 0, 200, 120, 0, 0, controls.data(), controls.size()};
  const PMDLGCONTROL* label = PmLabelOfControl(dialogTemplate, controls[0]);
  EXPECT_EQ(label ? label->id : NoLabel, row.label);
}

const PMDLGCONTROL NamedField = {WC_ENTRYFIELD, Named, "", 20, 20, 60, 30, WS_VISIBLE};
const PMDLGCONTROL NamedMle = {WC_MLE, Named, "", 20, 20, 60, 30, WS_VISIBLE};
const PMDLGCONTROL NamedButton = {WC_BUTTON, Named, "Push", 20, 20, 60, 30, WS_VISIBLE};

INSTANTIATE_TEST_SUITE_P(
    Rows, LabelOfControl,
    ::testing::Values(
        // The text static on the top edge, a few units either way.
        LabelRow{"StaticOnTheTopEdge", NamedList, {Static(2, 20, 50)}, 2},
        LabelRow{"StaticFourUnitsAbove", NamedList, {Static(2, 20, 54)}, 2},
        LabelRow{"StaticFiveUnitsAbove", NamedList, {Static(2, 20, 55)}, NoLabel},
        LabelRow{"StaticFourUnitsBelowTheTop", NamedList, {Static(2, 20, 46)}, 2},
        LabelRow{"StaticFiveUnitsBelowTheTop", NamedList, {Static(2, 20, 45)}, NoLabel},
        // Its left edge within the control's width.
        LabelRow{"StaticStartingLeftOfTheControl", NamedList, {Static(2, 19, 50)}, NoLabel},
        LabelRow{"StaticStartingAtTheLastColumn", NamedList, {Static(2, 79, 50)}, 2},
        LabelRow{"StaticStartingRightOfTheControl", NamedList, {Static(2, 80, 50)}, NoLabel},
        // The nearest wins; on a tie the first in the template.
        LabelRow{"NearerOfTwoStatics", NamedList, {Static(2, 20, 53), Static(3, 40, 51)}, 3},
        LabelRow{"FirstOfTwoEquallyNear", NamedList, {Static(2, 20, 52), Static(3, 40, 48)}, 2},
        // Only a text static with a text is a label.
        LabelRow{"EmptyStatic", NamedList, {Static(2, 20, 50, "")}, NoLabel},
        LabelRow{"PictureStatic", NamedList, {Static(2, 20, 50, "#7", SS_BITMAP | WS_VISIBLE)}, NoLabel},
        LabelRow{"ButtonOnTheTopEdge", NamedList, {{WC_BUTTON, 2, "Label", 20, 50, 40, 8, WS_VISIBLE}}, NoLabel},
        // Failing a static, the captioned frame that holds the whole control.
        LabelRow{"FrameCaption", NamedList, {Shade(4, 10, 10, 80, 60, "Month")}, 4},
        LabelRow{"StaticBeforeFrame", NamedList, {Shade(4, 10, 10, 80, 60, "Month"), Static(2, 20, 50)}, 2},
        LabelRow{"SmallestOfNestedFrames",
                 NamedList,
                 {Shade(4, 0, 0, 200, 120, "Outer"), Shade(5, 10, 10, 80, 60, "Inner")},
                 5},
        LabelRow{"FrameFittingExactly", NamedList, {Shade(4, 20, 20, 60, 30, "Exact")}, 4},
        LabelRow{"FrameCuttingTheControl", NamedList, {Shade(4, 21, 10, 80, 60, "Cut")}, NoLabel},
        LabelRow{"FrameWithoutCaption", NamedList, {Shade(4, 10, 10, 80, 60, "")}, NoLabel},
        LabelRow{
            "HorizontalRuleWithText", NamedList, {Shade(4, 10, 10, 80, 60, "Sample", 0x8002 | WS_VISIBLE)}, NoLabel},
        LabelRow{"VerticalRuleWithText", NamedList, {Shade(4, 10, 10, 80, 60, "Sample", 0x8003 | WS_VISIBLE)}, NoLabel},
        LabelRow{"StaticGroupBoxIsNoFrame", NamedList, {{WC_STATIC, 4, "Box", 10, 10, 80, 60, SS_GROUPBOX}}, NoLabel},
        // Only the controls that show no text of their own take a label.
        LabelRow{"EntryFieldTakesALabel", NamedField, {Static(2, 20, 50)}, 2},
        LabelRow{"MleTakesAFrameCaption", NamedMle, {Shade(4, 10, 10, 80, 60, "Notes")}, 4},
        LabelRow{"ButtonTakesNone", NamedButton, {Static(2, 20, 50), Shade(4, 10, 10, 80, 60, "Month")}, NoLabel}),
    [](const ::testing::TestParamInfo<LabelRow>& row) { return std::string(row.param.name); });

}  // namespace

// SPDX-License-Identifier: GPL-2.0-or-later
// The program's dialog templates and bitmaps as data: every template's
// controls lie inside it and have distinct ids, texts fit their statics,
// the calendar grid is where it belongs, and every bitmap the dialogs and
// buttons use exists in the form it must have.
#include "resources/resources.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <set>
#include <string>

#include "dialogs/calendar.h"
#include "pm/resource.h"
#include "resources/ids.h"
#include "support/program/program_fixture.h"
#include "win/dialog.h"

namespace {

// Checks the program's dialog templates and bitmaps as plain data, without opening a dialog. Most
// tests look up a template with PmFindDialog and walk its array of controls, while bitmaps come
// from PmFindBitmap and are examined through their raw header or decoded by Qt. The button test
// joins the two, since the bitmap numbers are derived from the control ids. NoId is shared by
// controls that need no id of their own, so it is exempt from the check for duplicates.
constexpr USHORT NoId = 65535;
// Three tests loop over this list, so a new dialog is covered by them once its id is added here.
const ULONG DialogIds[] = {DlgPackageSettings, DlgReferences,      DlgCalendar,  DlgProductInfo, DlgGetPackages,
                           DlgPackageInfo,     DlgProgramSettings, DlgStartDate, DlgPlanProgress};

// The resources are bound and the window system is up (for the dialog font).
class ResourcesTest : public ProgramTest {};

TEST_F(ResourcesTest, EveryDialogExistsWithDistinctControlsInsideIt) {
  for (ULONG id : DialogIds) {
    const PMDLGTEMPLATE* dialog = PmFindDialog(id);
    ASSERT_NE(dialog, nullptr) << id;
    std::set<USHORT> ids;
    for (size_t i = 0; i < dialog->count; ++i) {
      const PMDLGCONTROL& control = dialog->controls[i];
      if (control.id != NoId) {
        // insert reports false in second when the id is already in the set. A repeated id would
        // make a lookup by id ambiguous.
        EXPECT_TRUE(ids.insert(control.id).second) << id << ": id " << control.id << " twice";
      }
      EXPECT_GE(control.x, 0) << id << "/" << control.id;
      EXPECT_GE(control.y, 0) << id << "/" << control.id;
      // Position plus size may equal the dialog's size, so a control flush with the right or top
      // edge passes.
      EXPECT_LE(control.x + control.cx, dialog->cx) << id << "/" << control.id;
      EXPECT_LE(control.y + control.cy, dialog->cy) << id << "/" << control.id;
    }
  }
}

// A one-line text static must show its whole text at the dialog font.
TEST_F(ResourcesTest, OneLineTextsFitTheirStatics) {
  const QFontMetrics metrics(QApplication::font());
  for (ULONG id : DialogIds) {
    const PMDLGTEMPLATE* dialog = PmFindDialog(id);
    for (size_t i = 0; i < dialog->count; ++i) {
      const PMDLGCONTROL& control = dialog->controls[i];
      // The low four bits of the style hold the kind of static, so they are masked out before the
      // comparison. Texts with DT_WORDBREAK may run over several lines, and their width proves
      // nothing.
      const bool oneLineText = std::string(control.className) == WC_STATIC && (control.style & 0x000F) == SS_TEXT &&
                               !(control.style & DT_WORDBREAK);
      if (!oneLineText) continue;
      QString text = QString::fromLatin1(control.text);
      // With DT_MNEMONIC the tilde marks the underlined letter and is not drawn, so it must not
      // count towards the width.
      if (control.style & DT_MNEMONIC) text.remove(QLatin1Char('~'));
      // The template gives widths in dialog units, so they are converted to pixels to match the
      // font metrics.
      EXPECT_LE(metrics.horizontalAdvance(text), PmDialogUnitsToPixelsX(control.cx))
          << id << "/" << control.id << ": \"" << control.text << "\" is cut off";
    }
  }
}

TEST_F(ResourcesTest, CalendarCellsFormSixRowsOfSevenFromSunday) {
  const PMDLGTEMPLATE* calendar = PmFindDialog(DlgCalendar);
  ASSERT_NE(calendar, nullptr);
  int cells = 0;
  for (size_t i = 0; i < calendar->count; ++i) {
    const PMDLGCONTROL& control = calendar->controls[i];
    if (control.id < CalFirstCell || control.id > CalLastCell) continue;
    ++cells;
    // The ids run row by row. CalFirstCell + 8 is row 1, column 1, and belongs at x = 9 + 16 = 25
    // and y = 61 - 11 = 50. The y value falls with the row because dialog coordinates start at the
    // bottom.
    const int row = (control.id - CalFirstCell) / 7;
    const int column = (control.id - CalFirstCell) % 7;
    EXPECT_STREQ(control.className, WC_ENTRYFIELD);
    EXPECT_EQ(control.x, 9 + 16 * column) << control.id;
    EXPECT_EQ(control.y, 61 - 11 * row) << control.id;
    EXPECT_EQ(control.cx, 11);
    EXPECT_EQ(control.cy, 8);
    EXPECT_EQ(control.style & (ES_READONLY | ES_CENTER), ULONG(ES_READONLY | ES_CENTER));
  }
  // Cells that are missing would simply never be visited by the loop, so the count of 6 x 7 is
  // checked as well.
  EXPECT_EQ(cells, 42);
}

// Bits per pixel of a BMP file (the info header's field at offset 28).
int BmpBitsPerPixel(const PMBITMAP& bitmap) {
  // Bytes 28 and 29 are read below, so at least 30 are needed. Anything that is not a BMP gives 0,
  // which matches no expected depth.
  if (bitmap.size < 30 || bitmap.data[0] != 'B' || bitmap.data[1] != 'M') return 0;
  // The field is little-endian: the bytes 4 and 0 give 4.
  return bitmap.data[28] | (bitmap.data[29] << 8);
}

TEST_F(ResourcesTest, PicturesHaveTheirSizesIn16Colours) {
  struct Row {
    ULONG id;
    int side;
  };
  for (const Row& row : {Row{1, 40}, Row{3, 40}, Row{99, 325}}) {
    const PMBITMAP* bitmap = PmFindBitmap(row.id);
    ASSERT_NE(bitmap, nullptr) << row.id;
    // Four bits per pixel make 16 colours. The depth is taken from the file because a decoded
    // QImage may use another format.
    EXPECT_EQ(BmpBitsPerPixel(*bitmap), 4) << row.id;
    const QImage image = QImage::fromData(bitmap->data, int(bitmap->size));
    EXPECT_EQ(image.size(), QSize(row.side, row.side)) << row.id;
  }
}

TEST_F(ResourcesTest, EveryBitmapButtonHasItsThreeFaces) {
  std::set<ULONG> faced;
  for (ULONG id : DialogIds) {
    const PMDLGTEMPLATE* dialog = PmFindDialog(id);
    for (size_t i = 0; i < dialog->count; ++i) {
      const PMDLGCONTROL& control = dialog->controls[i];
      // A BorBtn without a bitmap at its id + 1000 is not treated as a bitmap button. If that one
      // exists the other two must as well: button 9 needs 1009, 3009 and 5009.
      if (std::string(control.className) != "BorBtn" || !PmFindBitmap(control.id + 1000u)) continue;
      faced.insert(control.id);
      for (ULONG face : {1000u, 3000u, 5000u}) {
        const PMBITMAP* bitmap = PmFindBitmap(control.id + face);
        ASSERT_NE(bitmap, nullptr) << control.id + face;
        EXPECT_FALSE(QImage::fromData(bitmap->data, int(bitmap->size)).isNull()) << control.id + face;
      }
    }
  }
  // A button that lost its first face would be skipped above without a failure, so the set of
  // buttons found is compared too.
  EXPECT_EQ(faced, (std::set<ULONG>{9, 11, 13, 159}));
  // These two belong to none of the buttons just collected, so they are checked by number.
  for (ULONG spare : {1999u, 3999u}) {
    const PMBITMAP* bitmap = PmFindBitmap(spare);
    ASSERT_NE(bitmap, nullptr) << spare;
    EXPECT_FALSE(QImage::fromData(bitmap->data, int(bitmap->size)).isNull()) << spare;
  }
}

}  // namespace

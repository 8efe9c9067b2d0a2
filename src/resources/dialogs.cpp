// SPDX-License-Identifier: GPL-2.0-or-later
// The dialog templates of the program. Positions and sizes are dialog units
// from the dialog's bottom-left corner; controls are listed in keyboard
// order, the first on top.
#include <array>

#include "pm/bpmcc.h"
#include "pm/resource.h"
#include "resources/dialog_items.h"
#include "resources/ids.h"
#include "resources/resources.h"

namespace {

constexpr ULONG Visible = WS_VISIBLE;
// The About dialog takes FCF_TITLEBAR alone and so has no system menu.
constexpr ULONG DialogFrame = FCF_TITLEBAR | FCF_SYSMENU;
constexpr ULONG DialogStyle = FS_DLGBORDER;

// Text statics, centred, with "~" marking a mnemonic.
constexpr ULONG Label = SS_TEXT | DT_CENTER | DT_MNEMONIC | Visible;
// Without WS_GROUP a list belongs to the group begun by an earlier control; WS_TABSTOP still lets
// Tab reach it.
constexpr ULONG List = WS_TABSTOP | Visible;
// WS_GROUP starts a new group, within which the arrow keys move. The Help buttons, and Save in the
// program settings, leave it out and so join the group of the button listed before them.
constexpr ULONG Button = WS_TABSTOP | WS_GROUP | Visible;
constexpr ULONG ArrowButton = BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP | Visible;
// Read-only, centred entry fields that only display (the date displays and
// the calendar's cells and title).
constexpr ULONG Display = ES_READONLY | ES_CENTER | ES_MARGIN | ES_AUTOSCROLL | WS_GROUP | Visible;
// No WS_GROUP here: radio buttons that follow one another in a group switch each other off, and a
// group start on each would let several be on at once.
constexpr ULONG Radio = BS_AUTORADIOBUTTON | WS_TABSTOP | Visible;
// Each check box starts a group of its own, so the arrow keys do not run from one to the next and
// each is reached by Tab.
constexpr ULONG Check = BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP | Visible;
// A line of text the dialog writes, left-aligned.
constexpr ULONG Line = SS_TEXT | DT_LEFT | Visible;

// "BorShade" styles.
constexpr ULONG SunkenFrame = PmShadeSunkenPanel | WS_GROUP | Visible;
constexpr ULONG EtchedFrame = PmShadeEtchedFrame | WS_GROUP | Visible;
constexpr ULONG GroupFrame = PmShadeGroupFrame | WS_GROUP | Visible;
constexpr ULONG HorizontalRule = PmShadeHorizontalRule | WS_GROUP | Visible;
constexpr ULONG VerticalRule = PmShadeVerticalRule | WS_GROUP | Visible;

// For controls that no code has to find by id. Several in one dialog may share it, as the two
// rules of the program settings do.
constexpr USHORT NoId = 65535;

// PkgListFrame stands after the lists it surrounds, so that it lies beneath them: it spans 5 to
// 195 across and 4 to 105 up. PkgNameLine starts at 108, just above that frame, and ends at 117
// within the dialog's height of 119.
const PMDLGCONTROL PackageSettingsControls[] = {
    {WC_STATIC, PkgEnabledLabel, "Enabled", 17, 95, 34, 8, Label},
    {WC_LISTBOX, PkgEnabledList, "", 11, 52, 84, 43, List},
    {WC_STATIC, PkgDisabledLabel, "Disabled", 108, 95, 40, 8, Label},
    {WC_LISTBOX, PkgDisabledList, "", 103, 52, 84, 43, List},
    {WC_LISTBOX, PkgFontList, "", 11, 8, 146, 37, List},
    {WC_LISTBOX, PkgSizeList, "", 165, 8, 22, 35, List},
    {"BorBtn", DID_OK, "Sample", 211, 85, 43, 20, Button},
    {"BorBtn", PkgOnOffButton, "On ~/ Off", 211, 57, 43, 20, Button},
    {"BorBtn", PkgAssignButton, "~Assign", 211, 30, 43, 20, Button},
    {"BorBtn", HelpButtonId, "~Help", 211, 3, 43, 20, WS_TABSTOP | Visible},
    {"BorShade", PkgListFrame, "", 5, 4, 190, 101, GroupFrame},
    {WC_STATIC, PkgSizeLabel, "Size", 165, 42, 19, 8, Label},
    {WC_STATIC, PkgFontLabel, "Font", 17, 42, 20, 8, Label},
    {"BorShade", PkgButtonRule, "Sample", 203, 4, 2, 101, VerticalRule},
    {WC_STATIC, PkgNameLine, "", 5, 108, 250, 9, Line},
};

// The picture spans 6 to 224 across and 34 to 196 up, which leaves a rim of the sunken frame (4 to
// 225, 32 to 198) showing around it. Change the two together.
const PMDLGCONTROL ReferencesControls[] = {
    {WC_LISTBOX, RefList, "", 4, 4, 84, 25, List},
    {"BorBtn", RefViewButton, "", 110, 6, 43, 20, Button},
    {"BorBtn", DID_CANCEL, "", 170, 6, 43, 20, Button},
    {WC_STATIC, RefPicture, "#99" /* shown until a reference is viewed */, 6, 34, 218, 162,
     SS_BITMAP | WS_GROUP | Visible},
    {"BorShade", RefPictureFrame, "", 4, 32, 221, 166, SunkenFrame},
};

// The calendar: 42 day cells, six rows of seven, then the frames, the
// headings and the title row.
constexpr size_t CalendarCellCount = CalLastCell - CalFirstCell + 1;

// Built by a loop because the cells differ only in id and place. The cells come first, so a cell's
// index in the array is also its offset from CalFirstCell.
constexpr std::array<PMDLGCONTROL, CalendarCellCount + 12> CalendarControls() {
  std::array<PMDLGCONTROL, CalendarCellCount + 12> controls{};
  for (size_t cell = 0; cell < CalendarCellCount; ++cell) {
    // Seven cells make a row, counted from the top left: cell 9 is row 1, column 2.
    const SHORT row = static_cast<SHORT>(cell / 7);
    const SHORT column = static_cast<SHORT>(cell % 7);
    // Columns are 16 units apart and rows 11. Positions count from the bottom, so y falls as the
    // row grows: cell 9 gets id 210 at x 41, y 50, and the last, cell 41, gets id 242 at x 105, y
    // 6. All of them fit inside CalGridFrame, which spans 4 to 122 across and 2 to 73 up.
    controls[cell] = {WC_ENTRYFIELD,
                      static_cast<USHORT>(CalFirstCell + cell),
                      "",
                      static_cast<SHORT>(9 + 16 * column),
                      static_cast<SHORT>(61 - 11 * row),
                      11,
                      8,
                      Display};
  }
  // The 12 here, in the array's size and in the copying loop must agree; with fewer rows than 12
  // the rest would be zeroed controls in the dialog. The heading ids do not follow the weekdays
  // (Sunday is 144, Saturday 145, Monday 146), so a heading cannot be reached by adding a column
  // to the first id. The two month buttons have no WS_TABSTOP, so Tab passes them by.
  const PMDLGCONTROL rest[12] = {
      {"BorShade", CalGridFrame, "", 4, 2, 118, 71, EtchedFrame},
      {WC_STATIC, CalSundayHeading, "S", 10, 76, 8, 6, Label},
      {WC_STATIC, CalMondayHeading, "M", 25, 76, 9, 6, Label},
      {WC_STATIC, CalTuesdayHeading, "T", 41, 76, 9, 6, Label},
      {WC_STATIC, CalWednesdayHeading, "W", 57, 76, 9, 6, Label},
      {WC_STATIC, CalThursdayHeading, "T", 73, 76, 9, 6, Label},
      {WC_STATIC, CalFridayHeading, "F", 89, 76, 9, 6, Label},
      {WC_STATIC, CalSaturdayHeading, "S", 105, 76, 9, 6, Label},
      {"BorShade", CalHeadingFrame, "", 4, 74, 118, 9, EtchedFrame},
      {WC_BUTTON, CalPreviousMonth, "<", 3, 84, 12, 12, BS_PUSHBUTTON | WS_GROUP | Visible},
      {WC_ENTRYFIELD, CalTitle, "January 1994", 22, 86, 81, 8, Display},
      {WC_BUTTON, CalNextMonth, ">", 110, 84, 12, 12, BS_PUSHBUTTON | WS_GROUP | Visible},
  };
  // Places the rest behind the cells, at indexes 42 to 53.
  for (size_t i = 0; i < 12; ++i) controls[CalendarCellCount + i] = rest[i];
  return controls;
}

// Kept as an object of its own because DialogTemplates stores a pointer to its data, which has to
// outlive the call that built it.
constexpr auto CalendarTemplateControls = CalendarControls();

// The availability text is the one with DT_WORDBREAK: it may run over several lines in a box 23
// units high, while the other texts have a single line of 8. The frame follows the texts and
// pictures so that it lies beneath them, and the OK button stands below it.
const PMDLGCONTROL ProductInfoControls[] = {
    {WC_STATIC, AboutNameLine, ProductNameText, 21, 104, 189, 8, SS_TEXT | DT_LEFT | DT_MNEMONIC | Visible},
    {WC_STATIC, AboutVersionLine, "Version number", 81, 88, 68, 8, SS_TEXT | DT_CENTER | DT_VCENTER | Visible},
    {WC_STATIC, AboutLeftPicture, "#1", 31, 81, 27, 20, SS_BITMAP | Visible},
    {WC_STATIC, AboutRightPicture, "#3", 172, 81, 28, 20, SS_BITMAP | Visible},
    {WC_STATIC, AboutAuthorLine, ProductAuthorText, 67, 74, 97, 8, SS_TEXT | DT_CENTER | Visible},
    {WC_STATIC, AboutRightsLine, ProductRightsText, 21, 64, 189, 8, SS_TEXT | DT_CENTER | Visible},
    {WC_STATIC, AboutAddressLine, ProductAddressText, 17, 55, 196, 8, SS_TEXT | DT_CENTER | Visible},
    {WC_STATIC, AboutAvailability, ProductAvailabilityText, 8, 29, 208, 23,
     SS_TEXT | DT_CENTER | DT_WORDBREAK | Visible},
    {"BorShade", AboutFrame, "", 6, 27, 219, 89, EtchedFrame},
    {"BorBtn", DID_OK, "Sample", 94, 4, 43, 20, Button},
};

// The description has no WS_TABSTOP, so Tab goes between the list and the button. MLS_IGNORETAB
// leaves the Tab key to the dialog instead of the text field.
const PMDLGCONTROL PackageInfoControls[] = {
    {WC_LISTBOX, InfoList, "", 7, 34, 82, 64, List},
    {"BorBtn", DID_OK, "Sample", 104, 4, 43, 20, Button},
    {"BorShade", InfoRule, "Sample", 7, 28, 237, 2, HorizontalRule},
    {WC_MLE, InfoDescription, "", 98, 34, 147, 64,
     MLS_READONLY | MLS_WORDWRAP | MLS_BORDER | MLS_VSCROLL | MLS_IGNORETAB | Visible},
};

// The order makes the groups: ProgMethodFrame starts one, the three radio buttons stay in it, and
// ProgOptionsFrame ends it by starting the next. A control with WS_GROUP put between the radio
// buttons would split them. The mnemonics in this dialog are all different, so a new control needs
// a letter not yet taken.
const PMDLGCONTROL ProgramSettingsControls[] = {
    {WC_STATIC, ProgButtonRule, "", 85, 3, 1, 123, SS_FGNDRECT | Visible},
    {"BorBtn", DID_OK, "~OK", 91, 106, 43, 20, Button},
    {"BorBtn", DID_CANCEL, "~Cancel", 91, 72, 43, 20, Button},
    {"BorBtn", ProgSaveButton, "~Save", 91, 38, 43, 20, WS_TABSTOP | Visible},
    {"BorBtn", HelpButtonId, "~Help", 91, 3, 43, 20, WS_TABSTOP | Visible},
    {"BorShade", ProgMethodFrame, "Quote Method", 4, 78, 76, 48, GroupFrame},
    {WC_BUTTON, ProgDateRadio, "~Date", 13, 102, 50, 10, Radio},
    {WC_BUTTON, ProgIncrementalRadio, "~Incremental", 13, 92, 62, 10, Radio},
    {WC_BUTTON, ProgRandomRadio, "~Random", 13, 81, 50, 10, Radio},
    {"BorShade", ProgOptionsFrame, "Options", 4, 3, 76, 68, GroupFrame},
    {WC_BUTTON, ProgSaveFileCheck, "Save to ~File", 9, 47, 63, 10, Check},
    {WC_BUTTON, ProgJustifyCheck, "~Justify Text", 9, 37, 64, 10, Check},
    {WC_BUTTON, ProgUpdateDailyCheck, "~Update Daily", 9, 27, 65, 10, Check},
    {WC_BUTTON, ProgTopmostCheck, "~Topmost", 9, 17, 65, 10, Check},
    {WC_BUTTON, ProgBlankLinesCheck, "~Blank Lines", 9, 7, 65, 10, Check},
    {"BorShade", NoId, "", 12, 58, 61, 2, HorizontalRule},
    {"BorShade", NoId, "", 12, 113, 61, 2, HorizontalRule},
};

// The fields are read-only, so a user cannot type a date and has the arrow buttons to change it.
// The day's frame and field repeat the month's 47 units further right: 4 becomes 51 and 15 becomes
// 62.
const PMDLGCONTROL StartDateControls[] = {
    {"BorBtn", DID_OK, "Sample", 4, 3, 43, 20, Button},
    {"BorBtn", DID_CANCEL, "Sample", 49, 3, 43, 20, Button},
    {WC_ENTRYFIELD, StartMonthField, "", 15, 48, 17, 9, Display},
    {WC_ENTRYFIELD, StartDayField, "", 62, 48, 17, 9, Display},
    {"BorShade", StartMonthFrame, "Month", 4, 32, 39, 37, GroupFrame},
    {"BorShade", StartDayFrame, "Day", 51, 32, 39, 37, GroupFrame},
    {WC_BUTTON, StartMonthBack, "<", 9, 35, 15, 9, ArrowButton},
    {WC_BUTTON, StartMonthForward, ">", 22, 35, 15, 9, ArrowButton},
    {WC_BUTTON, StartDayBack, "<", 56, 35, 15, 9, ArrowButton},
    {WC_BUTTON, StartDayForward, ">", 70, 35, 15, 9, ArrowButton},
    {"BorShade", StartButtonRule, "Sample", 4, 27, 86, 2, HorizontalRule},
};

// Left-aligned text statics: the labels above the lists and the progress line.
constexpr ULONG LeftLabel = SS_TEXT | DT_LEFT | DT_MNEMONIC | Visible;

// Each label with a mnemonic stands right before the control it names, because a static cannot
// take the focus and its mnemonic passes it to the next control. Keep the pairs together when
// adding controls. The description has WS_TABSTOP here, so a long text can be scrolled from the
// keyboard.
const PMDLGCONTROL GetPackagesControls[] = {
    {WC_STATIC, GetPlanLabel, "Reading ~plans", 6, 162, 170, 8, LeftLabel},
    {WC_LISTBOX, GetPlanList, "", 6, 104, 170, 57, List},
    {WC_STATIC, GetModuleLabel, "Bible ~modules", 182, 162, 82, 8, LeftLabel},
    {WC_LISTBOX, GetModuleList, "", 182, 104, 82, 57, List},
    {WC_BUTTON, GetTextCheck, "With the passage ~text", 140, 91, 124, 10, Check},
    {WC_STATIC, GetDescriptionLabel, "~Selection", 6, 92, 124, 8, LeftLabel},
    {WC_MLE, GetDescription, "", 6, 30, 258, 61,
     MLS_READONLY | MLS_WORDWRAP | MLS_BORDER | MLS_VSCROLL | MLS_IGNORETAB | WS_TABSTOP | Visible},
    {WC_STATIC, GetProgress, "", 6, 20, 258, 8, SS_TEXT | DT_LEFT | Visible},
    {"BorBtn", GetAddButton, "~Add", 6, 2, 43, 16, Button},
    {"BorBtn", DID_CANCEL, "~Cancel", 55, 2, 43, 16, Button},
    {"BorBtn", HelpButtonId, "~Help", 221, 2, 43, 16, WS_TABSTOP | Visible},
};

constexpr ULONG PushButton = BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP | Visible;

// PlanGridClass is the program's own window class, so it has to be registered before this dialog
// is created. The grid has no WS_TABSTOP and Tab skips it, while the read-only text of read days
// can be reached. Close bears DID_OK and BS_DEFAULT, which makes it the button that Enter presses.
const PMDLGCONTROL PlanProgressControls[] = {
    {WC_STATIC, PlanListLabel, "~Plans", 6, 168, 80, 8, LeftLabel},
    {WC_LISTBOX, PlanList, "", 6, 126, 258, 40, List},
    {WC_STATIC, PlanDaysReadLine, "", 6, 114, 124, 8, Line},
    {WC_STATIC, PlanRunLine, "", 140, 114, 124, 8, Line},
    {WC_STATIC, PlanUnreadLine, "", 6, 104, 258, 8, Line},
    {PlanGridClass, PlanGrid, "", 6, 50, 258, 50, Visible},
    {WC_STATIC, PlanReadDaysLabel, "~Read days", 6, 40, 80, 8, LeftLabel},
    {WC_MLE, PlanReadDaysText, "", 6, 22, 258, 18,
     MLS_READONLY | MLS_WORDWRAP | MLS_BORDER | MLS_VSCROLL | MLS_IGNORETAB | WS_TABSTOP | Visible},
    {WC_BUTTON, PlanFirstUnreadButton, "~Go to first unread day", 6, 4, 100, 14, PushButton},
    {WC_BUTTON, DID_OK, "~Close", 214, 4, 50, 14, PushButton | BS_DEFAULT},
};

// One row for each dialog: id, title, place, size, frame flags, style, and its controls with their
// count. The size has to hold the controls: the calendar's month buttons end at 84 + 12 = 96,
// under its height of 98. The counts come from the arrays, so adding a control to a list needs no
// change here unless the dialog must grow.
const PMDLGTEMPLATE DialogTemplates[] = {
    {DlgPackageSettings, "Package Settings", 0, 0, 260, 119, DialogFrame, DialogStyle, PackageSettingsControls,
     std::size(PackageSettingsControls)},
    {DlgReferences, "References", 63, 43, 229, 201, DialogFrame, DialogStyle, ReferencesControls,
     std::size(ReferencesControls)},
    {DlgCalendar, "Calendar", 20, 28, 125, 98, DialogFrame, DialogStyle, CalendarTemplateControls.data(),
     CalendarTemplateControls.size()},
    {DlgProductInfo, "About Quillday", 78, 79, 231, 120, FCF_TITLEBAR, DialogStyle, ProductInfoControls,
     std::size(ProductInfoControls)},
    {DlgPackageInfo, "About Packages", -6, 2, 251, 104, DialogFrame, DialogStyle, PackageInfoControls,
     std::size(PackageInfoControls)},
    {DlgProgramSettings, "Program Settings", 39, 13, 138, 130, DialogFrame, DialogStyle, ProgramSettingsControls,
     std::size(ProgramSettingsControls)},
    {DlgStartDate, "Start Date", 27, 11, 95, 72, DialogFrame, DialogStyle, StartDateControls,
     std::size(StartDateControls)},
    {DlgGetPackages, "Get Packages", 10, 10, 270, 174, DialogFrame, DialogStyle, GetPackagesControls,
     std::size(GetPackagesControls)},
    {DlgPlanProgress, "Plan Progress", 10, 10, 270, 178, DialogFrame, DialogStyle, PlanProgressControls,
     std::size(PlanProgressControls)},
};

}  // namespace

// The table itself is private to this file; other code reaches it through this pointer and the
// count below, so a dialog without a row in it cannot be found there.
const PMDLGTEMPLATE* const ProgramDialogs = DialogTemplates;
const size_t ProgramDialogCount = std::size(DialogTemplates);

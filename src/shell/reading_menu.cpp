// SPDX-License-Identifier: GPL-2.0-or-later
// The reading menu. It is made afresh from its template for each reading,
// so that only a plan's reading shows "Mark this plan's day read". The
// menu remembers its reading by the package's file name: a reload while
// the menu is open (the date changing) cannot turn a command on another
// package's reading.
#include "shell/reading_menu.h"

#include <cstdio>

#include "days/days_read.h"
#include "display/main_window.h"
#include "display/reading_places.h"
#include "display/scroll.h"
#include "links/clipboard_copy.h"
#include "links/concordance.h"
#include "links/reference_extraction.h"
#include "packages/entry_list.h"
#include "packages/profile_store.h"
#include "pm/win.h"
#include "resources/ids.h"
#include "shell/commands.h"

namespace {

// The menu last shown; it is destroyed when the next one is made.
HWND ReadingMenu = 0;
// The package file of the reading the menu is for, "" for none.
char MenuPackage[WholeFileNameSize] = "";
// Where the keyboard's menu opens across the window.
constexpr LONG KeyboardMenuX = 8;
// Go to gives its first items the mnemonics 1 to 9.
constexpr SHORT NumberedItems = 9;

PackageEntry* MenuEntry() { return ReadingEntry(MenuPackage[0] ? ReadingOfPackage(MenuPackage) : -1); }

bool HasReferences(const PackageEntry* entry) {
  char list[ReadingReferencesSize];
  return ReadingReferences(entry, list);
}

// The items for this reading: a reading that is not a plan's has no mark.
void PrepareItems(HWND menu, const PackageEntry* entry) {
  SetItemEnabled(menu, CmdShowReadingInTomus, HasReferences(entry));
  SetItemEnabled(menu, CmdCopyReading, entry != nullptr);
  if (entry != nullptr && entry->PlanDay >= 0) {
    SetItemChecked(menu, CmdMarkReadingRead, entry->DayRead != 0);
  } else {
    WinSendMsg(menu, MM_DELETEITEM, MPFROM2SHORT(CmdMarkReadingRead, FALSE), MPVOID);
  }
}

// The keyboard starts on the first item it can choose.
USHORT FirstItem(const PackageEntry* entry) {
  if (HasReferences(entry)) return CmdShowReadingInTomus;
  return entry != nullptr ? CmdCopyReading : USHORT(MenuGoTo);
}

// The mark changes the title line, so the day is measured again; the page
// stays where it was.
void ToggleMenuReadingRead() {
  PackageEntry* entry = MenuEntry();
  if (entry == nullptr) return;
  const LONG offset = ScrollState.PixelOffset;
  if (const int error = ToggleEntryDayRead(entry)) TellStoreFailure(ClientWindow, error);
  Relayout(0);
  ScrollClientToOffset(ClientWindow, offset);
}

void AddGoToItem(HWND submenu, SHORT index, const PackageEntry* entry, bool checked) {
  char text[TitleSize + 8];
  const char* name = entry->Title[0] != '\0' ? entry->Title : entry->FileName;
  if (index < NumberedItems) {
    std::snprintf(text, sizeof text, "~%d %s", index + 1, name);
  } else {
    std::snprintf(text, sizeof text, "%s", name);
  }
  MENUITEM item = {MIT_END, MIS_TEXT, USHORT(checked ? MIA_CHECKED : 0), USHORT(CmdGoToFirst + index), 0, 0};
  WinSendMsg(submenu, MM_INSERTITEM, MPFROMP(&item), MPFROMP(text));
}

}  // namespace

void ShowReadingMenu(HWND client, MPARAM mp1, MPARAM mp2) {
  const bool pointer = SHORT2FROMMP(mp2) != 0;
  const SHORT reading = pointer ? ReadingAtY(SHORT(SHORT2FROMMP(mp1))) : ReadingWithAttention();
  const PackageEntry* entry = ReadingEntry(reading);
  std::snprintf(MenuPackage, sizeof MenuPackage, "%s", entry != nullptr ? entry->WholeFileName : "");
  DestroyReadingMenu();
  ReadingMenu = WinLoadMenu(MainFrame, 0, ReadingMenuId);
  if (ReadingMenu == 0) return;
  PrepareItems(ReadingMenu, entry);
  const LONG x = pointer ? SHORT(SHORT1FROMMP(mp1)) : KeyboardMenuX;
  const LONG y = pointer ? SHORT(SHORT2FROMMP(mp1)) : ReadingTopY(reading);
  const ULONG options = PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_KEYBOARD | (pointer ? 0 : PU_SELECTITEM);
  WinPopupMenu(client, client, ReadingMenu, x, y, FirstItem(entry), options);
}

void InitGoToMenu(HWND submenu) {
  if (SHORT1FROMMR(WinSendMsg(submenu, MM_QUERYITEMCOUNT, MPVOID, MPVOID)) > 0) return;
  const PackageEntry* menuEntry = MenuEntry();
  SHORT index = 0;
  for (const PackageEntry* entry = EntryList; entry && index <= CmdGoToLast - CmdGoToFirst; entry = entry->Next) {
    AddGoToItem(submenu, index, entry, entry == menuEntry);
    ++index;
  }
}

bool HandleReadingCommand(USHORT command) {
  switch (command) {
    case CmdShowReadingInTomus: SendReadingToConcordance(ClientWindow, MenuEntry()); return true;
    case CmdMarkReadingRead: ToggleMenuReadingRead(); return true;
    case CmdCopyReading: CopyReadingToClipboard(MenuEntry()); return true;
    case CmdNextPackage: StepReading(1); return true;
    case CmdPreviousPackage: StepReading(-1); return true;
    default: break;
  }
  if (command < CmdGoToFirst || command > CmdGoToLast) return false;
  ShowReading(SHORT(command - CmdGoToFirst));
  return true;
}

void DestroyReadingMenu() {
  if (ReadingMenu != 0) WinDestroyWindow(ReadingMenu);
  ReadingMenu = 0;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// The program's resources as data: menus, accelerator tables, dialog
// templates, strings and bitmaps, each known by number. The program binds
// its table once, before WinInitialize; the frame, WinDlgBox, WinLoadString
// and GpiLoadBitmap look resources up there when given module 0.
#pragma once

#include <cstddef>

#include "pm/os2def.h"
#include "pm/win.h"

// One item of a menu template, in the order shown. Items at level 0 belong to
// the menu bar; an item with MIS_SUBMENU owns the items of level + 1 that
// follow it. Separators have id 65535.
struct PMMENUITEM {
  int level;
  USHORT style;  // MIS_*
  USHORT attr;   // MIA_*
  USHORT id;
  PCSZ text;  // code page 850; "~" marks the mnemonic, "\t" starts the hint column
};

struct PMMENU {
  ULONG id;
  USHORT codepage;
  const PMMENUITEM* items;
  size_t count;
};

struct PMACCELTABLE {
  ULONG id;
  USHORT codepage;
  const ACCEL* entries;
  size_t count;
};

// One control of a dialog template. Positions and sizes are dialog units
// from the dialog's bottom-left corner; a dialog unit is a quarter of the
// dialog font's average character width across and an eighth of a line of
// its text (its height and a pixel above and below) up. For an SS_BITMAP static the text is "#N", bitmap N of the
// program.
struct PMDLGCONTROL {
  PCSZ className;  // WC_* or a registered class such as "BorBtn"
  USHORT id;
  PCSZ text;
  SHORT x, y, cx, cy;
  ULONG style;  // WS_* | the class's own style bits
};

struct PMDLGTEMPLATE {
  ULONG id;
  PCSZ title;
  SHORT x, y, cx, cy;
  ULONG frameFlags;  // FCF_*
  ULONG style;       // FS_* | WS_*
  const PMDLGCONTROL* controls;
  size_t count;
};

struct PMSTRING {
  ULONG id;
  PCSZ text;
};

// A bitmap as the bytes of a PNG or BMP file, and optionally the same
// picture drawn at twice the size for screens that scale by 2 or more (as
// the platform's bitmap arrays hold one picture for several devices).
struct PMBITMAP {
  ULONG id;
  const unsigned char* data;
  size_t size;
  const unsigned char* data2x = nullptr;
  size_t size2x = 0;
};

struct PMRESOURCES {
  const PMMENU* menus;
  size_t menuCount;
  const PMACCELTABLE* accelTables;
  size_t accelTableCount;
  const PMDLGTEMPLATE* dialogs;
  size_t dialogCount;
  const PMSTRING* strings;
  size_t stringCount;
  const PMBITMAP* bitmaps;  // icons are bitmaps too, under the frame's id
  size_t bitmapCount;
};

// Binds the program's own resources (module 0).
void PmUseProgramResources(const PMRESOURCES* resources);
const PMRESOURCES* PmProgramResources();

// Lookups in the program's resources; null when absent.
const PMMENU* PmFindMenu(ULONG id);
const PMACCELTABLE* PmFindAccelTable(ULONG id);
const PMDLGTEMPLATE* PmFindDialog(ULONG id);
const PMSTRING* PmFindString(ULONG id);
const PMBITMAP* PmFindBitmap(ULONG id);

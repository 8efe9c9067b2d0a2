// SPDX-License-Identifier: GPL-2.0-or-later
// The program's resource table (module 0) and lookups in it.
#include "pm/resource.h"

namespace {

// Held by pointer, not copied, so the table must stay alive for as long as lookups run or their
// results are used. While it is null, every lookup below returns null.
const PMRESOURCES* ProgramResources = nullptr;

// Scans in table order, so the first of two entries with the same id wins. A null table counts as
// empty whatever count says.
template <typename T>
const T* FindById(const T* table, size_t count, ULONG id) {
  for (size_t i = 0; table && i < count; ++i) {
    if (table[i].id == id) return &table[i];
  }
  return nullptr;
}

}  // namespace

void PmUseProgramResources(const PMRESOURCES* resources) { ProgramResources = resources; }

const PMRESOURCES* PmProgramResources() { return ProgramResources; }

const PMMENU* PmFindMenu(ULONG id) {
  return ProgramResources ? FindById(ProgramResources->menus, ProgramResources->menuCount, id) : nullptr;
}

const PMACCELTABLE* PmFindAccelTable(ULONG id) {
  return ProgramResources ? FindById(ProgramResources->accelTables, ProgramResources->accelTableCount, id) : nullptr;
}

const PMDLGTEMPLATE* PmFindDialog(ULONG id) {
  return ProgramResources ? FindById(ProgramResources->dialogs, ProgramResources->dialogCount, id) : nullptr;
}

const PMSTRING* PmFindString(ULONG id) {
  return ProgramResources ? FindById(ProgramResources->strings, ProgramResources->stringCount, id) : nullptr;
}

// Null means either that no table is set or that no bitmap has this id.
const PMBITMAP* PmFindBitmap(ULONG id) {
  return ProgramResources ? FindById(ProgramResources->bitmaps, ProgramResources->bitmapCount, id) : nullptr;
}

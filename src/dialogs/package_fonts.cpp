// SPDX-License-Identifier: GPL-2.0-or-later
#include "dialogs/package_fonts.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <string>

#include "dialogs/dialog_common.h"
#include "packages/entry_list.h"
#include "packages/load_day.h"
#include "packages/profile_store.h"
#include "packages/settings_record.h"
#include "pm/prf.h"
#include "pm/win.h"

namespace {

// A face read from the profile: at most 39 characters are kept.
constexpr size_t StoredFaceSize = 40;

// The length is bounded by FACESIZE, so a name that fills the whole field with no terminating zero
// is still read only to the field's end.
std::string FaceNameOf(const FONTMETRICS& record) {
  return std::string(record.szFacename, strnlen(record.szFacename, FACESIZE));
}

// The blank before each word is part of the match: "Courier Bold" counts as a variant, while a
// face named "Boldface" does not.
bool IsStyleVariant(const std::string& face) {
  return face.find(" Bold") != std::string::npos || face.find(" Italic") != std::string::npos;
}

// The public fonts' records; null when there are none or no memory for them.
std::unique_ptr<FONTMETRICS[]> QueryPublicFonts(HWND dialog, LONG* count) {
  const HPS hps = WinGetPS(dialog);
  LONG requested = 0;
  // Asking for zero fonts copies nothing and returns how many are left over, which is the number
  // of records to allocate.
  const LONG total = GpiQueryFonts(hps, QF_PUBLIC, nullptr, &requested, sizeof(FONTMETRICS), nullptr);
  std::unique_ptr<FONTMETRICS[]> records;
  *count = 0;
  if (total > 0) records.reset(new (std::nothrow) FONTMETRICS[total]);
  if (records) {
    // The count goes in as the room available and comes back as the number of records filled in,
    // so callers loop only over the latter.
    requested = total;
    GpiQueryFonts(hps, QF_PUBLIC, nullptr, &requested, sizeof(FONTMETRICS), records.get());
    *count = requested;
  }
  WinReleasePS(hps);
  return records;
}

// The result is cut to a signed 16-bit value, so that "no match" (0xFFFF) becomes -1 and
// SelectOrClear takes it for no selection.
SHORT FindListItem(HWND dialog, USHORT listId, const char* text) {
  return static_cast<SHORT>(SHORT1FROMMR(
      WinSendDlgItemMsg(dialog, listId, LM_SEARCHSTRING, MPFROM2SHORT(LSS_CASESENSITIVE, LIT_FIRST), MPFROMP(text))));
}

void SelectOrClear(HWND dialog, USHORT listId, SHORT index) {
  if (index >= 0) {
    SelectItem(dialog, listId, index);
  } else {
    ClearSelection(dialog, listId);
  }
}

}  // namespace

void ReduceFaceNames(FONTMETRICS* records, LONG count) {
  std::set<std::string> kept;
  for (LONG i = 0; i < count; ++i) {
    const std::string face = FaceNameOf(records[i]);
    // Variants are tested first and so never enter the set. For "Helv", "Helv Bold", "Helv" only
    // the first record keeps its name.
    if (IsStyleVariant(face) || !kept.insert(face).second) records[i].szFacename[0] = '\0';
  }
}

void FillFontList(HWND dialog, USHORT listId) {
  LONG count = 0;
  std::unique_ptr<FONTMETRICS[]> records = QueryPublicFonts(dialog, &count);
  // When the query gave no records the pointer is null, but the count is then 0 and neither loop
  // touches it.
  ReduceFaceNames(records.get(), count);
  for (LONG i = 0; i < count; ++i) {
    const std::string face = FaceNameOf(records[i]);
    if (face.empty()) continue;
    WinSendDlgItemMsg(dialog, listId, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), MPFROMP(face.c_str()));
  }
}

void FillSizeList(HWND dialog, USHORT listId) {
  for (int size = SmallestFontSize; size <= LargestFontSize; ++size) {
    char text[8];
    std::snprintf(text, sizeof text, "%2i", size);
    // The list sorts as text, so each size needs two digits: "06" comes before "10", whereas "6"
    // would land after "59".
    if (text[0] == ' ') text[0] = '0';
    WinSendDlgItemMsg(dialog, listId, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), MPFROMP(text));
  }
}

void ShowStoredFont(HWND dialog, const char* package, USHORT fontListId, USHORT sizeListId) {
  char face[StoredFaceSize];
  // The defaults are set before the keys are formed, so they are what is shown if forming a key
  // fails.
  std::snprintf(face, sizeof face, "%s", DefaultFace);
  SHORT size = DefaultFontSize;
  char faceKey[ProfileKeySize];
  char sizeKey[ProfileKeySize];
  if (FormFontKey(faceKey, package, FontNameSuffix) && FormFontKey(sizeKey, package, FontSizeSuffix)) {
    const HINI ini = PrfOpenProfile(hab, ProfileFileName);
    PrfQueryProfileString(ini, ProfileAppName, faceKey, DefaultFace, face, sizeof face);
    face[sizeof face - 1] = '\0';
    ULONG length = sizeof size;
    PrfQueryProfileData(ini, ProfileAppName, sizeKey, &size, &length);
    PrfCloseProfile(ini);
  }
  SelectOrClear(dialog, fontListId, FindListItem(dialog, fontListId, face));
  const bool listed = size >= SmallestFontSize && size <= LargestFontSize;
  // The index relies on FillSizeList's order: size 18 is item 18 - 6 = 12.
  SelectOrClear(dialog, sizeListId, listed ? static_cast<SHORT>(size - SmallestFontSize) : LIT_NONE);
}

// 0, or why the font could not be stored.
int StorePackageFont(const char* package, const char* face, SHORT size) {
  char faceKey[ProfileKeySize];
  char sizeKey[ProfileKeySize];
  if (!FormFontKey(faceKey, package, FontNameSuffix) || !FormFontKey(sizeKey, package, FontSizeSuffix)) return 0;
  PROFILESTORE store = OpenProfileStore();
  StoreProfileString(&store, faceKey, face);
  StoreProfileData(&store, sizeKey, &size, sizeof size);
  // The result of closing the store is the result of the whole save; AssignFont updates the loaded
  // entries only when it is 0.
  return CloseProfileStore(&store);
}

void ApplyFontToEntries(const char* package, const char* face, SHORT size) {
  // The loop runs on after a match because several entries can come from one package file.
  for (PackageEntry* entry = EntryList; entry; entry = entry->Next) {
    // The whole name: a long name cut to 12 characters would never match.
    if (std::strcmp(entry->WholeFileName, package) != 0) continue;
    CopyField(entry->FaceName, FaceNameSize, face);
    entry->FontSize = size;
  }
}

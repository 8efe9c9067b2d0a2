// SPDX-License-Identifier: GPL-2.0-or-later
#include "packages/profile_store.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "packages/settings_record.h"
#include "pm/msgbox.h"
#include "pm/prf.h"

namespace {

// QUILLDAY.INI by its whole path, so the message names the folder too.
std::string ProfilePath() {
  char folder[PATH_MAX];
  if (getcwd(folder, sizeof folder) == nullptr) return ProfileFileName;
  // In the root folder getcwd gives "/", whose second character is the end of the string, so no
  // further slash is added.
  return std::string(folder) + (folder[1] != '\0' ? "/" : "") + ProfileFileName;
}

}  // namespace

void NoteStoreResult(PROFILESTORE* store, BOOL written) {
  // The first failure is kept, as later ones may only follow from it. A failure that left errno at
  // 0 is stored as EIO, since an Error of 0 means that every write was kept.
  if (!written && store->Error == 0) store->Error = errno != 0 ? errno : EIO;
}

PROFILESTORE OpenProfileStore() {
  PROFILESTORE store = {PrfOpenProfile(hab, ProfileFileName), 0};
  if (store.Profile == NULLHANDLE) store.Error = EINVAL;  // 0 would name the user profile
  return store;
}

void StoreProfileData(PROFILESTORE* store, PCSZ key, const void* data, ULONG size) {
  if (store->Profile == NULLHANDLE) return;
  // A call that succeeds need not reset errno, so a value left from earlier work would be taken
  // for the reason of this write's failure.
  errno = 0;
  NoteStoreResult(store, PrfWriteProfileData(store->Profile, ProfileAppName, key, data, size));
}

void StoreProfileString(PROFILESTORE* store, PCSZ key, PCSZ text) {
  if (store->Profile == NULLHANDLE) return;
  errno = 0;
  NoteStoreResult(store, PrfWriteProfileString(store->Profile, ProfileAppName, key, text));
}

int CloseProfileStore(PROFILESTORE* store) {
  if (store->Profile == NULLHANDLE) return store->Error;
  errno = 0;
  NoteStoreResult(store, PrfCloseProfile(store->Profile));
  // With the handle cleared, later stores do nothing and a second close returns the same Error.
  store->Profile = NULLHANDLE;
  return store->Error;
}

void TellStoreFailure(HWND owner, int error) {
  const std::string text = "The settings could not be saved in " + ProfilePath() + ": " + std::strerror(error) + ".";
  WinMessageBox(HWND_DESKTOP, owner, text.c_str(), "Quillday", 0, MB_OK | MB_ERROR);
}

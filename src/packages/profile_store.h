// SPDX-License-Identifier: GPL-2.0-or-later
// Storing settings in the folder's QUILLDAY.INI so that a store that fails
// is known and told: the writes through an opened profile are stored when
// it is closed, and a write can also be refused at once (a file that is not
// the user's to change), so every result counts until the close.
#pragma once

#include "pm/os2def.h"

struct PROFILESTORE {
  HINI Profile;
  int Error;  // why the first write failed (errno), 0 while every write is kept
};

// Opens QUILLDAY.INI for writes.
PROFILESTORE OpenProfileStore();

// Keeps the result of a write through store.Profile made by other means:
// a failure (FALSE, errno set to why or 0) is kept in the store.
void NoteStoreResult(PROFILESTORE* store, BOOL written);

// Writes a value of the program's application; a failure is kept in the store.
void StoreProfileData(PROFILESTORE* store, PCSZ key, const void* data, ULONG size);
void StoreProfileString(PROFILESTORE* store, PCSZ key, PCSZ text);

// Closes the profile, storing the writes: 0 when every one of them is
// stored, else why not (errno).
int CloseProfileStore(PROFILESTORE* store);

// Tells in a message box over owner that the settings could not be stored
// in QUILLDAY.INI, naming the file by its whole path and the reason.
void TellStoreFailure(HWND owner, int error);

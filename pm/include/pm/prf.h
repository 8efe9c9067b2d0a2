// SPDX-License-Identifier: GPL-2.0-or-later
// Profiles: application name -> key name -> value, kept in files of the
// binary profile format (docs/profile-format.md).
//
// HINI_USERPROFILE is the user's profile: $USER_INI when set, else
// ${XDG_CONFIG_HOME:-~/.config}/os2/OS2.INI. HINI_PROFILE queries the user
// profile, then the read-only system profile ($SYSTEM_INI, else
// /etc/xdg/os2/OS2SYS.INI); writes to it go to the user profile.
// A handle from PrfOpenProfile names a private profile file.
#pragma once

#include "pm/os2def.h"

#define HINI_PROFILE ((HINI)0)
#define HINI_USERPROFILE ((HINI)0xFFFFFFFFu)
#define HINI_SYSTEMPROFILE ((HINI)0xFFFFFFFEu)

// Opens a private profile by file name. A file that does not exist (also in
// a folder that does not exist) gives an empty profile that is created on the
// first write; a file that exists but cannot be read opens empty and is never
// written. A relative name is found from the current directory at each use.
// Handles on the same unchanged file share one copy of it in memory. Returns
// 0 only for a null or empty name (0 is also HINI_PROFILE, as on the
// platform).
HINI PrfOpenProfile(HAB hab, PCSZ pszFileName);
// Stores the values written through handles on the file since they were
// last stored, in one replacement of the file, and closes the handle. FALSE
// for a handle that PrfOpenProfile did not give or that is closed, and when
// the values could not be stored (the handle is closed all the same and the
// file stays as it was; errno says why, for the user to be told).
BOOL PrfCloseProfile(HINI hini);

// Copies at most *pulBufferMax bytes of the stored value into pBuffer and
// sets *pulBufferMax to the bytes copied. An absent key leaves the buffer and
// *pulBufferMax untouched and returns FALSE.
// A null pszApp names the list of application names, a null pszKey the list
// of key names of pszApp: each name with its NUL, the list ended by one more
// NUL (PrfQueryProfileSize gives its length).
BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer, PULONG pulBufferMax);

// Copies the stored string (cut to fit with its NUL) or, when the key is
// absent, pszDefault. Returns the bytes copied including the NUL (0 when
// nothing was copied: no buffer, ulBufferMax 0, or no value and no default).
// A stored value ends at its first NUL or, when it has none, at its end.
ULONG PrfQueryProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszDefault, PVOID pBuffer, ULONG ulBufferMax);

// Size of a stored value in bytes; FALSE when the key is absent.
BOOL PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen);

// Stores ulDataLen bytes (at most 65,535; more is refused). No data (null or
// length 0) deletes the key; a null key deletes the application. A write
// through an opened handle is seen at once by every handle on the file and
// stored when a handle on it is closed; a write to the user profile is
// stored at once. Storing is atomic; a damaged file is first kept beside
// itself as NAME.bak. A file that is not the user's to change (another
// user's, or not writable by its owner) is never written: the write fails.
// Writes to HINI_SYSTEMPROFILE fail. When a write that was to be stored
// fails, errno says why.
BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, const void* pData, ULONG ulDataLen);

// Stores the string with its terminating NUL; a null string deletes the key.
BOOL PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData);

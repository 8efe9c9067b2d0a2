// SPDX-License-Identifier: GPL-2.0-or-later
// Base services: directory search, modules, shared memory, system
// information and the speaker.
#pragma once

#include "pm/os2def.h"

// ---- Directory search -------------------------------------------------------
// Patterns use * and ? and match as on the platform's file systems: letter
// case is ignored. Names come back sorted by name (letter case ignored) and
// spelled as found. On this system a name starting with "." is hidden.

#define HDIR_SYSTEM ((HDIR)1)
#define HDIR_CREATE ((HDIR)0xFFFFFFFFu)

#define FILE_NORMAL 0x0000
#define FILE_READONLY 0x0001
#define FILE_HIDDEN 0x0002
#define FILE_SYSTEM 0x0004
#define FILE_DIRECTORY 0x0010
#define FILE_ARCHIVED 0x0020

#define FIL_STANDARD 1
// This layer's own level for callers that need only the names: it finds the
// same names in the same order as FIL_STANDARD, but asks the file system for
// no file's details, so its FILEFINDBUF3 entries hold only oNextEntryOffset,
// cchName and achName; every other field is 0.
#define FIL_NAMESONLY 0x0100

struct FDATE {
  USHORT day : 5;
  USHORT month : 4;
  USHORT year : 7;  // years since 1980
};

struct FTIME {
  USHORT twosecs : 5;
  USHORT minutes : 6;
  USHORT hours : 5;
};

struct FILEFINDBUF3 {
  ULONG oNextEntryOffset;
  FDATE fdateCreation;
  FTIME ftimeCreation;
  FDATE fdateLastAccess;
  FTIME ftimeLastAccess;
  FDATE fdateLastWrite;
  FTIME ftimeLastWrite;
  ULONG cbFile;
  ULONG cbFileAlloc;
  ULONG attrFile;
  UCHAR cchName;
  CHAR achName[256];
};
typedef FILEFINDBUF3* PFILEFINDBUF3;

// Starts a search. *phdir is HDIR_CREATE for a new handle (filled in on
// return) or HDIR_SYSTEM. ulAttribute FILE_NORMAL finds plain files only: no
// directories, hidden or system files. *pcFileNames is the number of entries
// wanted and receives the number returned. Returns NO_ERROR or
// ERROR_NO_MORE_FILES when nothing matches.
APIRET DosFindFirst(PCSZ pszFileSpec, HDIR* phdir, ULONG ulAttribute, PVOID pfindbuf, ULONG cbBuf, PULONG pcFileNames,
                    ULONG ulInfoLevel);
APIRET DosFindNext(HDIR hDir, PVOID pfindbuf, ULONG cbfindbuf, PULONG pcFilenames);
APIRET DosFindClose(HDIR hDir);

// ---- Modules ----------------------------------------------------------------
// "BPMCC", the custom control library, is built into the layer. Any other
// name is a reference module: a data-only resource container NAME.DLL in
// the current directory (docs/resource-module.md). No code is ever loaded.
// On failure the module name is copied into pszFailName (when given).
APIRET DosLoadModule(PSZ pszFailName, ULONG cbFailName, PCSZ pszModName, HMODULE* phmod);
APIRET DosFreeModule(HMODULE hmod);

// ---- Memory -----------------------------------------------------------------
#define PAG_READ 0x0001
#define PAG_WRITE 0x0002
#define PAG_EXECUTE 0x0004
#define PAG_COMMIT 0x0010
#define OBJ_TILE 0x0040
#define OBJ_GIVEABLE 0x0200
#define OBJ_GETTABLE 0x0100

// Giveable memory: whoever receives it (the clipboard, a DDE partner) owns
// it from then on and frees it with DosFreeMem.
APIRET DosAllocSharedMem(PVOID* ppb, PCSZ pszName, ULONG cb, ULONG flag);
APIRET DosFreeMem(PVOID pb);

// ---- System information -----------------------------------------------------
#define QSV_VERSION_MAJOR 11
#define QSV_VERSION_MINOR 12
#define QSV_VERSION_REVISION 13
#define QSV_MS_COUNT 14

APIRET DosQuerySysInfo(ULONG iStart, ULONG iLast, PVOID pBuf, ULONG cbBuf);

// ---- Speaker ----------------------------------------------------------------
APIRET DosBeep(ULONG frequency, ULONG duration);

// SPDX-License-Identifier: GPL-2.0-or-later
// Dynamic data exchange between windows: within one process window to
// window, between processes over the D-Bus session bus (docs/dde-dbus.md).
#pragma once

#include "pm/os2def.h"

#define WM_DDE_FIRST 0x00A0
#define WM_DDE_INITIATE 0x00A0
#define WM_DDE_REQUEST 0x00A1
#define WM_DDE_ACK 0x00A2
#define WM_DDE_DATA 0x00A3
#define WM_DDE_ADVISE 0x00A4
#define WM_DDE_UNADVISE 0x00A5
#define WM_DDE_POKE 0x00A6
#define WM_DDE_EXECUTE 0x00A7
#define WM_DDE_TERMINATE 0x00A8
#define WM_DDE_INITIATEACK 0x00A9
#define WM_DDE_LAST 0x00AF

#define DDEFMT_TEXT 0x0001

#define DDE_FACK 0x0001
#define DDE_FBUSY 0x0002
#define DDE_FNODATA 0x0004
#define DDE_FACKREQ 0x0008
#define DDE_FRESPONSE 0x0010
#define DDE_NOTPROCESSED 0x0020
#define DDE_FRESERVED 0x00C0
#define DDE_FAPPSTATUS 0xFF00

#define DDEPM_RETRY 0x00000001
#define DDEPM_NOFREE 0x00000002

struct CONVCONTEXT {
  ULONG cb;
  ULONG fsContext;
  ULONG idCountry;
  ULONG usCodepage;
  ULONG usLangID;
  ULONG usSubLangID;
};

// Arrives with WM_DDE_INITIATE and WM_DDE_INITIATEACK (mp2); mp1 is the
// partner's window.
struct DDEINIT {
  ULONG cb;
  PSZ pszAppName;
  PSZ pszTopic;
  ULONG offConvContext;
};
typedef DDEINIT* PDDEINIT;

// The record of every other DDE message (mp2), in giveable shared memory:
// the fixed fields, the item name at offszItemName, the data at offabData.
#pragma pack(push, 2)
struct DDESTRUCT {
  ULONG cbData;
  USHORT fsStatus;
  USHORT usFormat;
  USHORT offszItemName;
  USHORT offabData;
};
#pragma pack(pop)
static_assert(sizeof(DDESTRUCT) == 12, "DDESTRUCT fixed fields are 12 bytes");
typedef DDESTRUCT* PDDESTRUCT;

#define DDES_PSZITEMNAME(pddes) (((PSZ)(pddes)) + ((PDDESTRUCT)(pddes))->offszItemName)
#define DDES_PABDATA(pddes) (((BYTE*)(pddes)) + ((PDDESTRUCT)(pddes))->offabData)

// A DDESTRUCT in giveable shared memory, ready for WinDdePostMsg: the fixed
// fields, the item name with its terminator right behind them, then length
// bytes of data. Null when the memory cannot be had or the item name is too
// long for the 16-bit offset of the data.
PDDESTRUCT PmDdeNewStruct(USHORT format, PCSZ itemName, const void* data, ULONG length, USHORT status);

// Sends WM_DDE_INITIATE to every top-level window (this process's others,
// then other processes' over the bus) and returns when every answering
// server's WM_DDE_INITIATEACK has been delivered to hwndClient. An empty
// application or topic means "any".
BOOL WinDdeInitiate(HWND hwndClient, PCSZ pszAppName, PCSZ pszTopicName, const CONVCONTEXT* pcctxt);
// A server's answer to WM_DDE_INITIATE: WM_DDE_INITIATEACK to the client.
MRESULT WinDdeRespond(HWND hwndClient, HWND hwndServer, PCSZ pszAppName, PCSZ pszTopicName, const CONVCONTEXT* pcctxt);
// Posts a DDE message with its DDESTRUCT (or none); the memory passes to
// the receiver. The receiving window procedure may read it, free it or pass
// it on while it handles the message; whatever is left when the procedure
// returns is released by the window system, so it must not be kept.
BOOL WinDdePostMsg(HWND hwndTo, HWND hwndFrom, ULONG wm, PDDESTRUCT pddest, ULONG flOptions);

// SPDX-License-Identifier: GPL-2.0-or-later
// Basic types of the platform layer: fixed-width integers with the platform's
// names, handles, message parameters and the small records every call uses.
//
// Widths follow the platform, not the host: ULONG and LONG are 32 bits even on
// a 64-bit system; message parameters and results are pointer-sized because
// they carry pointers.
#pragma once

#include <cstddef>
#include <cstdint>

typedef uint32_t ULONG;
typedef int32_t LONG;
typedef uint16_t USHORT;
typedef int16_t SHORT;
typedef uint8_t UCHAR;
typedef uint8_t BYTE;
typedef char CHAR;
typedef ULONG BOOL;
typedef ULONG APIRET;
typedef void* PVOID;
typedef char* PSZ;
typedef const char* PCSZ;
typedef char* PCH;
typedef ULONG* PULONG;
typedef LONG* PLONG;
typedef uintptr_t ULONG_PTR;  // an address carried where the platform used a ULONG

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Handles are 32-bit numbers into the layer's tables; 0 is "none".
typedef ULONG LHANDLE;
typedef LHANDLE HWND;
typedef LHANDLE HAB;
typedef LHANDLE HMQ;
typedef LHANDLE HINI;
typedef LHANDLE HPS;
typedef LHANDLE HMODULE;
typedef LHANDLE HBITMAP;
typedef LHANDLE HDIR;
typedef LHANDLE HACCEL;
typedef LHANDLE HPOINTER;
#define NULLHANDLE ((LHANDLE)0)

// Message parameters and results.
typedef void* MPARAM;
typedef void* MRESULT;
typedef MRESULT (*PFNWP)(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

#define MPVOID ((MPARAM)0)
#define MPFROMP(p) ((MPARAM)(void*)(p))
#define MPFROMHWND(h) ((MPARAM)(uintptr_t)(ULONG)(h))
#define MPFROMLONG(l) ((MPARAM)(uintptr_t)(ULONG)(l))
#define MPFROMSHORT(s) ((MPARAM)(uintptr_t)(USHORT)(s))
#define MPFROM2SHORT(s1, s2) ((MPARAM)(uintptr_t)(((ULONG)(USHORT)(s1)) | (((ULONG)(USHORT)(s2)) << 16)))
#define MPFROMSH2CH(s, c1, c2) MPFROM2SHORT((s), ((USHORT)(UCHAR)(c1)) | (((USHORT)(UCHAR)(c2)) << 8))
#define PVOIDFROMMP(mp) ((void*)(mp))
#define HWNDFROMMP(mp) ((HWND)(ULONG)(uintptr_t)(mp))
#define LONGFROMMP(mp) ((ULONG)(uintptr_t)(mp))
#define SHORT1FROMMP(mp) ((USHORT)(ULONG)(uintptr_t)(mp))
#define SHORT2FROMMP(mp) ((USHORT)(((ULONG)(uintptr_t)(mp)) >> 16))
#define CHAR1FROMMP(mp) ((UCHAR)(ULONG)(uintptr_t)(mp))
#define CHAR3FROMMP(mp) ((UCHAR)(((ULONG)(uintptr_t)(mp)) >> 16))
#define CHAR4FROMMP(mp) ((UCHAR)(((ULONG)(uintptr_t)(mp)) >> 24))

#define MRFROMP(p) ((MRESULT)(void*)(p))
#define MRFROMLONG(l) ((MRESULT)(uintptr_t)(ULONG)(l))
#define MRFROMSHORT(s) ((MRESULT)(uintptr_t)(USHORT)(s))
#define MRFROM2SHORT(s1, s2) ((MRESULT)(uintptr_t)(((ULONG)(USHORT)(s1)) | (((ULONG)(USHORT)(s2)) << 16)))
#define LONGFROMMR(mr) ((ULONG)(uintptr_t)(mr))
#define SHORT1FROMMR(mr) ((USHORT)(ULONG)(uintptr_t)(mr))
#define SHORT2FROMMR(mr) ((USHORT)(((ULONG)(uintptr_t)(mr)) >> 16))
#define PVOIDFROMMR(mr) ((void*)(mr))

#define MAKEULONG(lo, hi) ((ULONG)(((ULONG)(USHORT)(lo)) | (((ULONG)(USHORT)(hi)) << 16)))
#define MAKELONG(lo, hi) ((LONG)MAKEULONG(lo, hi))
#define LOUSHORT(l) ((USHORT)(ULONG)(l))
#define HIUSHORT(l) ((USHORT)(((ULONG)(l)) >> 16))

// 16.16 fixed-point numbers.
typedef LONG FIXED;
#define MAKEFIXED(intpart, fractpart) ((FIXED)(((LONG)(intpart) << 16) + (USHORT)(fractpart)))
#define FIXEDINT(fx) ((SHORT)(((LONG)(fx)) >> 16))
#define FIXEDFRAC(fx) ((USHORT)((fx)&0xFFFF))

struct POINTL {
  LONG x;
  LONG y;
};
typedef POINTL* PPOINTL;

// A rectangle in the platform's coordinates: origin bottom-left, y up;
// xRight and yTop lie just outside it.
struct RECTL {
  LONG xLeft;
  LONG yBottom;
  LONG xRight;
  LONG yTop;
};
typedef RECTL* PRECTL;

struct SIZEF {
  FIXED cx;
  FIXED cy;
};

struct SIZEL {
  LONG cx;
  LONG cy;
};

// One message as WinGetMsg hands it out.
struct QMSG {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1;
  MPARAM mp2;
  ULONG time;
  POINTL ptl;
  ULONG reserved;
};
typedef QMSG* PQMSG;

// Special window handles.
#define HWND_DESKTOP ((HWND)1)
#define HWND_OBJECT ((HWND)2)
#define HWND_TOP ((HWND)3)
#define HWND_BOTTOM ((HWND)4)

// Return codes of the base services.
#define NO_ERROR 0
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_BAD_FORMAT 11
#define ERROR_NO_MORE_FILES 18
#define ERROR_INVALID_PARAMETER 87
#define ERROR_BUFFER_OVERFLOW 111
#define ERROR_NO_MORE_SEARCH_HANDLES 113
#define ERROR_MOD_NOT_FOUND 126
#define ERROR_INVALID_NAME 123

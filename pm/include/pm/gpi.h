// SPDX-License-Identifier: GPL-2.0-or-later
// Graphics: fonts, text measuring and drawing, colours, bitmaps.
//
// A presentation space works in pixels with the origin at the bottom-left of
// its window. It draws when it came from WinBeginPaint during a real paint
// and only measures otherwise. Text is code page 850.
#pragma once

#include "pm/os2def.h"

#define GPI_ERROR 0L
#define GPI_OK 1L
#define GPI_ALTERROR (-1L)

// Colours (GpiSetColor).
#define CLR_ERROR (-255L)
#define CLR_DEFAULT (-3L)
#define CLR_WHITE (-2L)
#define CLR_BLACK (-1L)
#define CLR_BACKGROUND 0L
#define CLR_BLUE 1L
#define CLR_RED 2L
#define CLR_PINK 3L
#define CLR_GREEN 4L
#define CLR_CYAN 5L
#define CLR_YELLOW 6L
#define CLR_NEUTRAL 7L
#define CLR_DARKGRAY 8L
#define CLR_DARKBLUE 9L
#define CLR_DARKRED 10L
#define CLR_DARKPINK 11L
#define CLR_DARKGREEN 12L
#define CLR_DARKCYAN 13L
#define CLR_BROWN 14L
#define CLR_PALEGRAY 15L

// ---- Fonts ------------------------------------------------------------------
#define FACESIZE 32

#define FATTR_SEL_ITALIC 0x0001
#define FATTR_SEL_UNDERSCORE 0x0002
#define FATTR_SEL_OUTLINE 0x0008
#define FATTR_SEL_STRIKEOUT 0x0010
#define FATTR_SEL_BOLD 0x0020

#define FATTR_TYPE_KERNING 0x0004
#define FATTR_TYPE_MBCS 0x0008
#define FATTR_TYPE_DBCS 0x0010
#define FATTR_TYPE_ANTIALIASED 0x0020

#define FATTR_FONTUSE_NOMIX 0x0002
#define FATTR_FONTUSE_OUTLINE 0x0004
#define FATTR_FONTUSE_TRANSFORMABLE 0x0008

// The attributes of a logical font; 56 bytes.
struct FATTRS {
  USHORT usRecordLength;
  USHORT fsSelection;
  LONG lMatch;
  CHAR szFacename[FACESIZE];
  USHORT idRegistry;
  USHORT usCodePage;
  LONG lMaxBaselineExt;
  LONG lAveCharWidth;
  USHORT fsType;
  USHORT fsFontUse;
};
static_assert(sizeof(FATTRS) == 56, "FATTRS is 56 bytes");

struct STR8 {
  CHAR str[8];
};

#define FONT_DEFAULT 1L
#define FONT_MATCH 2L

#define LCID_DEFAULT 0L

// Makes a logical font under local identifier lcid (1 to 254) from the
// attributes; a font made earlier under the same identifier is replaced.
// Returns FONT_MATCH when an installed face matched the face name,
// FONT_DEFAULT when it did not and the default font was substituted (the
// substitute is fontconfig's), GPI_ERROR on failure.
LONG GpiCreateLogFont(HPS hps, const STR8* pName, LONG lLcid, const FATTRS* pfat);
BOOL GpiDeleteSetId(HPS hps, LONG lLcid);
BOOL GpiSetCharSet(HPS hps, LONG llcid);
// The character box in 16.16 pixels: the font's em height is cy.
BOOL GpiSetCharBox(HPS hps, const SIZEF* psizfxBox);
// Extra space added to the advance of every blank drawn, 16.16 pixels.
BOOL GpiSetCharBreakExtra(HPS hps, FIXED BreakExtra);

#define TXTBOX_TOPLEFT 0L
#define TXTBOX_BOTTOMLEFT 1L
#define TXTBOX_TOPRIGHT 2L
#define TXTBOX_BOTTOMRIGHT 3L
#define TXTBOX_CONCAT 4L
#define TXTBOX_COUNT 5L

// The text box of lCount1 characters relative to the start point on the
// baseline: TXTBOX_TOPRIGHT is (advance width, ascent), TXTBOX_BOTTOMLEFT
// has the descent as a negative y, TXTBOX_CONCAT is where the next
// character would start.
BOOL GpiQueryTextBox(HPS hps, LONG lCount1, PCSZ pchString, LONG lCount2, POINTL* aptlPoints);

BOOL GpiMove(HPS hps, const POINTL* pptlPoint);
BOOL GpiQueryCurrentPosition(HPS hps, POINTL* pptlPoint);
// Draws the characters from the current position, which moves past them.
LONG GpiCharString(HPS hps, LONG lCount, PCSZ pchString);
BOOL GpiSetColor(HPS hps, LONG lColor);
LONG GpiQueryColor(HPS hps);
// This layer's own: text drawn while concealment is on is painted as usual
// but never told to a screen reader. A program draws what must stay unread
// with it (a hidden quiz answer), so that no colour of the page, whatever
// the palette, decides what is read aloud. Every paint starts with it off.
BOOL PmGpiSetConcealed(HPS hps, BOOL fConcealed);

// ---- Font enumeration ---------------------------------------------------------
#define QF_PUBLIC 0x0001
#define QF_PRIVATE 0x0002
#define QF_NO_GENERIC 0x0004
#define QF_NO_DEVICE 0x0008

// FONTMETRICS fsSelection and fsDefn bits.
#define FM_SEL_ITALIC 0x0001
#define FM_SEL_BOLD 0x0020
#define FM_DEFN_OUTLINE 0x0001

// A font's metrics; 228 bytes. Only the names and a few sizes are filled by
// this layer; the rest is zero.
struct FONTMETRICS {
  CHAR szFamilyname[FACESIZE];
  CHAR szFacename[FACESIZE];
  USHORT idRegistry;
  USHORT usCodePage;
  LONG lEmHeight;
  LONG lXHeight;
  LONG lMaxAscender;
  LONG lMaxDescender;
  LONG lLowerCaseAscent;
  LONG lLowerCaseDescent;
  LONG lInternalLeading;
  LONG lExternalLeading;
  LONG lAveCharWidth;
  LONG lMaxCharInc;
  LONG lEmInc;
  LONG lMaxBaselineExt;
  SHORT sCharSlope;
  SHORT sInlineDir;
  SHORT sCharRot;
  USHORT usWeightClass;
  USHORT usWidthClass;
  SHORT sXDeviceRes;
  SHORT sYDeviceRes;
  SHORT sFirstChar;
  SHORT sLastChar;
  SHORT sDefaultChar;
  SHORT sBreakChar;
  SHORT sNominalPointSize;
  SHORT sMinimumPointSize;
  SHORT sMaximumPointSize;
  USHORT fsType;
  USHORT fsDefn;
  USHORT fsSelection;
  USHORT fsCapabilities;
  LONG lSubscriptXSize;
  LONG lSubscriptYSize;
  LONG lSubscriptXOffset;
  LONG lSubscriptYOffset;
  LONG lSuperscriptXSize;
  LONG lSuperscriptYSize;
  LONG lSuperscriptXOffset;
  LONG lSuperscriptYOffset;
  LONG lUnderscoreSize;
  LONG lUnderscorePosition;
  LONG lStrikeoutSize;
  LONG lStrikeoutPosition;
  SHORT sKerningPairs;
  SHORT sFamilyClass;
  LONG lMatch;
  LONG FamilyNameAtom;
  LONG FaceNameAtom;
  BYTE panose[12];
};
static_assert(sizeof(FONTMETRICS) == 228, "FONTMETRICS is 228 bytes");

// The installed public fonts, one record per face and style, named as the
// platform names them ("Liberation Serif Bold"). With *plReqFonts 0 it
// returns the number of fonts; otherwise it fills up to *plReqFonts records
// of lMetricsLength bytes, sets *plReqFonts to the number filled and returns
// the number not returned. GPI_ALTERROR for bad arguments.
LONG GpiQueryFonts(HPS hps, ULONG flOptions, PCSZ pszFacename, PLONG plReqFonts, LONG lMetricsLength,
                   FONTMETRICS* afmMetrics);

// ---- Bitmaps ----------------------------------------------------------------
// Loads bitmap id of module hmod (0: the program's own resources), scaled to
// lWidth x lHeight pixels when both are non-zero. Returns 0 when there is no
// such bitmap.
HBITMAP GpiLoadBitmap(HPS hps, HMODULE hmod, ULONG id, LONG lWidth, LONG lHeight);
BOOL GpiDeleteBitmap(HBITMAP hbm);

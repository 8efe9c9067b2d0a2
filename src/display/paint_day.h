// SPDX-License-Identifier: GPL-2.0-or-later
// Painting the shown day into the client window: for every reading a
// centred bold title, the text and a reference line styled by its marker.
#pragma once

#include "pm/gpi.h"
#include "pm/os2def.h"

// Paints (paint non-zero) or only measures (0) the EntryList in the window;
// either way ScrollState's visible and text heights are set afresh and the
// window counts as painted.
void PaintDay(HWND hwnd, USHORT paint);

// Makes the face (cut to 31 characters) at size pixels, with the FATTR_SEL_*
// selection, the current font of the presentation space under local
// identifier 1. A face that is not installed is asked for once more in
// code page 65400 before the substitute is taken.
void SelectPackageFont(HPS hps, FATTRS* attrs, const char* face, SHORT size, USHORT selection);

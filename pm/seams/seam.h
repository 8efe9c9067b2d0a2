// SPDX-License-Identifier: GPL-2.0-or-later
// Test seams of the platform layer: what a test sets to drive the layer
// (a clock, a failing call, recorded message boxes and drawing). Only tests
// and the test drivers include this file; it is not part of the layer's
// interface (pm/include), so the program cannot reach it.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "pm/gpi.h"
#include "pm/os2def.h"
#include "seams/seam_calls.h"

// ---- Message boxes ------------------------------------------------------------
struct PmMessageBoxCall {
  HWND parent;
  HWND owner;
  std::string text;     // as passed, code page 850
  std::string caption;  // as passed
  ULONG id;
  ULONG style;
};
// While set, every WinMessageBox is recorded and answered by the handler
// instead of being shown; an empty function removes it.
void PmSeamInterceptMessageBoxes(std::function<ULONG(const PmMessageBoxCall&)> handler);

// ---- Clock ----------------------------------------------------------------------
// While set, PmTime returns what the function returns; an empty function
// restores the real clock.
void PmSeamSetClock(std::function<time_t()> clock);

// ---- System information -----------------------------------------------------------
// The version DosQuerySysInfo reports (QSV_VERSION_MAJOR, QSV_VERSION_MINOR).
void PmSeamSetSystemVersion(ULONG major, ULONG minor);
void PmSeamResetSystemVersion();

// ---- Modules and memory --------------------------------------------------------
// Makes DosLoadModule of this name fail (true) or behave normally (false).
void PmSeamFailModule(const std::string& moduleName, bool fail);
// Makes every DosAllocSharedMem fail while set.
void PmSeamFailSharedMemory(bool fail);

// ---- Failing calls ---------------------------------------------------------------
// Makes one of the layer's calls fail (true) or behave normally (false);
// the calls are listed in base/seam_calls.h.
void PmSeamFailCall(PmSeamCall call, bool fail);

// ---- Window system ----------------------------------------------------------------
// Runs after a dialog's controls exist and WM_INITDLG has been handled,
// before its modal loop starts, so a test can drive the dialog by messages
// (and end it with WinDismissDlg).
void PmSeamOnDialogCreated(std::function<void(HWND hwndDlg, ULONG idDlg)> hook);
// Handles every message waiting in the queue, and every Qt event, until
// nothing is left but WM_QUIT, which stays waiting for WinGetMsg.
void PmSeamPumpUntilIdle();
// True while the innermost window procedure running was handed a posted
// message by WinDispatchMsg, false when it was called by WinSendMsg (message
// recorders tell the two apart with it).
bool PmSeamDispatchingPosted();

// ---- Recording presentation space -------------------------------------------------
// A presentation space that draws nothing, measures with fixed metrics and
// records every GPI call made on it, for layout tests.
struct PmRecordingMetrics {
  // Advance width of one character in the current font; boxHeight is the
  // character box height in pixels (the font size), selection the FATTR_SEL_* flags.
  std::function<LONG(unsigned char c, LONG boxHeight, USHORT selection)> advance;
  // Ascent (TXTBOX_TOPRIGHT y) and descent for a character box height.
  std::function<LONG(LONG boxHeight)> ascent;
  std::function<LONG(LONG boxHeight)> descent;
};

// One recorded call and its numbers:
//   GpiMove               a, b: the point
//   GpiCharString         a, b: the start on the baseline; c: the colour; d: the break
//                         extra; text: the characters; selection: fsSelection of the font;
//                         concealed: drawn while PmGpiSetConcealed was on
//   GpiQueryTextBox       a: the width (TXTBOX_TOPRIGHT x); b: the ascent; c: the count;
//                         text: the characters measured
//   GpiSetCharBreakExtra  a: the extra (16.16)
//   GpiSetColor           a: the colour
//   GpiCreateLogFont      a: the lcid; b: the result; c: lMaxBaselineExt; d: lAveCharWidth;
//                         text: the face; selection, codepage and attrs: from the record
//   GpiSetCharBox         a, b: cx, cy (16.16)
//   GpiSetCharSet         a: the lcid
//   WinFillRect           a: the colour; rect: the rectangle
//   WinBeginPaint         rect: the rectangle handed back to paint
//   WinEndPaint, WinGetPS, WinReleasePS
struct PmGpiCall {
  std::string call;
  LONG a = 0, b = 0, c = 0, d = 0;
  std::string text;
  USHORT selection = 0;
  USHORT codepage = 0;
  FATTRS attrs = {};
  RECTL rect = {};
  bool concealed = false;
};

HPS PmSeamCreateRecordingPS(const PmRecordingMetrics& metrics);
void PmSeamDestroyRecordingPS(HPS hps);
const std::vector<PmGpiCall>& PmSeamRecordedCalls(HPS hps);
void PmSeamClearRecordedCalls(HPS hps);
// While set, WinBeginPaint and WinGetPS of this window hand out the
// recording presentation space instead of a real one (0 removes it). Each
// hand-out starts it with fresh attributes, as a cached presentation space
// starts every paint; WinEndPaint and WinReleasePS keep it for the test.
void PmSeamUseRecordingPS(HWND hwnd, HPS hpsRecording);
// Face names GpiCreateLogFont treats as installed on a recording
// presentation space (every other face gives FONT_DEFAULT).
void PmSeamSetInstalledFaces(const std::vector<std::string>& faces);

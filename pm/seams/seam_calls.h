// SPDX-License-Identifier: GPL-2.0-or-later
// Calls of the layer that a test can make fail on purpose, to see what the
// program does when each of them fails. Internal to pm: the layer only asks
// whether a call is to fail; tests set it through seams/seam.h.
#pragma once

enum class PmSeamCall {
  WinInitialize,
  WinCreateMsgQueue,
  WinRegisterClass,
  WinCreateStdWindow,
  WinStartTimer,
  WinCreateHelpInstance,
  WinAssociateHelpInstance,
  WinOpenClipbrd,
  WinEmptyClipbrd,
  FileWrite,  // every write of file contents (PmWriteAll)
  Count
};

// True while a test has made this call fail.
#ifdef PM_TEST_HOOKS
bool PmSeamCallFails(PmSeamCall call);
#else
// A build without the tests (an installed program) makes no call fail: the
// checks fold away and the program carries none of them.
constexpr bool PmSeamCallFails(PmSeamCall) { return false; }
#endif

// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/globals.h"

HMQ hmq = 0;
// ApplyHideMenu moves these four windows off the frame and back.
FRAMECONTROLS FrameControls = {0, 0, 0, 0};

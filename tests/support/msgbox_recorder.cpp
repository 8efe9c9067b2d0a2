// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/msgbox_recorder.h"

// Hooks the message-box seam for the recorder's lifetime; the callback captures this, so the
// destructor must unhook it.
MessageBoxRecorder::MessageBoxRecorder(ULONG answer) : answer_(answer) {
  PmSeamInterceptMessageBoxes([this](const PmMessageBoxCall& call) {
    calls_.push_back(call);
    return answer_;
  });
}

MessageBoxRecorder::~MessageBoxRecorder() { PmSeamInterceptMessageBoxes(nullptr); }

// SPDX-License-Identifier: GPL-2.0-or-later
// Records message boxes instead of showing them.
#pragma once

#include <vector>

#include "pm/msgbox.h"
#include "seams/seam.h"

// While it lives, every WinMessageBox is recorded (text, caption, style,
// owner...) and answered with answer(); on destruction the interceptor is
// removed.
class MessageBoxRecorder {
 public:
  explicit MessageBoxRecorder(ULONG answer = MBID_OK);
  ~MessageBoxRecorder();
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  const std::vector<PmMessageBoxCall>& calls() const { return calls_; }
  void setAnswer(ULONG answer) { answer_ = answer; }
  ULONG answer() const { return answer_; }

 private:
  std::vector<PmMessageBoxCall> calls_;
  ULONG answer_;
};

// SPDX-License-Identifier: GPL-2.0-or-later
// Calls that tests make fail on purpose (seams/seam_calls.h).
#include "seams/seam_calls.h"

#include <array>
#include <cstddef>

#include "seams/seam.h"

#ifdef PM_TEST_HOOKS
namespace {
std::array<bool, size_t(PmSeamCall::Count)> FailingCalls = {};
}  // namespace

void PmSeamFailCall(PmSeamCall call, bool fail) { FailingCalls[size_t(call)] = fail; }

bool PmSeamCallFails(PmSeamCall call) { return FailingCalls[size_t(call)]; }
#endif

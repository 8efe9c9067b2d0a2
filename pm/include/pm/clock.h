// SPDX-License-Identifier: GPL-2.0-or-later
// The time of day as the program reads it. Tests can set it: in-process
// through pm/seams/seam.h, and for a whole process (the end-to-end tests)
// through the variable QUILLDAY_CLOCK="YYYY-MM-DD hh:mm:ss", which starts
// the clock at that local time; only a build with the tests reads it (see
// pm/base/clock.cpp and docs/testing.md).
#pragma once

#include <ctime>

// The standard time of day in seconds, like time(); stores it in *t too when
// t is not null.
time_t PmTime(time_t* t);

// The time of day as the program reads it. Tests can set it (pm/seam.h).
#pragma once

#include <ctime>

// The standard time of day in seconds, like time(); stores it in *t too when
// t is not null.
time_t PmTime(time_t* t);

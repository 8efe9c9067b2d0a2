// The time of day as the program reads it; tests can set it.
#include "pm/clock.h"

#include <functional>

#include "pm/seam.h"

namespace {
std::function<time_t()> ClockOverride;
}

time_t PmTime(time_t* t) {
  time_t now = ClockOverride ? ClockOverride() : time(nullptr);
  if (t) *t = now;
  return now;
}

void PmSeamSetClock(std::function<time_t()> clock) { ClockOverride = std::move(clock); }

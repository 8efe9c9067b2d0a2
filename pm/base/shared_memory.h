// SPDX-License-Identifier: GPL-2.0-or-later
// The layer's table of giveable shared memory. Internal to the layer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pm/os2def.h"

// A number that names one live block of giveable memory for as long as it
// lives, 0 when pb is not such a block. A block freed and another given out
// at the same address get different numbers, so whoever remembered the
// number can tell the two apart.
uint64_t PmSharedBlockSerial(PVOID pb);

// What the table holds now: the blocks given out and not yet freed, and
// their bytes.
struct PmSharedMemoryUse {
  size_t blocks = 0;
  size_t bytes = 0;
};
PmSharedMemoryUse PmSharedMemoryInUse();

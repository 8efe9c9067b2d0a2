// SPDX-License-Identifier: GPL-2.0-or-later
// Giveable shared memory. The program, the clipboard and DDE partners all
// live in this process, so the standard allocator serves; the layer keeps a
// list of what it handed out so that freeing anything else is refused
// instead of corrupting the heap.
#include <cstdlib>
#include <map>

#include "base/shared_memory.h"
#include "pm/dos.h"
#include "seams/seam.h"

namespace {

struct SharedBlock {
  uint64_t serial;
  size_t size;
};

std::map<PVOID, SharedBlock> SharedBlocks;
uint64_t LastSerial = 0;
size_t SharedBytes = 0;
bool SharedMemoryFails = false;

}  // namespace

void PmSeamFailSharedMemory(bool fail) { SharedMemoryFails = fail; }

// Always committed, readable and writable, and zero-filled. Named shared
// memory is not offered: nothing here could find it by its name.
APIRET DosAllocSharedMem(PVOID* ppb, PCSZ pszName, ULONG cb, ULONG) {
  if (!ppb || pszName || cb == 0) return ERROR_INVALID_PARAMETER;
  if (SharedMemoryFails) return ERROR_NOT_ENOUGH_MEMORY;
  PVOID block = std::calloc(cb, 1);
  if (!block) return ERROR_NOT_ENOUGH_MEMORY;
  SharedBlocks[block] = SharedBlock{++LastSerial, cb};
  SharedBytes += cb;
  *ppb = block;
  return NO_ERROR;
}

APIRET DosFreeMem(PVOID pb) {
  const auto found = SharedBlocks.find(pb);
  if (found == SharedBlocks.end()) return ERROR_INVALID_PARAMETER;
  SharedBytes -= found->second.size;
  SharedBlocks.erase(found);
  std::free(pb);
  return NO_ERROR;
}

uint64_t PmSharedBlockSerial(PVOID pb) {
  const auto found = SharedBlocks.find(pb);
  return found == SharedBlocks.end() ? 0 : found->second.serial;
}

PmSharedMemoryUse PmSharedMemoryInUse() { return PmSharedMemoryUse{SharedBlocks.size(), SharedBytes}; }

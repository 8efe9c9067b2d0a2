// Giveable shared memory. The program, the clipboard and DDE partners all
// live in this process, so the standard allocator serves; the layer keeps a
// list of what it handed out so that freeing anything else is refused
// instead of corrupting the heap.
#include <cstdlib>
#include <set>

#include "pm/dos.h"
#include "pm/seam.h"

namespace {
std::set<PVOID> SharedBlocks;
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
  SharedBlocks.insert(block);
  *ppb = block;
  return NO_ERROR;
}

APIRET DosFreeMem(PVOID pb) {
  if (!SharedBlocks.erase(pb)) return ERROR_INVALID_PARAMETER;
  std::free(pb);
  return NO_ERROR;
}

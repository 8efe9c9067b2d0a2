// SPDX-License-Identifier: GPL-2.0-or-later
// Giveable shared memory: zero-filled blocks, refused frees, and the seam
// that makes allocation fail.
#include <gtest/gtest.h>

#include "pm/dos.h"
#include "seams/seam.h"

namespace {

// Checks that DosAllocSharedMem hands out zeroed blocks and that DosFreeMem takes back only the
// exact start of a live block, and only once. All requests use the same flags, so what differs is
// the size, the name and the failure seam. The seam stays as it was last set, so the test that
// uses it switches it off before it ends.
constexpr ULONG GiveableFlags = PAG_READ | PAG_WRITE | PAG_COMMIT | OBJ_GIVEABLE;

TEST(SharedMemoryTest, GivesZeroFilledMemoryThatFreesOnce) {
  PVOID block = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 64, GiveableFlags), NO_ERROR);
  ASSERT_NE(block, nullptr);
  const auto* bytes = static_cast<const unsigned char*>(block);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(bytes[i], 0) << i;
  // Writing the last byte shows that the block can be written to its full length.
  static_cast<char*>(block)[63] = 'x';
  EXPECT_EQ(DosFreeMem(block), NO_ERROR);
  EXPECT_EQ(DosFreeMem(block), ERROR_INVALID_PARAMETER);
}

TEST(SharedMemoryTest, RefusesToFreeWhatItDidNotGive) {
  int local = 0;
  EXPECT_EQ(DosFreeMem(&local), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosFreeMem(nullptr), ERROR_INVALID_PARAMETER);
  PVOID block = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 16, GiveableFlags), NO_ERROR);
  // An address inside a block is refused and leaves the block allocated, so the free after it
  // still succeeds.
  EXPECT_EQ(DosFreeMem(static_cast<char*>(block) + 1), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosFreeMem(block), NO_ERROR);
}

TEST(SharedMemoryTest, BadRequestsAndTheFailureSeamLeaveThePointerNull) {
  struct Row {
    const char* name;
    const char* memoryName;
    ULONG size;
    bool fail;
    APIRET rc;
  };
  const Row rows[] = {
      {"no bytes", nullptr, 0, false, ERROR_INVALID_PARAMETER},
      {"named memory", "\\SHAREMEM\\QD", 16, false, ERROR_INVALID_PARAMETER},
      {"allocation fails", nullptr, 16, true, ERROR_NOT_ENOUGH_MEMORY},
  };
  for (const Row& row : rows) {
    // Set for each row, so a row that expects a refused argument is not met by a simulated
    // failure.
    PmSeamFailSharedMemory(row.fail);
    PVOID block = nullptr;
    EXPECT_EQ(DosAllocSharedMem(&block, row.memoryName, row.size, GiveableFlags), row.rc) << row.name;
    EXPECT_EQ(block, nullptr) << row.name;
  }
  PmSeamFailSharedMemory(false);
  // With nowhere to store the address the request is refused before anything is written.
  EXPECT_EQ(DosAllocSharedMem(nullptr, nullptr, 16, GiveableFlags), ERROR_INVALID_PARAMETER);
}

}  // namespace

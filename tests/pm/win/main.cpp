// SPDX-License-Identifier: GPL-2.0-or-later
// The window-system tests' main: it creates nothing itself, since each test
// connects with WinInitialize, which makes the QApplication.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// SPDX-License-Identifier: GPL-2.0-or-later
#include "format_message.h"

#include <cstdarg>
#include <cstdio>

// Formats into a fixed buffer, so a message is cut after 511 bytes.
std::string FormatMessage(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

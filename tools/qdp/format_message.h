// SPDX-License-Identifier: GPL-2.0-or-later
// printf-style formatting into a std::string, for the tool's messages.
#pragma once

#include <string>

std::string FormatMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

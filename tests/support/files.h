// SPDX-License-Identifier: GPL-2.0-or-later
// Reading and writing whole files in tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The file's bytes; throws std::runtime_error when it cannot be read.
std::string ReadFileBytes(const std::string& path);
// Replaces the file with bytes; throws std::runtime_error when it cannot.
void WriteFileBytes(const std::string& path, std::string_view bytes);
bool FileExists(const std::string& path);
// The names in a folder, sorted by their bytes.
std::vector<std::string> FolderNames(const std::string& folder);

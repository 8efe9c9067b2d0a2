// Whole-file reading with a size bound, and writing that never leaves a
// half-written file behind.
#pragma once

#include <string>

// Reads the whole file into `bytes`. Files longer than `limit` bytes are
// refused. Returns false and says why in `error`.
bool ReadWholeFile(const std::string& path, size_t limit, std::string& bytes, std::string& error);

// Writes the bytes to a temporary file beside `path`, flushes it to disk and
// renames it over `path`; on any failure the temporary file is removed and
// `path` is untouched. Returns false and says why in `error`.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error);

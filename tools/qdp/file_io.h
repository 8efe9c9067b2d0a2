// SPDX-License-Identifier: GPL-2.0-or-later
// Whole-file reading with a size bound, and writing that never leaves a
// half-written file behind.
#pragma once

#include <string>

// What a file to read may be: any file that can be read to its end (a
// source may come through a pipe), or only a regular file (a package: a
// fifo or a device named like one is refused without waiting on it).
enum class FileKind { Any, RegularOnly };

// Opens the file for reading; -1 with the reason in `error` when it cannot
// be opened or is not of the kind asked for.
int OpenForReading(const std::string& path, FileKind kind, std::string& error);

// Reads the whole file into `bytes`. Files longer than `limit` bytes are
// refused. Returns false and says why in `error`.
bool ReadWholeFile(const std::string& path, size_t limit, std::string& bytes, std::string& error,
                   FileKind kind = FileKind::Any);

// False, saying why in `error`, when `path` names something a written file
// must not replace: anything but a regular file or a link to one (a fifo, a
// device, a folder, a link to one of them). A name not there yet, or a
// link to nothing, may be written.
bool IsReplaceableTarget(const std::string& path, std::string& error);

// Writes the bytes to a hidden, locked temporary file beside `path`, flushes
// it to disk and renames it over `path` (a link there is replaced, never
// followed); on any failure the temporary file is removed and `path` is
// untouched. A target IsReplaceableTarget refuses is left as it is. Temporaries left by a build that was killed are
// removed first. Returns false and says why in `error`.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error);

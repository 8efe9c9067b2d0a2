// SPDX-License-Identifier: GPL-2.0-or-later
// Replacing a whole file so that a crash, a kill or a full disk leaves
// either the old file or the new one, never a mixture or a cut-off file.
//
// The new bytes go to a hidden temporary file beside the old one
// (".NAME.XXXXXX"), are flushed to the disk and renamed over NAME. A rename
// replaces whatever bears the name, a symbolic link included, so a link
// planted in place of the file is never followed. While it is written the
// temporary file is locked (flock); temporaries of the same name left
// behind by a writer that was killed are removed when the file is next
// replaced, never one that a live writer holds.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

struct PmReplacement {
  int fd = -1;            // the temporary file, open for writing
  std::string path;       // the file it will replace
  std::string temporary;  // its own name until then
};

// Creates the locked temporary file beside path with the given permission
// bits, after removing stale temporaries of path (and of path + ".bak").
// False, with nothing created, when it cannot be made.
bool PmStartReplacement(PmReplacement& replacement, const std::string& path, mode_t mode);

// Flushes the temporary file to the disk and renames it over the file. When
// any step fails the temporary file is removed, the old file stays whole and
// the result is false.
bool PmFinishReplacement(PmReplacement& replacement);

// Closes and removes the temporary file; the old file stays as it was.
void PmAbandonReplacement(PmReplacement& replacement);

// The whole replacement in one call: bytes become the new contents of path.
// On failure (as for each call above) errno says why.
bool PmReplaceFile(const std::string& path, std::string_view bytes, mode_t mode);

// Writes all of bytes to fd (retrying short writes); false on an error.
bool PmWriteAll(int fd, std::string_view bytes);

// Permission bits for a new file: read and write for everyone the process's
// file-creation mask allows.
mode_t PmNewFileMode();

// True when name is a temporary file that PmStartReplacement makes for path
// or for path + ".bak": "." + the last part of path (+ ".bak") + "." and six
// letters or digits.
bool PmIsReplacementTemporary(const std::string& path, std::string_view name);

// Tomus's files in the user's folders: where they go (the XDG base
// directories) and how they are written (whole or not at all).
#pragma once

#include <string>

// $VARIABLE/tomus when VARIABLE holds an absolute path, else
// $HOME/FALLBACK/tomus; empty when neither is set.
std::string UserDirectory(const char* variable, const char* fallback);

// Writes bytes to a temporary file beside path and renames it over path,
// making the folder first; false when any step fails (then path is as it
// was and no temporary file is left).
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

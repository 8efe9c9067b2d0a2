// Tomus's files in the user's folders: where they go (the XDG base
// directories) and how they are written (whole or not at all).
#pragma once

#include <string>

// $VARIABLE/tomus when VARIABLE holds an absolute path, else
// $HOME/FALLBACK/tomus; empty when neither is set.
std::string UserDirectory(const char* variable, const char* fallback);

// Makes the folder, then replaces path with bytes through a hidden, locked
// temporary file beside it (pm/replace_file.h); false when any step fails
// (then path is as it was and no temporary file is left).
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

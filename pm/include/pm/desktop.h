// Where the program meets the desktop it is installed on: its installed data
// folder and whether a window system can be reached. Both are answered
// without starting the window system, so a program can decide what to do
// before it connects.
#pragma once

#include <string>

// The folder of the installed data, "share/quillday" beside the "bin" folder
// of the running program (so an installed tree can be moved as a whole);
// empty when the program does not run from such an installation, as in a
// build tree.
std::string PmInstalledDataDirectory();

// The same folder for a program at `executable`: its folder's parent joined
// with "share/quillday" when that is a folder, else empty.
std::string PmDataDirectoryBeside(const std::string& executable);

// False when the window system cannot be reached: no X display and no
// Wayland display for the platforms that need one. A platform that needs no
// display (QT_QPA_PLATFORM=offscreen, for pictures and tests) counts as
// reachable.
bool PmWindowSystemReachable();

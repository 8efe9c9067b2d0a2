// SPDX-License-Identifier: GPL-2.0-or-later
// Other programs started by this one, never through a shell: a program run
// for its result, whose output is read as it comes without blocking the
// caller (so a window can go on answering while it works), and a program
// started and left to run on its own; and this program's own standard
// streams, which every program of the project makes sure of first.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so
// that no file opened later becomes a standard stream and takes what is
// written to standard output or error (a Bible module opened as descriptor
// 2 took a progress report once). Called first in every main(), before
// anything is opened. Ends the program (status 127) when /dev/null cannot be
// opened: no file could then be opened safely.
void PmOpenStandardStreams();

struct PmChildProcess {
  pid_t pid = -1;   // the running child, -1 when none
  int output = -1;  // read end of its standard output, non-blocking
  int errors = -1;  // read end of its standard error, non-blocking
  int signal = 0;   // the signal that ended it, once PmProcessEnded saw it end; else 0
};

// The program `name` in the folder of the running program when it is there
// and executable, else `name` itself (to be looked for on PATH).
std::string PmProgramBeside(const std::string& name);

// The full path of `name` as the shell would find it: itself when it holds a
// '/', else the first executable file of that name in a PATH folder; empty
// when there is none.
std::string PmFindProgram(const std::string& name);

// Starts argv[0] (found as PmFindProgram says) with the arguments, standard
// input from /dev/null, standard output and error into pipes that
// PmReadProcessOutput reads. False, with nothing started, when the program
// cannot be found or started.
bool PmStartProcess(PmChildProcess& child, const std::vector<std::string>& argv);

// Appends to `output` and `errors` what the child wrote since the last
// call, without waiting. True while either pipe may still bring more.
bool PmReadProcessOutput(PmChildProcess& child, std::string& output, std::string& errors);

// Without waiting: true when the child has ended, with its exit code (128 +
// the signal number when a signal ended it, and that signal in
// child.signal); the pipes are then closed once read to the end. False
// while it runs.
bool PmProcessEnded(PmChildProcess& child, int* exitCode);

// Ends a child that still runs (SIGTERM, then SIGKILL after a second),
// collects it and closes the pipes.
void PmStopProcess(PmChildProcess& child);

// Starts argv[0] (found as PmFindProgram says) in a session of its own, with
// standard input and output on /dev/null, and leaves it to run: it outlives
// this program and is never left as a zombie. False when it cannot be
// started.
bool PmStartDetached(const std::vector<std::string>& argv);

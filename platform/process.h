// Command line, single-instance lock and the start of helper programs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

// The command line as one string, rebuilt from the arguments: words joined by one blank,
// a word holding a blank wrapped in double quotes.
void PltSetCommandLine(int argc, const char* const* argv);
const char* PltGetCommandLine();

// Single-instance lock named after the product. The lock is a file held with flock, so the
// kernel drops it when the process ends, however it ends.
enum : u16 { PLT_LOCK_TAKEN = 0, PLT_LOCK_EXISTS = 183, PLT_LOCK_FAILED = 1 };
u16 PltTakeInstanceLock(const char* name);
void PltReleaseInstanceLock();
// The lock file: VERDANT_LOCK_FILE, else $XDG_RUNTIME_DIR/<name>.lock, else
// /tmp/<name>-<uid>.lock. Tests set their own path (empty restores the default).
void PltSetInstanceLockPath(const char* path);

// Starts a helper program known by its DOS name ("error.exe") in the given host folder and
// does not wait for it. Unknown names are refused (returns 0); 1 when it was started.
u16 PltStartProgram(const char* dos_name, const char* host_folder);
// Tests record launches instead of running them.
typedef void (*PLT_LAUNCH_RECORDER)(const char* host_program, const char* host_folder);
void PltSetLaunchRecorder(PLT_LAUNCH_RECORDER recorder);

// Runs a host program found on the PATH with an argument vector (argv[0] its name, ended by a
// null; no shell), its standard input empty and its standard output to a host file (null: the
// caller's), and waits for it: its exit status, or -1 when it could not be started or was
// killed. For the data kit.
i32 PltRunProgram(const char* const* argv, const char* output_path);

// Runs work(i) for every item i below count in `copies` forked copies of the calling process
// (each starts from the caller's state and changes only its own), each copy taking the next item
// not yet taken whenever it is free; the bytes each item gives are gathered here in item order,
// so that they never depend on the number of copies or on which copy ran an item. With one copy or
// one item the items run here. False when a copy ends before it has given all its items' bytes. The
// caller must run no other thread meanwhile. For the data kit.
bool PltForEachInCopies(u32 count, u32 copies, const std::function<std::string(u32)>& work,
                        std::vector<std::string>* results);
// How many copies the data kit runs its work in: VERDANT_DATA_JOBS (1 to 64), else the
// processors the process may run on; PltSetDataJobs (1 to 64; 0: none) stands before both,
// for a copy that does its share of the work on one core.
u32 PltDataJobs();
void PltSetDataJobs(u32 jobs);

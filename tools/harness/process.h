// The program's whole process state for in-process runs of its code (the tests and the fuzz
// targets): every module back to its state at process start, headless, with one drive.
#pragma once

#include "core/types.h"

// Resets every module, then maps drive C: (fixed, current) to the host folder, keeps the
// single-instance lock file in it and gives the program the command line "verdant". The
// exit hook, the launch recorder and the clock are the caller's.
void DemoResetProcess(const char* drive_c_folder);

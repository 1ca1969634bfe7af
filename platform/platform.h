// Process-wide platform services: run mode and the single exit path.
#pragma once

#include "platform/types.h"

// Headless: no window, the virtual sound device, message boxes answered by script.
// Chosen by VERDANT_HEADLESS (1/0); without it, headless when no display is set.
bool PltIsHeadless();
void PltSetHeadless(bool headless);

// Every process exit goes through here. Standard streams are flushed first.
[[noreturn]] void PltExit(int code);

// Ends the process at once, without the exit handlers: for when what they would release is
// gone (the display's connection), so that none of them waits on it. Streams are flushed
// first; the single-instance lock goes with the process.
[[noreturn]] void PltExitAtOnce(int code);

// Tests intercept exits: the hook is called instead of ending the process and must not
// return normally (it throws); if it does return, the process ends anyway.
typedef void (*PLT_EXIT_HOOK)(int code);
void PltSetExitHook(PLT_EXIT_HOOK hook);

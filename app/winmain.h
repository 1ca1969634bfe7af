// The process entry with its refusals, and the exit path.
#pragma once

#include "core/types.h"

// Set by the entry and never changed: the program always runs full screen (PrtFullScreen,
// of the port layer, is 1).
// The main window's style (popup, visible, system menu) and the screen it asks for.
extern u32 PrtWindowStyle;
extern u16 PrtScreenWidth;
extern u16 PrtScreenHeight;
extern u16 PrtScreenBits;

int WinMain(void* instance, void* previous_instance, const char* command_line, int show);

void PrtParseCommandLine();
void PrtRefuseCdStart();
u16 PrtRunGame();
// Releases the display and input, leaves a pending fatal error in "error.txt" for the error
// viewer, and ends the process: status 1 after a fatal error or a failed display or input
// set-up, else 0.
[[noreturn]] void PrtExitProgram();
void PrtLaunchErrorViewer(const char* program);

// Progress hooks of the start-up and shutdown; they do nothing.
void PrtTraceHook(const char* text);
void PrtTraceHook2();
void PrtTraceHook3();

// Back to the state at process start (for tests).
void PrtResetModule();

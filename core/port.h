// The main window, its window procedure, the message pump that every waiting loop calls,
// and the locking of the display's two surfaces for the drawing code.
#pragma once

#include "core/types.h"

// The main window's handle; 0 until it is created.
extern u32 PrtMainWindow;
// Set by the process entry: 1 when the main window covers the whole screen.
extern u32 PrtFullScreen;
// The program instance handed to the process entry.
extern void* PrtInstance;
// The last activation notice: non-zero while the program is the active application.
extern u32 PrtAppActive;
// The first pixel of the surface locked last; rows are 1280 bytes apart.
extern u16* PrtFrameBuffer;

// Marks a screen rectangle to be drawn again (the screen layer installs its dirty-rectangle
// call); unset, nothing is drawn again.
void PrtSetRepaintHook(i16 (*mark)(i16 x, i16 y, i16 w, i16 h));

// Creates the main window titled "The Verdant": 1 on success, 0 on failure.
u32 PrtCreateMainWindow(void* instance);
i32 PrtMainWindowProc(u32 window, u32 message, u32 wparam, i32 lparam);
// Hands every waiting window notice to its procedure, then services the sound streams once.
void PrtPumpMessages();
// Waits until input or a window notice arrives or timeout_ms pass, without using the processor
// (at once when a notice waits already); a loop with nothing to do calls it before its next pass.
void PrtWaitMessage(u32 timeout_ms);

// Lock and unlock the back and the primary surface. While the program is not the active
// application they leave the surfaces alone (nothing is locked and nothing is shown), but
// still point PrtFrameBuffer at the pixels of the surface asked for: those stay valid for
// the whole run, so drawing goes on into the intended surface and reaches the screen with
// the full repaint that follows the next activation.
void PrtLockBackBuffer();
void PrtUnlockBackBuffer();
void PrtLockPrimary();
void PrtUnlockPrimary();

// Destroys the main window (the game main does so when the display or input set-up fails).
void PrtDestroyMainWindow();
// Stops the main window's timer 0 (the exit path).
void PrtKillMainWindowTimer();

// Back to the state at process start (for tests).
void PrtResetPortModule();

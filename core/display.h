// The display set-up: 640 x 480 at 16 bits with a primary (shown) surface and an off-screen
// back surface into which everything is drawn; the pixel layout the display uses (5-6-5 or
// 5-5-5) and its transparent colour; the vertical-blank wait; the release at exit.
#pragma once

#include "core/types.h"

// 16 for the 5-6-5 layout, 15 for 5-5-5 (16 before the set-up).
extern u32 DspColourDepth;
// Magenta in the layout: 0xF81F in 5-6-5, 0x7C1F in 5-5-5 (0xF81F before the set-up).
extern u16 DspColourKey;

// 1 on success, 0 on any failure (what was made stays for DspRelease).
u32 DspInit(u32 full_screen, u32 reserved);
u32 DspIsReady();
// Blocks until the next vertical blank of the display: 1, or 0 at once when there is no
// display or it has no retrace (headless), so that the refresh measurement keeps its defaults.
u32 DspWaitVerticalBlank();
void DspRelease();

// The surfaces, for the port's locks (0 when absent).
u32 DspGetPrimarySurface();
u32 DspGetBackSurface();
// Restores the primary, then the back surface, after the display was lost.
void DspRestoreSurfaces();
// Copies a changed rectangle (right and bottom exclusive) from the back surface to the same
// place on the primary: 1 on success, 0 when it failed (restore, then try once more).
u32 DspBlitToPrimary(i16 left, i16 top, i16 right, i16 bottom);
// Shows the primary: the screen layer calls it once after the copies of a flush.
void DspPresent();

// Back to the state at process start (for tests).
void DspResetModule();

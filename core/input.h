// Keyboard and mouse: the two devices and their raw reads, the timed mouse samples of the
// swing and the mouse calibration, and a cursor and key layer in the manner of a real-mode
// mouse driver and keyboard handler.
#pragma once

#include "core/types.h"

// One timed sample: motion in the device's raw counts and the button bits (bit 0 the first
// button, bit 1 the second).
struct MOUSE_SAMPLE {
  i16 x;
  i16 y;
  u16 buttons;
};

// Device layer.
u32 InpInitDirectInput();
void InpReleaseDirectInput();
void InpScanKeyboard();
// The immediate button bits, never exchanged.
void InpGetMouseButtons(u16* buttons);

// Timed samples. 0: no sample; 1: an empty sample of a silent mouse, or a real sample after
// which no records remain; n + 1: a real sample with n records still pending.
i16 InpReadMouseBuffered(MOUSE_SAMPLE* sample);
void InpNoteSampleInterval(u32 time);
// Scales each axis so that the calibrated extreme of its direction gives 256.
void InpScaleMouseMotion(i16* x, i16* y);
// min x, max x, min y, max y.
void InpSetMouseCalibration(const i16 block[4]);
u16 InpDrainMouseBuffer();
void InpResetMouseBuffer();
// The report-interval estimate starts again (the tick clock's start calls it).
void InpStartReportInterval();
// The accepted sum and count of the report-interval estimate, in ticks.
i32 InpGetReportIntervalSum();
u32 InpGetReportIntervalCount();
// Its bounds and its two previous intervals, in ticks.
void InpGetReportIntervalBounds(u32* lower, u32* upper, i32* previous1, i32* previous2);
// Time of the last sample given, in ticks of the system clock.
u32 InpGetLastSampleTime();
// The swing's sampling interval in ticks, pushed by the swing when it measures it (29826, 25
// ms, until then): a gap of more than one and a half intervals gives an empty sample.
void InpSetSampleInterval(u32 ticks);

// Cursor and key layer.
u16 InpMouseReset();
u16 InpRemoveMouse();
void InpGetMouseStatus(u32* status);
void InpReadMouse(u16* buttons, i16* x, i16* y);
// The pointer's position as the last read left it, reading nothing.
void InpGetCursorPosition(i16* x, i16* y);
void InpSetMouseWindow(i16 min_x, i16 min_y, i16 max_x, i16 max_y);
void InpSetMousePosition(i16 x, i16 y);
void InpClearMouseMotion(i16* x, i16* y);
// 1 = buttons as the device reports them, 0 = the two buttons exchanged.
u16 InpSetMouseButtonSwap(u16 flag);
u16 InpInstallKeyboard();
void InpRemoveKeyboard();
u16 InpIsKeyboardInstalled();
// 1 when this scan saw a new key.
u16 InpKeyPressed();
// The waiting key's character code (0 for keys without one, and when no key waits).
u8 InpGetKey();
u8 InpReadKey();
void InpClearKey();
void InpClearKeyboard();
void InpWaitKeyOrButton();

// Back to the state at process start (for tests).
void InpResetModule();

// The input devices: the system keyboard as a table of 256 key bytes by PC set-1 scan code,
// and the system mouse with its immediate state and a buffer of timed records. Both are
// foreground devices: they can be acquired only while the main window is active, and losing
// the focus unacquires them.
#pragma once

#include "platform/types.h"

enum : u32 { PLT_DEVICE_KEYBOARD = 1, PLT_DEVICE_MOUSE = 2 };

// Results of the device calls. OK and OVERFLOW are successes; OVERFLOW tells that records
// were lost because the buffer was full when they came.
enum : u32 {
  PLT_DEVICE_OK = 0,
  PLT_DEVICE_OVERFLOW = 1,
  PLT_DEVICE_FAILED = 2,        // no input object, no such device, or the step was refused
  PLT_DEVICE_NOT_ACQUIRED = 3,  // the device is not acquired (another window has the focus)
};
inline bool PltDeviceSucceeded(u32 result) { return result <= PLT_DEVICE_OVERFLOW; }

// Set-up, in the order the program makes it; each step fails when an earlier one is missing.
u32 PltInputCreate();
u32 PltInputDeviceCreate(u32 device);
u32 PltInputDeviceSetFormat(u32 device);
u32 PltInputDeviceSetCooperation(u32 device, u32 window, bool exclusive);
// The number of mouse records the device keeps between reads (0 keeps none).
u32 PltInputDeviceSetBufferSize(u32 device, u32 records);
u32 PltInputDeviceAcquire(u32 device);
u32 PltInputDeviceUnacquire(u32 device);
void PltInputDeviceRelease(u32 device);
void PltInputRelease();

// Key bytes by set-1 scan code (extended keys 128 + code): bit 7 set while held.
u32 PltKeyboardGetState(u8 keys[256]);
// By scan code, 1 for each key pressed while the keyboard was acquired since the last call (a
// key released and pressed again, or tapped, between two reads of the state; read after the
// state, it pumps no events): the presses are taken, whether the device is readable or not.
u32 PltKeyboardTakePresses(u8 pressed[256]);

// The mouse's immediate state: motion since the last immediate read, buttons (bit 7 set =
// down).
struct PLT_MOUSE_STATE {
  i32 x, y, z;
  u8 buttons[4];
};
u32 PltMouseGetState(PLT_MOUSE_STATE* state);

// Buffered mouse records. Motion is gathered into reports on a fixed grid of
// PLT_MOUSE_REPORT_MS milliseconds of the platform clock: each report holds at most one x and
// one y record, stamped with the grid time at which it began; a button change is reported at
// once, in the report of its grid slot, with the motion gathered before it.
enum : u32 {
  PLT_MOUSE_X = 0,
  PLT_MOUSE_Y = 4,
  PLT_MOUSE_Z = 8,
  PLT_MOUSE_BUTTON0 = 12,
  PLT_MOUSE_BUTTON1 = 13,
  PLT_MOUSE_BUTTON2 = 14,
  PLT_MOUSE_REPORT_MS = 8,
};
struct PLT_MOUSE_RECORD {
  u32 offset;   // PLT_MOUSE_*
  u32 data;     // motion (signed) or button byte (0x80 down)
  u32 time_ms;  // platform clock
  u32 sequence;
};
// Takes up to *count records (the number taken comes back in *count).
u32 PltMouseGetData(PLT_MOUSE_RECORD* records, u32* count);

// What SDL or the input script reports, at platform time now_ms.
void PltKeyboardFeed(u8 scan_code, bool down);
void PltMouseFeedMotion(i32 dx, i32 dy, u32 now_ms);
void PltMouseFeedButton(u32 button, bool down, u32 now_ms);  // button 0, 1 or 2
// Closes the reports whose grid slot has ended by now_ms.
void PltMouseCloseReports(u32 now_ms);
// When the open report closes (false when none is open).
bool PltMouseReportCloses(u32* at_ms);
// Focus changes from the window: losing it unacquires both devices.
void PltDevicesFocusChanged(bool active);

// Set-1 scan code of an SDL scancode (0 for keys without one), and of a key name of the
// input script ("a", "escape", "up", "kp8", "f11", "lshift", ... or a decimal code).
u8 PltScanCodeFromSdl(i32 sdl_scancode);
u8 PltScanCodeFromName(const char* name);

// Tests: make one set-up step fail from now on (0 lets every step succeed again).
enum : u32 {
  PLT_INPUT_FAULT_NONE = 0,
  PLT_INPUT_FAULT_CREATE,
  PLT_INPUT_FAULT_DEVICE,
  PLT_INPUT_FAULT_FORMAT,
  PLT_INPUT_FAULT_COOPERATION,
  PLT_INPUT_FAULT_ACQUIRE_KEYBOARD,
  PLT_INPUT_FAULT_ACQUIRE_MOUSE,
};
void PltInputSetFault(u32 fault);
// Tests: a record straight into the mouse buffer, as if the device had reported it.
void PltMouseQueueRecord(u32 offset, u32 data, u32 time_ms);

// Back to the state at process start (for tests).
void PltResetDevices();

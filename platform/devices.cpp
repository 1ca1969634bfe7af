/*
 * Holds the keyboard and mouse state the program reads, filled by the feed functions. A device
 * becomes readable once it is created, given a format and a cooperation window, and acquired;
 * losing the focus takes the last step back. Held keys and buttons are tracked all the time, but
 * fed motion, fed mouse records and key presses are collected only while the device is acquired.
 * Motion gathers in one open report, which PltEmitReport turns into records in a bounded queue
 * that PltMouseGetData drains.
 */
#include "platform/devices.h"

#include <SDL.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/window.h"

namespace {
// The set-up steps a device has passed. Creating or releasing it assigns a fresh value, so format
// and cooperation must be set again before the next acquire; unacquiring clears only the acquired
// flag.
struct PLT_DEVICE {
  bool created = false;
  bool formatted = false;
  bool cooperating = false;
  bool acquired = false;
  u32 window = 0;
};

// A null name keeps an entry out of the lookup by name while its SDL scancode still maps. Both
// lookups scan the table in order and take the first match.
struct PLT_KEY {
  SDL_Scancode sdl;
  u8 code;
  const char* name;
};

// Keys by physical position: SDL scancode, set-1 scan code, name in input scripts.
const PLT_KEY plt_keys[] = {
    {SDL_SCANCODE_ESCAPE, 1, "escape"},
    {SDL_SCANCODE_1, 2, "1"},
    {SDL_SCANCODE_2, 3, "2"},
    {SDL_SCANCODE_3, 4, "3"},
    {SDL_SCANCODE_4, 5, "4"},
    {SDL_SCANCODE_5, 6, "5"},
    {SDL_SCANCODE_6, 7, "6"},
    {SDL_SCANCODE_7, 8, "7"},
    {SDL_SCANCODE_8, 9, "8"},
    {SDL_SCANCODE_9, 10, "9"},
    {SDL_SCANCODE_0, 11, "0"},
    {SDL_SCANCODE_MINUS, 12, "minus"},
    {SDL_SCANCODE_EQUALS, 13, "equals"},
    {SDL_SCANCODE_BACKSPACE, 14, "backspace"},
    {SDL_SCANCODE_TAB, 15, "tab"},
    {SDL_SCANCODE_Q, 16, "q"},
    {SDL_SCANCODE_W, 17, "w"},
    {SDL_SCANCODE_E, 18, "e"},
    {SDL_SCANCODE_R, 19, "r"},
    {SDL_SCANCODE_T, 20, "t"},
    {SDL_SCANCODE_Y, 21, "y"},
    {SDL_SCANCODE_U, 22, "u"},
    {SDL_SCANCODE_I, 23, "i"},
    {SDL_SCANCODE_O, 24, "o"},
    {SDL_SCANCODE_P, 25, "p"},
    {SDL_SCANCODE_LEFTBRACKET, 26, "lbracket"},
    {SDL_SCANCODE_RIGHTBRACKET, 27, "rbracket"},
    {SDL_SCANCODE_RETURN, 28, "enter"},
    {SDL_SCANCODE_LCTRL, 29, "lctrl"},
    {SDL_SCANCODE_A, 30, "a"},
    {SDL_SCANCODE_S, 31, "s"},
    {SDL_SCANCODE_D, 32, "d"},
    {SDL_SCANCODE_F, 33, "f"},
    {SDL_SCANCODE_G, 34, "g"},
    {SDL_SCANCODE_H, 35, "h"},
    {SDL_SCANCODE_J, 36, "j"},
    {SDL_SCANCODE_K, 37, "k"},
    {SDL_SCANCODE_L, 38, "l"},
    {SDL_SCANCODE_SEMICOLON, 39, "semicolon"},
    {SDL_SCANCODE_APOSTROPHE, 40, "apostrophe"},
    {SDL_SCANCODE_GRAVE, 41, "grave"},
    {SDL_SCANCODE_LSHIFT, 42, "lshift"},
    {SDL_SCANCODE_BACKSLASH, 43, "backslash"},
    {SDL_SCANCODE_NONUSHASH, 43, nullptr},  // the same key on ISO keyboards
    {SDL_SCANCODE_Z, 44, "z"},
    {SDL_SCANCODE_X, 45, "x"},
    {SDL_SCANCODE_C, 46, "c"},
    {SDL_SCANCODE_V, 47, "v"},
    {SDL_SCANCODE_B, 48, "b"},
    {SDL_SCANCODE_N, 49, "n"},
    {SDL_SCANCODE_M, 50, "m"},
    {SDL_SCANCODE_COMMA, 51, "comma"},
    {SDL_SCANCODE_PERIOD, 52, "period"},
    {SDL_SCANCODE_SLASH, 53, "slash"},
    {SDL_SCANCODE_RSHIFT, 54, "rshift"},
    {SDL_SCANCODE_KP_MULTIPLY, 55, "kpmultiply"},
    {SDL_SCANCODE_LALT, 56, "lalt"},
    {SDL_SCANCODE_SPACE, 57, "space"},
    {SDL_SCANCODE_CAPSLOCK, 58, "capslock"},
    {SDL_SCANCODE_F1, 59, "f1"},
    {SDL_SCANCODE_F2, 60, "f2"},
    {SDL_SCANCODE_F3, 61, "f3"},
    {SDL_SCANCODE_F4, 62, "f4"},
    {SDL_SCANCODE_F5, 63, "f5"},
    {SDL_SCANCODE_F6, 64, "f6"},
    {SDL_SCANCODE_F7, 65, "f7"},
    {SDL_SCANCODE_F8, 66, "f8"},
    {SDL_SCANCODE_F9, 67, "f9"},
    {SDL_SCANCODE_F10, 68, "f10"},
    {SDL_SCANCODE_NUMLOCKCLEAR, 69, "numlock"},
    {SDL_SCANCODE_SCROLLLOCK, 70, "scrolllock"},
    {SDL_SCANCODE_KP_7, 71, "kp7"},
    {SDL_SCANCODE_KP_8, 72, "kp8"},
    {SDL_SCANCODE_KP_9, 73, "kp9"},
    {SDL_SCANCODE_KP_MINUS, 74, "kpminus"},
    {SDL_SCANCODE_KP_4, 75, "kp4"},
    {SDL_SCANCODE_KP_5, 76, "kp5"},
    {SDL_SCANCODE_KP_6, 77, "kp6"},
    {SDL_SCANCODE_KP_PLUS, 78, "kpplus"},
    {SDL_SCANCODE_KP_1, 79, "kp1"},
    {SDL_SCANCODE_KP_2, 80, "kp2"},
    {SDL_SCANCODE_KP_3, 81, "kp3"},
    {SDL_SCANCODE_KP_0, 82, "kp0"},
    {SDL_SCANCODE_KP_PERIOD, 83, "kpperiod"},
    {SDL_SCANCODE_NONUSBACKSLASH, 86, "nonusbackslash"},
    {SDL_SCANCODE_F11, 87, "f11"},
    {SDL_SCANCODE_F12, 88, "f12"},
    {SDL_SCANCODE_KP_ENTER, 156, "kpenter"},
    {SDL_SCANCODE_RCTRL, 157, "rctrl"},
    {SDL_SCANCODE_KP_DIVIDE, 181, "kpdivide"},
    {SDL_SCANCODE_PRINTSCREEN, 183, "printscreen"},
    {SDL_SCANCODE_RALT, 184, "ralt"},
    {SDL_SCANCODE_PAUSE, 197, "pause"},
    {SDL_SCANCODE_HOME, 199, "home"},
    {SDL_SCANCODE_UP, 200, "up"},
    {SDL_SCANCODE_PAGEUP, 201, "pageup"},
    {SDL_SCANCODE_LEFT, 203, "left"},
    {SDL_SCANCODE_RIGHT, 205, "right"},
    {SDL_SCANCODE_END, 207, "end"},
    {SDL_SCANCODE_DOWN, 208, "down"},
    {SDL_SCANCODE_PAGEDOWN, 209, "pagedown"},
    {SDL_SCANCODE_INSERT, 210, "insert"},
    {SDL_SCANCODE_DELETE, 211, "delete"},
    {SDL_SCANCODE_LGUI, 219, "lgui"},
    {SDL_SCANCODE_RGUI, 220, "rgui"},
    {SDL_SCANCODE_APPLICATION, 221, "menu"},
};

bool plt_input_created = false;
PLT_DEVICE plt_keyboard, plt_mouse;
u32 plt_fault = PLT_INPUT_FAULT_NONE;

u8 plt_keys_down[256];  // what the keyboard holds, acquired or not
u8 plt_keys_pressed[256];  // pressed while acquired, since the last taking of the presses

// 0x80 while held, in the order of PLT_MOUSE_BUTTON0 to PLT_MOUSE_BUTTON2; kept up to date while
// the mouse is not acquired too.
u8 plt_buttons_down[3];
i32 plt_motion_x = 0, plt_motion_y = 0;  // since the last immediate read
u32 plt_buffer_size = 0;
std::deque<PLT_MOUSE_RECORD> plt_records;
bool plt_overflow = false;
// Counts queued records, not dropped ones; the first gets 1. Clearing the buffer does not restart
// it.
u32 plt_sequence = 0;

// The report being gathered: its grid time and motion; the earliest time the next report
// may take.
bool plt_report_open = false;
u32 plt_report_time = 0;
i32 plt_report_x = 0, plt_report_y = 0;
// False until a report has been emitted since the last clearing; plt_next_report_time counts for
// nothing before that.
bool plt_grid_started = false;
u32 plt_next_report_time = 0;

// Null before PltInputCreate as well as for an unknown device, which is how the set-up calls fail
// without the input object.
PLT_DEVICE* PltDevice(u32 device) {
  if (!plt_input_created) return nullptr;
  if (device == PLT_DEVICE_KEYBOARD) return &plt_keyboard;
  if (device == PLT_DEVICE_MOUSE) return &plt_mouse;
  return nullptr;
}

// A device that may be read: its result when it may not.
u32 PltReadable(const PLT_DEVICE& d) {
  if (!plt_input_created || !d.created || !d.formatted) return PLT_DEVICE_FAILED;
  return d.acquired ? PLT_DEVICE_OK : PLT_DEVICE_NOT_ACQUIRED;
}

// In SDL's relative mode the cursor is hidden and motion is still reported when it would have
// reached the window's edge.
void PltSetRelativeMode(bool on) {
  if (PltGetSdlWindow()) SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

void PltPushRecord(u32 offset, u32 data, u32 time_ms) {
  // A full buffer keeps the old records and drops the new one. With a size of 0 every record is
  // dropped and counts as an overflow.
  if (plt_records.size() >= plt_buffer_size) {
    plt_overflow = true;
    return;
  }
  plt_records.push_back({offset, data, time_ms, ++plt_sequence});
}

// The grid time a report starting now may take.
u32 PltReportTimeFor(u32 now_ms) {
  u32 slot = now_ms - now_ms % PLT_MOUSE_REPORT_MS;
  // Time 21 rounds down to slot 16. If a report for 16 has already gone out, the next one takes
  // 24, although that lies ahead of the clock. The signed difference keeps this right across the
  // wrap.
  if (plt_grid_started && static_cast<i32>(plt_next_report_time - slot) > 0)
    slot = plt_next_report_time;
  return slot;
}

void PltEmitReport() {
  if (!plt_report_open) return;
  // An axis whose motion cancels out, say +3 then -3, gives no record. The report still uses up
  // its slot, so later reports are stamped at least 8 ms after it.
  if (plt_report_x) PltPushRecord(PLT_MOUSE_X, static_cast<u32>(plt_report_x), plt_report_time);
  if (plt_report_y) PltPushRecord(PLT_MOUSE_Y, static_cast<u32>(plt_report_y), plt_report_time);
  plt_grid_started = true;
  plt_next_report_time = plt_report_time + PLT_MOUSE_REPORT_MS;
  plt_report_open = false;
  plt_report_x = plt_report_y = 0;
}

// Also forgets the half-gathered report and the grid, so the next report may take the current slot
// again. Held buttons and the sequence count stay.
void PltClearMouseBuffer() {
  plt_records.clear();
  plt_overflow = false;
  plt_report_open = false;
  plt_report_x = plt_report_y = 0;
  plt_grid_started = false;
  plt_motion_x = plt_motion_y = 0;
}

void PltUnacquire(PLT_DEVICE& d) {
  if (!d.acquired) return;
  d.acquired = false;
  if (&d == &plt_mouse) {
    PltClearMouseBuffer();
    PltSetRelativeMode(false);
  }
}
}  // namespace

u32 PltInputCreate() {
  if (plt_fault == PLT_INPUT_FAULT_CREATE) return PLT_DEVICE_FAILED;
  plt_input_created = true;
  return PLT_DEVICE_OK;
}

u32 PltInputDeviceCreate(u32 device) {
  PLT_DEVICE* d = PltDevice(device);
  if (!d || plt_fault == PLT_INPUT_FAULT_DEVICE) return PLT_DEVICE_FAILED;
  *d = PLT_DEVICE{};
  d->created = true;
  return PLT_DEVICE_OK;
}

u32 PltInputDeviceSetFormat(u32 device) {
  PLT_DEVICE* d = PltDevice(device);
  if (!d || !d->created || plt_fault == PLT_INPUT_FAULT_FORMAT) return PLT_DEVICE_FAILED;
  d->formatted = true;
  return PLT_DEVICE_OK;
}

u32 PltInputDeviceSetCooperation(u32 device, u32 window, bool exclusive) {
  (void)exclusive;  // the program holds the mouse alone either way while it has the focus
  PLT_DEVICE* d = PltDevice(device);
  if (!d || !d->created || !PltIsWindow(window) || plt_fault == PLT_INPUT_FAULT_COOPERATION)
    return PLT_DEVICE_FAILED;
  d->cooperating = true;
  d->window = window;
  return PLT_DEVICE_OK;
}

u32 PltInputDeviceSetBufferSize(u32 device, u32 records) {
  PLT_DEVICE* d = PltDevice(device);
  if (!d || !d->created || device != PLT_DEVICE_MOUSE) return PLT_DEVICE_FAILED;
  // The size is tested only when a record is pushed, so records already queued beyond a smaller
  // size can still be read. It is kept apart from PLT_DEVICE and outlives a release of the mouse.
  plt_buffer_size = records;
  return PLT_DEVICE_OK;
}

u32 PltInputDeviceAcquire(u32 device) {
  PLT_DEVICE* d = PltDevice(device);
  // The window is checked again because it may have gone since the cooperation step.
  if (!d || !d->created || !d->formatted || !d->cooperating || !PltIsWindow(d->window))
    return PLT_DEVICE_FAILED;
  if ((device == PLT_DEVICE_KEYBOARD && plt_fault == PLT_INPUT_FAULT_ACQUIRE_KEYBOARD) ||
      (device == PLT_DEVICE_MOUSE && plt_fault == PLT_INPUT_FAULT_ACQUIRE_MOUSE))
    return PLT_DEVICE_FAILED;
  // Tested after the set-up, so a caller can tell a missing focus, worth another try, from a step
  // that failed.
  if (!PltIsWindowActive()) return PLT_DEVICE_NOT_ACQUIRED;
  // Only the change to acquired clears the buffer; acquiring an acquired mouse again keeps its
  // unread records and motion.
  if (!d->acquired && device == PLT_DEVICE_MOUSE) {
    PltClearMouseBuffer();
    PltSetRelativeMode(true);
  }
  d->acquired = true;
  return PLT_DEVICE_OK;
}

u32 PltInputDeviceUnacquire(u32 device) {
  PLT_DEVICE* d = PltDevice(device);
  if (!d || !d->created) return PLT_DEVICE_FAILED;
  PltUnacquire(*d);
  return PLT_DEVICE_OK;
}

void PltInputDeviceRelease(u32 device) {
  if (PLT_DEVICE* d = PltDevice(device)) {
    PltUnacquire(*d);
    *d = PLT_DEVICE{};
  }
}

void PltInputRelease() {
  // The devices go first: once plt_input_created is false PltDevice returns null, and an acquired
  // mouse would keep relative mode on.
  PltInputDeviceRelease(PLT_DEVICE_KEYBOARD);
  PltInputDeviceRelease(PLT_DEVICE_MOUSE);
  plt_input_created = false;
}

u32 PltKeyboardGetState(u8 keys[256]) {
  PltPumpEvents();
  // Checked after the pump, so a focus loss that arrives during it already refuses this read. On a
  // refusal `keys` is left untouched.
  u32 result = PltReadable(plt_keyboard);
  if (result == PLT_DEVICE_OK) std::memcpy(keys, plt_keys_down, sizeof plt_keys_down);
  return result;
}

u32 PltKeyboardTakePresses(u8 pressed[256]) {
  // On a refused read `pressed` is left as it was, though the gathered presses are dropped all the
  // same.
  u32 result = PltReadable(plt_keyboard);
  if (result == PLT_DEVICE_OK) std::memcpy(pressed, plt_keys_pressed, sizeof plt_keys_pressed);
  std::memset(plt_keys_pressed, 0, sizeof plt_keys_pressed);
  return result;
}

u32 PltMouseGetState(PLT_MOUSE_STATE* state) {
  PltPumpEvents();
  u32 result = PltReadable(plt_mouse);
  if (result != PLT_DEVICE_OK) return result;
  *state = PLT_MOUSE_STATE{};
  // Taking the motion here leaves the buffered records alone, so the same movement can also come
  // back through PltMouseGetData. The z axis and the fourth button stay 0.
  state->x = plt_motion_x;
  state->y = plt_motion_y;
  plt_motion_x = plt_motion_y = 0;
  for (int b = 0; b < 3; ++b) state->buttons[b] = plt_buttons_down[b];
  return result;
}

u32 PltMouseGetData(PLT_MOUSE_RECORD* records, u32* count) {
  PltPumpEvents();
  u32 wanted = *count;
  *count = 0;
  u32 result = PltReadable(plt_mouse);
  if (result != PLT_DEVICE_OK) return result;
  // Motion in a report that is still open is not among these records; it joins them once the
  // report is emitted.
  while (*count < wanted && !plt_records.empty()) {
    records[(*count)++] = plt_records.front();
    plt_records.pop_front();
  }
  // An overflow is told once, together with the records that did fit, and then forgotten.
  if (plt_overflow) result = PLT_DEVICE_OVERFLOW;
  plt_overflow = false;
  return result;
}

void PltKeyboardFeed(u8 scan_code, bool down) {
  // Must run before the next line overwrites the held state: a repeated down for a key already
  // held is not a new press. A tap between two reads survives here even though the held table
  // shows the key up again.
  if (down && !plt_keys_down[scan_code] && plt_keyboard.acquired) plt_keys_pressed[scan_code] = 1;
  plt_keys_down[scan_code] = down ? 0x80 : 0;
}

void PltMouseFeedMotion(i32 dx, i32 dy, u32 now_ms) {
  if (!plt_mouse.acquired || (dx == 0 && dy == 0)) return;
  plt_motion_x += dx;
  plt_motion_y += dy;
  u32 time = PltReportTimeFor(now_ms);
  // From a cleared buffer, motions of 3 at time 17 and 2 at 22 share slot 16 and add up to 5. A
  // motion at 25 belongs to slot 24, so it first sends that 5, stamped 16, and then opens a new
  // report.
  if (plt_report_open && plt_report_time != time) PltEmitReport();
  if (!plt_report_open) {
    plt_report_open = true;
    plt_report_time = time;
  }
  plt_report_x += dx;
  plt_report_y += dy;
}

void PltMouseFeedButton(u32 button, bool down, u32 now_ms) {
  if (button >= 3) return;
  plt_buttons_down[button] = down ? 0x80 : 0;
  if (!plt_mouse.acquired) return;
  u32 time = PltReportTimeFor(now_ms);
  if (plt_report_open && plt_report_time != time) PltEmitReport();
  // The button closes the report of its slot, with the motion gathered in it.
  plt_report_open = true;
  plt_report_time = time;
  // The motion records go in ahead of the button record, so a reader has moved the pointer before
  // it sees the click. Even without motion the slot is used up: a press at 17 is stamped 16, and a
  // release at 18 is stamped 24.
  PltEmitReport();
  PltPushRecord(PLT_MOUSE_BUTTON0 + button, down ? 0x80 : 0, time);
}

void PltMouseCloseReports(u32 now_ms) {
  // A report stamped 16 is sent once the time reaches 24; the signed difference allows for the
  // wrap.
  if (plt_report_open && static_cast<i32>(now_ms - (plt_report_time + PLT_MOUSE_REPORT_MS)) >= 0)
    PltEmitReport();
}

// `at_ms` is written only when a report is open.
bool PltMouseReportCloses(u32* at_ms) {
  if (!plt_report_open) return false;
  *at_ms = plt_report_time + PLT_MOUSE_REPORT_MS;
  return true;
}

void PltDevicesFocusChanged(bool active) {
  if (active) return;  // the program acquires the devices again at its next read
  // Held keys and buttons are not cleared here; they stand until a feed changes them.
  PltUnacquire(plt_keyboard);
  PltUnacquire(plt_mouse);
}

u8 PltScanCodeFromSdl(i32 sdl_scancode) {
  for (const PLT_KEY& k : plt_keys)
    if (k.sdl == sdl_scancode) return k.code;
  return 0;
}

u8 PltScanCodeFromName(const char* name) {
  for (const PLT_KEY& k : plt_keys)
    if (k.name && strcasecmp(k.name, name) == 0) return k.code;
  // Names are tried first, so "1" means the key named 1, code 2, while "14" matches no name and is
  // taken as code 14. A decimal code need not be in the table.
  char* end = nullptr;
  long code = std::strtol(name, &end, 10);
  if (end != name && *end == 0 && code > 0 && code < 256) return static_cast<u8>(code);
  return 0;
}

void PltInputSetFault(u32 fault) { plt_fault = fault; }

void PltMouseQueueRecord(u32 offset, u32 data, u32 time_ms) {
  // Passes by the acquired check and the report grid, but the buffer size still applies. The
  // button state follows the record so that immediate reads agree with it, even when the record
  // itself is dropped.
  if (offset >= PLT_MOUSE_BUTTON0 && offset <= PLT_MOUSE_BUTTON2)
    plt_buttons_down[offset - PLT_MOUSE_BUTTON0] = static_cast<u8>(data & 0x80);
  PltPushRecord(offset, data, time_ms);
}

void PltResetDevices() {
  PltInputRelease();
  plt_fault = PLT_INPUT_FAULT_NONE;
  std::memset(plt_keys_down, 0, sizeof plt_keys_down);
  std::memset(plt_keys_pressed, 0, sizeof plt_keys_pressed);
  std::memset(plt_buttons_down, 0, sizeof plt_buttons_down);
  plt_buffer_size = 0;
  plt_sequence = 0;
  // Needed after the release too, which clears the buffer only for an acquired mouse:
  // PltMouseQueueRecord can fill it without one.
  PltClearMouseBuffer();
}

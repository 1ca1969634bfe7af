/*
 * Turns raw keyboard and mouse readings into one waiting key with its character, a cursor kept
 * inside a window, and time-stamped mouse samples. All state sits in the variables at the top, so
 * there is one keyboard and one mouse. InpScanKeyboard fills the key bytes and sets the waiting
 * key, which InpGetKey or InpReadKey then takes and translates. Mouse records arrive in batches in
 * inp_records; InpReadMouseBuffered hands them out grouped by time, and InpReadMouse adds those
 * samples to the cursor. InpInitDirectInput has to create the devices first, and failed reads try
 * to acquire them again.
 */
#include "core/input.h"

#include <cstring>

#include "core/port.h"
#include "platform/clock.h"
#include "platform/devices.h"

namespace {
const u32 INP_BUFFER_RECORDS = 64;
const u8 INP_SCAN_LEFT_SHIFT = 42, INP_SCAN_RIGHT_SHIFT = 54, INP_SCAN_CAPS_LOCK = 58;
const u8 INP_KEY_DOWN = 0x80;  // a key byte's held bit
const u32 INP_INTERVAL_RUNS = 1000;
const u32 INP_INTERVAL_START_BOUND = 0x10000000;
const i32 INP_INTERVAL_START_PREVIOUS = 65536;
const f64 INP_TICKS_PER_MS = 1193.04647;
// A zero calibration limit would divide by zero: it counts as the default extreme.
const i32 INP_DEFAULT_LIMIT = 256;
// Marks a key without a character in the plain table.
const u8 INP_NO_CHAR = 'X';

// Both tables are indexed by scan code and have 256 entries, so a u8 code cannot run past them.
struct INP_TABLES {
  u8 plain[256];
  u8 shifted[256];
};

INP_TABLES InpBuildTables() {
  INP_TABLES t{};
  auto both = [&t](u8 code, u8 plain, u8 shifted) {
    t.plain[code] = plain;
    t.shifted[code] = shifted;
  };
  // Fills consecutive codes from first on. The plain string's NUL ends the row, so the shifted
  // string must be as long: row(16, ...) gives 16 'q' and 'Q', up to 27 ']' and '}'.
  auto row = [&both](u8 first, const char* plain, const char* shifted) {
    for (u8 i = 0; plain[i]; ++i)
      both(static_cast<u8>(first + i), static_cast<u8>(plain[i]), static_cast<u8>(shifted[i]));
  };
  // The marker goes in before the real entries overwrite it. Codes from 190 up stay 0, which also
  // reads as no character.
  for (u32 code = 0; code < 190; ++code) t.plain[code] = INP_NO_CHAR;
  both(1, 27, 27);
  // The hex escape stops at '$', which is no hex digit; a hex digit placed there would be taken
  // into the escape.
  row(2, "1234567890-=", "!\"\x9c$%^&*()_+");
  both(14, 8, 8);
  row(16, "qwertyuiop[]", "QWERTYUIOP{}");
  both(28, 13, 13);
  row(30, "asdfghjkl;'#", "ASDFGHJKL:@~");
  both(43, '\\', '|');
  row(44, "zxcvbnm,./", "ZXCVBNM<>?");
  both(57, 32, 32);
  // Codes 59 to 68 give the code plus 128, shifted or not: 59 gives 187 and 68 gives 196.
  for (u8 f = 0; f < 10; ++f)
    both(static_cast<u8>(59 + f), static_cast<u8>(187 + f), static_cast<u8>(187 + f));
  // The keypad's Home, cursor keys, End and Delete.
  const u8 keypad[][2] = {{71, 199}, {72, 200}, {75, 203}, {77, 205},
                          {79, 207}, {80, 208}, {83, 211}};
  for (const auto& k : keypad) both(k[0], k[1], k[1]);
  both(87, 5, 5);
  both(88, 6, 6);
  return t;
}
const INP_TABLES inp_tables = InpBuildTables();

// Device layer.
u32 inp_object = 0, inp_keyboard = 0, inp_mouse = 0;
u32 inp_keyboard_acquired = 0, inp_mouse_acquired = 0;
// One byte per scan code, nonzero while held. Rebuilt by each scan, so the shift test sees the
// state of the last scan, not of the moment.
u8 inp_keys[256];
PLT_MOUSE_STATE inp_mouse_state;
PLT_MOUSE_RECORD inp_records[INP_BUFFER_RECORDS];
// Records fetched but not yet handed out; inp_next is the index of the first of them.
u32 inp_pending = 0;
u32 inp_next = 0;

// Timed samples.
u16 inp_button_state = 0;
u32 inp_last_sample_time = 0;
// The swing's sampling interval in ticks (25 ms until the swing measures its own).
const u32 INP_DEFAULT_SAMPLE_INTERVAL = 29826;
u32 inp_sample_interval = INP_DEFAULT_SAMPLE_INTERVAL;
u32 inp_report_time = 0;
i32 inp_previous1 = 0, inp_previous2 = 0;
// While both bounds are 0 no interval can be accepted, so the estimate stands still until
// InpStartReportInterval raises them.
u32 inp_lower = 0, inp_upper = 0;
i32 inp_sum = 0;
u32 inp_count = 0;
i16 inp_min_x = -256, inp_max_x = 256, inp_min_y = -256, inp_max_y = 256;

// Cursor and key layer.
i16 inp_cursor_x = 320, inp_cursor_y = 240;
i16 inp_window_min_x = 0, inp_window_min_y = 0, inp_window_max_x = 639, inp_window_max_y = 479;
u16 inp_button_order = 1;
u32 inp_mouse_status = 0;
u16 inp_keyboard_installed = 0;
u16 inp_key_waiting = 0;
u8 inp_waiting_code = 0;
// Scan code the last scan found held, 0 for none; it keeps a held key from being reported again.
u32 inp_last_key = 0;
u16 inp_caps_lock = 0;

// Goes through 64 bits and keeps the low 32, so large times wrap (about once an hour) instead of
// overflowing the conversion. 25 ms gives 29826.16, cut to 29826.
u32 InpMsToTicks(u32 ms) {
  return static_cast<u32>(static_cast<u64>(static_cast<f64>(ms) * INP_TICKS_PER_MS));
}

// Wraps at 16 bits: 32767 + 1 gives -32768.
i16 InpAdd16(i16 a, i32 b) { return static_cast<i16>(static_cast<u16>(a + b)); }

// Motion adds to the sample, but buttons change inp_button_state, which outlives the sample: a
// held button stays set through later samples without button records.
void InpApplyRecord(const PLT_MOUSE_RECORD& r, MOUSE_SAMPLE* sample) {
  switch (r.offset) {
    case PLT_MOUSE_X: sample->x = InpAdd16(sample->x, static_cast<i32>(r.data)); break;
    case PLT_MOUSE_Y: sample->y = InpAdd16(sample->y, static_cast<i32>(r.data)); break;
    case PLT_MOUSE_BUTTON0:
      // Releasing the first button clears both.
      inp_button_state = (r.data & 0x80) ? (inp_button_state | 1) : 0;
      break;
    case PLT_MOUSE_BUTTON1:
      inp_button_state = (r.data & 0x80) ? (inp_button_state | 2) : (inp_button_state & 1);
      break;
    default: break;
  }
}

// Every timed sample due now, their motions added up; the buttons of the last reading.
void InpGatherMouseMotion(i16* dx, i16* dy, u16* buttons) {
  MOUSE_SAMPLE sample;
  i16 result;
  // The caller must zero dx and dy, as motion is added to them. A result of 1 ends the loop, so a
  // silent mouse adds at most one empty sample per call.
  do {
    result = InpReadMouseBuffered(&sample);
    if (result > 0) {
      *dx = InpAdd16(*dx, sample.x);
      *dy = InpAdd16(*dy, sample.y);
    }
    *buttons = sample.buttons;
  } while (result > 1);
}

// Clamps to the extreme of the value's own direction, then scales by 256 / extreme. With a maximum
// of 200, 50 gives 64 and 300 gives 256; with a minimum of -128, -64 gives -128.
i16 InpScaleAxis(i16 value, i16 minimum, i16 maximum) {
  i32 v = value;
  if (v >= 0) {
    i32 limit = maximum ? maximum : INP_DEFAULT_LIMIT;
    if (v > limit) v = limit;
    return static_cast<i16>(v * 256 / limit);
  }
  i32 limit = minimum ? -static_cast<i32>(minimum) : INP_DEFAULT_LIMIT;
  if (v < -limit) v = -limit;
  return static_cast<i16>(v * 256 / limit);
}

// Caps lock flips when the key is taken, not when it is scanned, so a caps lock press dropped by
// InpClearKey changes nothing.
void InpTakeScanCode(u8* code) {
  *code = inp_waiting_code;
  inp_key_waiting = 0;
  inp_waiting_code = 0;
  if (*code == INP_SCAN_CAPS_LOCK) inp_caps_lock ^= 1;
}

bool InpIsShiftDown() { return inp_keys[INP_SCAN_LEFT_SHIFT] || inp_keys[INP_SCAN_RIGHT_SHIFT]; }

u8 InpTranslateKey() {
  if (!inp_key_waiting) return 0;  // nothing to take: no character, and no wait
  u8 code;
  InpTakeScanCode(&code);
  u8 plain = inp_tables.plain[code];
  // The key is already taken here, so a key without a character is used up as well.
  if (plain == INP_NO_CHAR) return 0;
  bool shift = InpIsShiftDown();
  // For letters caps lock reverses shift, so both together give lower case; for other keys shift
  // alone decides.
  bool shifted = plain >= 'a' && plain <= 'z' ? shift != (inp_caps_lock != 0) : shift;
  return shifted ? inp_tables.shifted[code] : plain;
}
}  // namespace

// Each flag is set as soon as its step succeeds, so after a failure InpReleaseDirectInput can undo
// just what was made. The result is 1 only when both devices were also acquired.
u32 InpInitDirectInput() {
  if (PltInputCreate() != PLT_DEVICE_OK) return 0;
  inp_object = 1;
  if (PltInputDeviceCreate(PLT_DEVICE_KEYBOARD) != PLT_DEVICE_OK) return 0;
  inp_keyboard = 1;
  if (PltInputDeviceCreate(PLT_DEVICE_MOUSE) != PLT_DEVICE_OK) return 0;
  inp_mouse = 1;
  if (PltInputDeviceSetFormat(PLT_DEVICE_KEYBOARD) != PLT_DEVICE_OK ||
      PltInputDeviceSetFormat(PLT_DEVICE_MOUSE) != PLT_DEVICE_OK)
    return 0;
  if (PltInputDeviceSetCooperation(PLT_DEVICE_KEYBOARD, PrtMainWindow, false) != PLT_DEVICE_OK ||
      PltInputDeviceSetCooperation(PLT_DEVICE_MOUSE, PrtMainWindow, true) != PLT_DEVICE_OK)
    return 0;
  // As large as inp_records, so one read can take a full device buffer.
  PltInputDeviceSetBufferSize(PLT_DEVICE_MOUSE, INP_BUFFER_RECORDS);
  if (PltInputDeviceAcquire(PLT_DEVICE_KEYBOARD) == PLT_DEVICE_OK) {
    inp_keyboard_acquired = 1;
    InpInstallKeyboard();
  } else {
    inp_keyboard_acquired = 0;
    InpRemoveKeyboard();
  }
  inp_mouse_acquired = PltInputDeviceAcquire(PLT_DEVICE_MOUSE) == PLT_DEVICE_OK ? 1 : 0;
  return inp_keyboard_acquired && inp_mouse_acquired ? 1 : 0;
}

// Undoes the setup backwards: each device is unacquired, then released, and the input object goes
// last. Clearing the flags makes a second call do nothing.
void InpReleaseDirectInput() {
  if (inp_keyboard_acquired) {
    PltInputDeviceUnacquire(PLT_DEVICE_KEYBOARD);
    inp_keyboard_acquired = 0;
    InpRemoveKeyboard();
  }
  if (inp_keyboard) PltInputDeviceRelease(PLT_DEVICE_KEYBOARD);
  inp_keyboard = 0;
  if (inp_mouse_acquired) {
    PltInputDeviceUnacquire(PLT_DEVICE_MOUSE);
    inp_mouse_acquired = 0;
  }
  if (inp_mouse) PltInputDeviceRelease(PLT_DEVICE_MOUSE);
  inp_mouse = 0;
  if (inp_object) PltInputRelease();
  inp_object = 0;
}

// Finds at most one new key per scan. The waiting mark is cleared first, so a key must be taken
// before the next scan; if it is merely still held, it will not be reported again.
void InpScanKeyboard() {
  std::memset(inp_keys, 0, sizeof inp_keys);
  inp_key_waiting = 0;
  const bool readable = PltDeviceSucceeded(PltKeyboardGetState(inp_keys));
  // A key pressed since the last scan counts as down, and as a new press, even when it was
  // released again, or when it is the held key of the last scan released and pressed again.
  u8 pressed[256];
  // The presses are taken on every scan, even when the state could not be read. A failure of
  // either call leaves no presses.
  if (!PltDeviceSucceeded(PltKeyboardTakePresses(pressed)) || !readable)
    std::memset(pressed, 0, sizeof pressed);
  // A failed read reports no key and tries to acquire the keyboard for the next scan; the
  // installed mark follows the outcome.
  if (!readable) {
    inp_keyboard_acquired = 0;
    InpRemoveKeyboard();
    if (PltInputDeviceAcquire(PLT_DEVICE_KEYBOARD) == PLT_DEVICE_OK) {
      inp_keyboard_acquired = 1;
      InpInstallKeyboard();
    }
    return;
  }
  for (u32 k = 0; k < 256; ++k)
    if (pressed[k]) inp_keys[k] |= INP_KEY_DOWN;
  u32 code = 0;
  // The lowest held code wins, and the shifts are passed over because they only modify other keys.
  // With 30 and 57 both down, 30 is found.
  while (code < 256 &&
         (inp_keys[code] == 0 || code == INP_SCAN_LEFT_SHIFT || code == INP_SCAN_RIGHT_SHIFT))
    ++code;
  if (code == 256) {
    // With nothing held, the next press of the same key counts as new.
    inp_last_key = 0;
    return;
  }
  // Looked up before the code is changed below, as pressed is indexed by the device's own code.
  const bool fresh = pressed[code] != 0;
  // The separate cursor keys read as the keypad's.
  if (code == 200 || code == 203 || code == 205 || code == 208) {
    // The held byte moves along with the code: 200 becomes 72, whose table entry is character 200.
    inp_keys[code] = 0;
    code -= 128;
    inp_keys[code] = 128;
  }
  if (code == inp_last_key && !fresh) return;
  inp_waiting_code = static_cast<u8>(code);
  inp_last_key = code;
  inp_key_waiting = 1;
}

void InpGetMouseButtons(u16* buttons) {
  *buttons = 0;
  // Read into a local, so a failed read leaves the last good reading, whose buttons are then
  // reported.
  PLT_MOUSE_STATE state;
  if (PltDeviceSucceeded(PltMouseGetState(&state))) {
    inp_mouse_state = state;
  } else if (inp_mouse) {
    PltInputDeviceAcquire(PLT_DEVICE_MOUSE);
    inp_mouse_acquired = 1;
  } else {
    inp_mouse_acquired = 0;
    return;
  }
  if (inp_mouse_state.buttons[0] & 0x80) *buttons |= 1;
  if (inp_mouse_state.buttons[1] & 0x80) *buttons |= 2;
}

// Hands out one sample per call and fetches a new batch only when the last is used up. Buttons
// start as the last known state, so an empty sample still carries them.
i16 InpReadMouseBuffered(MOUSE_SAMPLE* sample) {
  u32 now = InpMsToTicks(PltClockMs());
  *sample = MOUSE_SAMPLE{0, 0, inp_button_state};
  if (inp_pending == 0) {
    // Goes in as the room in inp_records and comes back as the number of records read.
    u32 count = INP_BUFFER_RECORDS;
    u32 result = PltMouseGetData(inp_records, &count);
    inp_pending = count;
    if (result != PLT_DEVICE_OK) {  // an overflow drops the records too
      PltInputDeviceAcquire(PLT_DEVICE_MOUSE);
      inp_next = 0;
      inp_pending = 0;
      return 0;
    }
    if (count == 0) {
      const u32 interval = inp_sample_interval;
      // The signed difference keeps a last sample time ahead of now from counting as a gap. By
      // default the limit is 3 * 29826 / 2 = 44739 ticks.
      if (static_cast<i32>(now - inp_last_sample_time) > static_cast<i32>(3 * interval) / 2) {
        // Moves on by one interval, not to now, so a long silence gives one empty sample per call
        // until the gap is made up.
        inp_last_sample_time += interval;
        return 1;
      }
      inp_next = 0;
      return 0;
    }
    inp_next = 0;
  }
  // Records with the same stamp belong to one sample, so x, y and button changes of one moment
  // come out together.
  u32 stamp = inp_records[inp_next].time_ms;
  do {
    InpApplyRecord(inp_records[inp_next], sample);
    ++inp_next;
    --inp_pending;
  } while (inp_pending > 0 && inp_records[inp_next].time_ms == stamp);
  // The time comes from the records, not from the call, so a late caller does not distort the
  // intervals.
  inp_last_sample_time = InpMsToTicks(stamp);
  sample->buttons = inp_button_state;
  InpNoteSampleInterval(inp_last_sample_time);
  return static_cast<i16>(inp_pending + 1);
}

// Takes the largest of the last three intervals. Below the lower bound it restarts the average
// with bounds a quarter to either side; between the bounds it is added; above them it is ignored.
// After a start, three intervals of 10000 give 65536 twice, then 10000, which restarts with bounds
// 7500 and 12500.
void InpNoteSampleInterval(u32 time) {
  if (inp_count >= INP_INTERVAL_RUNS) return;
  i32 interval = static_cast<i32>(time - inp_report_time);
  inp_report_time = time;
  i32 largest = interval;
  if (inp_previous1 > largest) largest = inp_previous1;
  if (inp_previous2 > largest) largest = inp_previous2;
  inp_previous1 = inp_previous2;
  inp_previous2 = interval;
  u32 m = static_cast<u32>(largest);
  if (m < inp_lower) {
    inp_sum = largest;
    inp_count = 1;
    inp_lower = m - (m >> 2);
    inp_upper = m + (m >> 2);
  } else if (m < inp_upper) {
    ++inp_count;
    inp_sum = static_cast<i32>(static_cast<u32>(inp_sum) + m);
  }
}

void InpScaleMouseMotion(i16* x, i16* y) {
  *x = InpScaleAxis(*x, inp_min_x, inp_max_x);
  *y = InpScaleAxis(*y, inp_min_y, inp_max_y);
}

void InpSetMouseCalibration(const i16 block[4]) {
  inp_min_x = block[0];
  inp_max_x = block[1];
  inp_min_y = block[2];
  inp_max_y = block[3];
}

// Reads and drops one batch, pumping messages on each try. After a failure it acquires the mouse
// again and retries unless the read left a count above zero. inp_pending stays 0, so the records
// read are not handed out.
u16 InpDrainMouseBuffer() {
  inp_pending = 0;
  if (!inp_mouse) return 0;  // no device, nothing to drain
  for (;;) {
    PrtPumpMessages();
    u32 count = INP_BUFFER_RECORDS;
    if (PltDeviceSucceeded(PltMouseGetData(inp_records, &count))) break;
    PltInputDeviceAcquire(PLT_DEVICE_MOUSE);
    if (count > 0) break;
  }
  return 0;
}

// Forgets the fetched records and the button state only; what the device itself still holds is
// left for the next read.
void InpResetMouseBuffer() {
  inp_pending = 0;
  inp_button_state = 0;
}

// With both bounds this high, the first smaller interval falls below them and sets the real ones.
void InpStartReportInterval() {
  inp_lower = inp_upper = INP_INTERVAL_START_BOUND;
  inp_previous1 = inp_previous2 = INP_INTERVAL_START_PREVIOUS;
}

i32 InpGetReportIntervalSum() { return inp_sum; }
u32 InpGetReportIntervalCount() { return inp_count; }
void InpGetReportIntervalBounds(u32* lower, u32* upper, i32* previous1, i32* previous2) {
  *lower = inp_lower;
  *upper = inp_upper;
  *previous1 = inp_previous1;
  *previous2 = inp_previous2;
}
u32 InpGetLastSampleTime() { return inp_last_sample_time; }

// Only the status word changes; cursor, window and device stay as they are.
u16 InpMouseReset() {
  inp_mouse_status = 0xFFFFFFFFu;
  return 0;
}

u16 InpRemoveMouse() { return 0; }

void InpGetMouseStatus(u32* status) { *status = inp_mouse_status; }

void InpReadMouse(u16* buttons, i16* x, i16* y) {
  i16 dx = 0, dy = 0;
  u16 bits = 0;
  InpGatherMouseMotion(&dx, &dy, &bits);
  inp_cursor_x = InpAdd16(inp_cursor_x, dx);
  inp_cursor_y = InpAdd16(inp_cursor_y, dy);
  // Clamped after each read, so motion past an edge is not stored up and the pointer comes back at
  // once.
  if (inp_cursor_x < inp_window_min_x) inp_cursor_x = inp_window_min_x;
  if (inp_cursor_x > inp_window_max_x) inp_cursor_x = inp_window_max_x;
  if (inp_cursor_y < inp_window_min_y) inp_cursor_y = inp_window_min_y;
  if (inp_cursor_y > inp_window_max_y) inp_cursor_y = inp_window_max_y;
  // Exchanges the two bits: 1 becomes 2, 2 becomes 1, and 0 and 3 stay.
  if (inp_button_order == 0) bits = static_cast<u16>(((bits & 1) << 1) | ((bits >> 1) & 1));
  *buttons = bits;
  *x = inp_cursor_x;
  *y = inp_cursor_y;
}

void InpGetCursorPosition(i16* x, i16* y) {
  *x = inp_cursor_x;
  *y = inp_cursor_y;
}

// The cursor is not moved here; the next InpReadMouse brings it inside.
void InpSetMouseWindow(i16 min_x, i16 min_y, i16 max_x, i16 max_y) {
  inp_window_min_x = min_x;
  inp_window_min_y = min_y;
  inp_window_max_x = max_x;
  inp_window_max_y = max_y;
}

void InpSetMousePosition(i16 x, i16 y) {
  i16 unused_x, unused_y;
  // Drained first, so that motion made before the call is not added to the new position.
  InpClearMouseMotion(&unused_x, &unused_y);
  inp_cursor_x = x;
  inp_cursor_y = y;
}

void InpClearMouseMotion(i16* x, i16* y) {
  (void)x;  // the outputs are not written
  (void)y;
  InpDrainMouseBuffer();
}

u16 InpSetMouseButtonSwap(u16 flag) {
  inp_button_order = flag;
  return flag;
}

u16 InpInstallKeyboard() {
  inp_keyboard_installed = 1;
  return 0;
}

void InpRemoveKeyboard() { inp_keyboard_installed = 0; }

u16 InpIsKeyboardInstalled() { return inp_keyboard_installed; }

u16 InpKeyPressed() {
  InpScanKeyboard();
  return inp_key_waiting;
}

// Neither call scans the keyboard, so InpKeyPressed or InpScanKeyboard must have run to find a
// key.
u8 InpGetKey() { return InpTranslateKey(); }
u8 InpReadKey() { return InpTranslateKey(); }

void InpClearKey() {
  inp_key_waiting = 0;
  inp_waiting_code = 0;
}

// Also lets go of the shift keys until the next scan. inp_last_key is kept, so a key still held
// does not come back as new.
void InpClearKeyboard() {
  std::memset(inp_keys, 0, sizeof inp_keys);
  InpClearKey();
}

void InpWaitKeyOrButton() {
  // Without a keyboard it returns at once, even if a button could have ended the wait.
  if (!InpIsKeyboardInstalled()) return;
  u16 buttons = 0;
  while (!inp_key_waiting && buttons == 0) {
    InpGetMouseButtons(&buttons);
    InpScanKeyboard();
  }
  // The key that ended the wait is dropped, so the caller's next read does not get it.
  InpClearKey();
}

void InpSetSampleInterval(u32 ticks) { inp_sample_interval = ticks; }

// Clears variables only. The device flags go too, after which InpReleaseDirectInput does nothing,
// so live devices must be released before this.
void InpResetModule() {
  inp_sample_interval = INP_DEFAULT_SAMPLE_INTERVAL;
  inp_object = inp_keyboard = inp_mouse = 0;
  inp_keyboard_acquired = inp_mouse_acquired = 0;
  std::memset(inp_keys, 0, sizeof inp_keys);
  inp_mouse_state = PLT_MOUSE_STATE{};
  inp_pending = inp_next = 0;
  inp_button_state = 0;
  inp_last_sample_time = inp_report_time = 0;
  inp_previous1 = inp_previous2 = 0;
  inp_lower = inp_upper = 0;
  inp_sum = 0;
  inp_count = 0;
  inp_min_x = inp_min_y = -256;
  inp_max_x = inp_max_y = 256;
  inp_cursor_x = 320;
  inp_cursor_y = 240;
  InpSetMouseWindow(0, 0, 639, 479);
  inp_button_order = 1;
  inp_mouse_status = 0;
  inp_keyboard_installed = 0;
  InpClearKey();
  inp_last_key = 0;
  inp_caps_lock = 0;
}

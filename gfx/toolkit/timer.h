// Timed messages and the toolkit clock. A timed message waits in a list (one memory block a
// message, in the order they were set) until the main loop delivers it, at most one a pass.
// Time comes from the toolkit clock: the platform's millisecond clock widened to 64 bits by
// a count of its wraps.
#pragma once

#include "core/types.h"

struct WIN_CLOCK {
  u32 high;  // wraps of the millisecond reading
  u32 low;   // the last reading
};

struct TIMER_RECORD {
  u32 due_high;
  u32 due_low;
  u16 window;
  u16 message;
  u16 wparam;
  u32 lparam;
  MEMHANDLE next;  // 0 at the end of the list
};

// A message `delay` ms from now; several may name the same window and message. 0.
u16 WinSetTimer(u32 delay, u16 window, u16 message, u16 wparam, u32 lparam);
// Removes every pending message of the window and message (WIN_ANY for either matches all).
u16 WinKillTimers(u16 window, u16 message);
// Delivers the first due message in list order, if any, after unlinking it; then advances the
// clock. The due test uses the clock as the last advance left it, so a message may come one
// call after its due time.
u16 WinDispatchTimers();  // 1 when it delivered one
// Milliseconds from the clock's last advance until the first pending message is due (0 when
// one is due), at most `most`.
u32 WinTimeToNextTimer(u32 most);
void WinAdvanceClock();
void WinGetClock(WIN_CLOCK* out);
void WinClearClock();
// Pending messages of the window and message (WIN_ANY for either matches all).
u16 WinCountTimers(u16 window, u16 message);

// Back to the state at process start, the list empty (for tests).
void WinResetTimerModule();

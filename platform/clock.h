// The one millisecond clock every clock of the program derives from (the tick clock, the
// sound's millisecond timer, the process clock).
//
// Real mode: monotonic milliseconds since the process started. Virtual mode: a counter that
// moves only when tests step it, when a wait reaches its target, and, with a step, by that
// many milliseconds on every read, so that busy-wait loops finish and a run is repeatable.
// VERDANT_CLOCK selects the mode for a whole run: unset or "real"; "virtual" (1 ms a read);
// "virtual:N" (N ms a read, 0 for none).
#pragma once

#include "platform/types.h"

// Milliseconds, wrapping at 2^32.
u32 PltClockMs();

// Blocks until the clock has reached `target` (signed 32-bit comparison, so a target just
// behind the clock returns at once). A virtual clock behind the target jumps to it.
void PltClockWaitUntil(u32 target);

// Tests: switch to a virtual clock reading `now`, advancing `step` ms after every read.
void PltClockSetVirtual(u32 now, u32 step);
// Tests: a virtual clock's step comes once every `reads` reads instead of on every read, so that
// work that reads the clock often (the sound's service on every memory access) costs less of it.
void PltClockSetReadsPerStep(u32 reads);
// Tests: moves a virtual clock on by `ms` (nothing in real mode).
void PltClockAdvance(u32 ms);
bool PltClockIsVirtual();
// Back to the mode VERDANT_CLOCK selects, and the real local time, wall clock and zone.
void PltClockReset();

// The local calendar time as the C library breaks it down: month 0..11, weekday 0..6 from
// Sunday, day of the year 0..365, the year in full (1996).
struct PLT_LOCAL_TIME {
  u16 second, minute, hour, day_of_month, month, weekday, day_of_year, year;
};
void PltLocalTime(PLT_LOCAL_TIME* out);
// Tests and replays: a fixed local time (null: the real one again).
void PltClockSetLocalTime(const PLT_LOCAL_TIME* fixed);
// A stored time (seconds since 1 January 1970 UTC, as PltWallClock gives them) in local time:
// the host's zone, or the fixed zone below.
void PltLocalTimeOf(u32 seconds, PLT_LOCAL_TIME* out);
// Tests: a fixed zone, that many seconds east of UTC and no daylight saving (null: the host's).
void PltClockSetZone(const i32* seconds_east);

// Seconds since 1 January 1970 UTC, as the save files store it (wrapping in 2106).
u32 PltWallClock();
// Tests and the data kit: a fixed wall clock (null: the real one again).
void PltClockSetWallClock(const u32* fixed);

/*
 * Keeps a linked list of delayed messages, each record in its own memory block, and a 64-bit
 * millisecond clock built from a 32-bit reading. New records join at the tail with an absolute due
 * time; a dispatch pass walks from the head, unlinks the first due record and sends it to its
 * window. The due test and the wait calculation read the stored clock, so both depend on
 * WinAdvanceClock having run.
 */
#include "gfx/toolkit/timer.h"

#include <algorithm>
#include <cstring>

#include "core/error.h"
#include "core/memory.h"
#include "core/soundhook.h"
#include "gfx/toolkit/window.h"
#include "platform/clock.h"

namespace {
WIN_CLOCK win_clock = {0, 0};
MEMHANDLE win_timers = 0;  // the first record; 0 when the list is empty

// Records are copied in and out: blocks are only 2-byte aligned.
bool WinReadTimer(MEMHANDLE handle, TIMER_RECORD* out) {
  void* p = nullptr;
  if (MemGetPointerFromID(handle, &p) != 0) return false;
  std::memcpy(out, p, sizeof *out);
  return true;
}
void WinWriteTimer(MEMHANDLE handle, const TIMER_RECORD& record) {
  void* p = nullptr;
  if (MemGetPointerFromID(handle, &p) == 0) std::memcpy(p, &record, sizeof record);
}

u64 WinDueTime(const TIMER_RECORD& t) { return u64{t.due_high} << 32 | t.due_low; }
u64 WinClockTime() { return u64{win_clock.high} << 32 | win_clock.low; }

bool WinTimerMatches(const TIMER_RECORD& t, u16 window, u16 message) {
  return (window == WIN_ANY || t.window == window) && (message == WIN_ANY || t.message == message);
}

// Unlinks the record after `previous` (0: the head) and frees it.
void WinUnlinkTimer(MEMHANDLE previous, MEMHANDLE handle, MEMHANDLE next) {
  TIMER_RECORD p;
  if (!previous) {
    win_timers = next;
  } else if (WinReadTimer(previous, &p)) {
    p.next = next;
    WinWriteTimer(previous, p);
  }
  MemFreeMemory(&handle);
}
}  // namespace

u16 WinSetTimer(u32 delay, u16 window, u16 message, u16 wparam, u32 lparam) {
  // Without this the delay would count from the last advance, and the message would come early.
  WinAdvanceClock();
  MEMHANDLE handle = 0;
  void* p = nullptr;
  if (u16 status = MemAllocateMemory(sizeof(TIMER_RECORD), &handle, &p, MID_WIN, 0)) {
    ErrFatal(status);
    return 0;
  }
  TIMER_RECORD t{};
  t.due_low = win_clock.low + delay;
  // A sum below its start has passed 32 bits and carries: low 0xFFFFFFF0 plus a delay of 0x20
  // gives 0x10 and the next high word.
  t.due_high = win_clock.high + (t.due_low < win_clock.low ? 1 : 0);
  t.window = window;
  t.message = message;
  t.wparam = wparam;
  t.lparam = lparam;
  t.next = 0;
  WinWriteTimer(handle, t);
  if (!win_timers) {
    win_timers = handle;
    return 0;
  }
  MEMHANDLE last = win_timers;
  TIMER_RECORD r;
  while (WinReadTimer(last, &r) && r.next) last = r.next;
  r.next = handle;
  WinWriteTimer(last, r);
  return 0;
}

u16 WinKillTimers(u16 window, u16 message) {
  MEMHANDLE previous = 0;
  TIMER_RECORD t;
  for (MEMHANDLE handle = win_timers; handle && WinReadTimer(handle, &t);) {
    // Taken before the unlink frees the record; previous moves only past records that stay.
    const MEMHANDLE next = t.next;
    if (WinTimerMatches(t, window, message))
      WinUnlinkTimer(previous, handle, next);
    else
      previous = handle;
    handle = next;
  }
  return 0;
}

u16 WinDispatchTimers() {
  MEMHANDLE previous = 0;
  TIMER_RECORD t;
  u16 delivered = 0;
  for (MEMHANDLE handle = win_timers; handle;) {
    SndPoll();
    if (!WinReadTimer(handle, &t)) break;
    if (WinClockTime() >= WinDueTime(t)) {
      // Unlinked before the send, so the handler may set or kill timers. t is a copy, and the walk
      // ends after the send because the list may have changed.
      WinUnlinkTimer(previous, handle, t.next);
      WinSendMessage(t.window, t.message, t.wparam, t.lparam);
      delivered = 1;
      break;
    }
    previous = handle;
    handle = t.next;
  }
  WinAdvanceClock();
  return delivered;
}

u32 WinTimeToNextTimer(u32 most) {
  // Starting from most keeps the result within 32 bits: at clock 1000, with messages due at 1040
  // and 1015 and most 50, the answer is 15.
  u64 wait = most;
  const u64 now = WinClockTime();
  TIMER_RECORD t;
  for (MEMHANDLE handle = win_timers; handle && WinReadTimer(handle, &t); handle = t.next)
    wait = std::min(wait, WinDueTime(t) > now ? WinDueTime(t) - now : 0);
  return static_cast<u32>(wait);
}

void WinAdvanceClock() {
  const u32 now = PltClockMs();
  // A lower reading counts as one wrap, so the clock must advance at least once in every 2^32 ms
  // (about 49 days).
  if (now < win_clock.low) ++win_clock.high;
  win_clock.low = now;
}

void WinGetClock(WIN_CLOCK* out) { *out = win_clock; }

void WinClearClock() { win_clock = WIN_CLOCK{0, 0}; }

u16 WinCountTimers(u16 window, u16 message) {
  u16 count = 0;
  TIMER_RECORD t;
  for (MEMHANDLE handle = win_timers; handle && WinReadTimer(handle, &t); handle = t.next)
    if (WinTimerMatches(t, window, message)) ++count;
  return count;
}

void WinResetTimerModule() {
  win_clock = WIN_CLOCK{0, 0};
  win_timers = 0;
}

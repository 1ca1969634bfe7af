// The game's golfer window fed by a script (see scene_swing_feed.h).
#include "tools/harness/scene_swing_feed.h"

#include <algorithm>
#include <cmath>

#include "game/player.h"
#include "game/windows.h"
#include "gfx/toolkit/window.h"
#include "platform/clock.h"
#include "platform/devices.h"
#include "swing/mouse.h"

namespace {
enum FEED_PHASE : u16 { ADDRESS, BACKSWING, TOP, DOWNSWING, FINISH };
const u16 kAddressPasses = 8, kTopPasses = 4, kDownswingPasses = 80, kIdlePasses = 400;
const f64 kMostBackswingStep = 50;  // model units a sample, as a full swing of the harness

struct GAME_FEED {
  SCRIPTED_SWING swing;
  bool planned = false, held = false;
  u32 button = 1;  // the platform's index of the swing button
  u16 left_handed = 0;
  FEED_PHASE phase = ADDRESS;
  u16 in_phase = 0;
  u32 passes = 0;
};
GAME_FEED feed;
// Steady report times: each pass's report kSteadyPassMs after the last, from a whole second at
// least kSteadyLeadMs ahead of the clock at the swing's first pass.
const u32 kSteadyPassMs = 32, kSteadyLeadMs = 1000;
bool feed_steady = false;
u32 feed_report_ms = 0;  // the last steady report's time; 0 before a swing's first
u32 feed_last_ms = 0;    // the last time a steady swing reported at

u32 SteadyReportTime() {
  if (feed_report_ms == 0) {
    const u32 from = std::max(PltClockMs(), feed_last_ms) + kSteadyLeadMs;
    feed_report_ms = (from + 999) / 1000 * 1000;
  } else {
    feed_report_ms += kSteadyPassMs;
  }
  feed_last_ms = feed_report_ms;
  return feed_report_ms;
}

// Counts for model units at the swing's sensitivity, at least one in the direction asked.
i16 Counts(f64 units) {
  const f64 sensitivity = MouGetSwing()->sensitivity > 0 ? MouGetSwing()->sensitivity : 1;
  const f64 counts = units / sensitivity;
  if (counts == 0) return 0;
  return static_cast<i16>(counts > 0 ? std::max(1.0, std::round(counts))
                                     : std::min(-1.0, std::round(counts)));
}

void FeedPass() {
  const MOU_SWING* s = MouGetSwing();
  ++feed.passes;
  bool hold = true;
  i16 dx = 0, dy = 0;
  switch (feed.phase) {
    case ADDRESS:
      if (++feed.in_phase >= kAddressPasses) {
        feed.phase = BACKSWING;
        feed.in_phase = 0;
      }
      break;
    case BACKSWING: {
      const f64 short_by = s->position + 20 * feed.swing.target;  // P runs to -20 x target
      if (short_by <= 0.5 || ++feed.in_phase > 400) {
        feed.phase = TOP;
        feed.in_phase = 0;
        break;
      }
      dx = Counts(-std::min(kMostBackswingStep, short_by));
      break;
    }
    case TOP:
      if (++feed.in_phase >= kTopPasses) {
        feed.phase = DOWNSWING;
        feed.in_phase = 0;
      }
      break;
    case DOWNSWING:
      dx = Counts(feed.swing.forward);
      dy = Counts(feed.swing.side);
      hold = feed.swing.release < 0 || feed.in_phase < feed.swing.release;
      if (++feed.in_phase >= kDownswingPasses) {
        feed.phase = FINISH;
        feed.in_phase = 0;
      }
      break;
    case FINISH:
      hold = feed.held;
      if (++feed.in_phase > kIdlePasses) PltKeyboardFeed(1, true);  // never hang: Escape
      break;
  }
  if (s->struck && s->decided) hold = false;  // the swing is over: the player lets go
  const i16 x = static_cast<i16>(feed.left_handed ? -dx : dx);
  if (feed_steady) {
    // One report a pass, its motion and the button's state at one steady time.
    const u32 at = SteadyReportTime();
    PltMouseFeedMotion(x, dy, at);
    PltMouseFeedButton(feed.button, hold, at);
  } else {
    const u32 now = PltClockMs();
    if (hold != feed.held) PltMouseFeedButton(feed.button, hold, now);
    PltMouseFeedMotion(x, dy, now);
  }
  feed.held = hold;
  PltClockAdvance(20);
  PltMouseCloseReports(PltClockMs());
}

i16 FeedingGolferProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  const i16 result = GamGolferWindowProc(window, message, wparam, lparam);
  if (message != MSG_PAINT || !feed.planned) return result;
  if (MouIsSwingActive())
    FeedPass();
  else  // the swing is over: the player lets go
    GameSwingFeedLetGo();
  return result;
}
}  // namespace

void GameSwingFeedInstall() {
  WinRegisterClass(27, 0, FeedingGolferProc);
  feed = GAME_FEED{};
  feed_report_ms = feed_last_ms = 0;
}

void GameSwingFeedPlan(const SCRIPTED_SWING& swing) {
  feed = GAME_FEED{};
  feed.swing = swing;
  feed.planned = true;
  feed.button = MouPlayerAttribute(3) ? 0 : 1;
  feed.left_handed = PlrIsLeftHanded();
  feed_report_ms = 0;
}

u32 GameSwingFeedPasses() { return feed.passes; }

void GameSwingFeedLetGo() {
  if (!feed.held) return;
  PltMouseFeedButton(feed.button, false, feed_steady ? SteadyReportTime() : PltClockMs());
  feed.held = false;
}

void GameSwingFeedSetSteadyReports(bool steady) {
  feed_steady = steady;
  feed_report_ms = 0;
}

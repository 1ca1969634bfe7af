/*
 * Wraps the golfer window's procedure so that its paints drive a scripted swing: a plan refills
 * the shared feed with steps, and each paint then runs one pass of it.
 */
#include "game_swing_feed.h"

#include "game/player.h"
#include "game/windows.h"
#include "gfx/toolkit/window.h"
#include "platform/clock.h"
#include "platform/devices.h"
#include "swing/mouse.h"

namespace {
i16 FeedingGolferProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  const i16 result = GamGolferWindowProc(window, message, wparam, lparam);
  if (message != MSG_PAINT) return result;
  DemoFeedSwingPass();
  DEMO_SWING_FEED& feed = DemoSwingFeed();
  const MOU_SWING* swing = MouGetSwing();
  // The button goes up once the swing is inactive, or both struck and decided; clearing held keeps
  // later paints from releasing it again.
  if (feed.held && (!MouIsSwingActive() || (swing->struck && swing->decided))) {
    // The swing is over: the player lets go.
    PltMouseFeedButton(feed.swing_button, false, PltClockMs());
    feed.held = false;
  }
  return result;
}
}  // namespace

void GameSwingFeedInstall() { WinRegisterClass(27, 0, FeedingGolferProc); }

void GameSwingFeedPlan(const SCRIPTED_SWING& swing) {
  DEMO_SWING_FEED& feed = DemoSwingFeed();
  feed = DEMO_SWING_FEED{};
  feed.swing_button = MouPlayerAttribute(3) ? 0 : 1;
  const std::vector<DEMO_SWING_STEP> steps = DemoSwingSteps(swing, PlrIsLeftHanded());
  feed.steps.assign(steps.begin(), steps.end());
}

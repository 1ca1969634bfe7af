// The play screen on the quick demo installation: its program folder copied as drive C:, its
// disc as drive D:, the display, the toolkit and the game started on a virtual clock, course 1
// made current, players added, and the game screen built, the windows the tests watch logging
// what they receive; a recording fake for each service the cycle hands on to.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/input.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/port.h"
#include "core/settings.h"
#include "course/course.h"
#include "game/game.h"
#include "game/player.h"
#include "game/playwindow.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/surface.h"
#include "support.h"

// One message a logged window received: when (the toolkit clock), which window and what.
struct LOGGED_MESSAGE {
  u32 ms;
  u16 wid, message, wparam;
  bool operator==(const LOGGED_MESSAGE& o) const {
    return ms == o.ms && wid == o.wid && message == o.message && wparam == o.wparam;
  }
};
inline void PrintTo(const LOGGED_MESSAGE& m, std::ostream* out) {
  *out << "{" << m.ms << " ms, " << m.wid << ", " << m.message << ", " << m.wparam << "}";
}

// What the fakes of the cycle's services were handed.
struct CYCLE_CALLS {
  std::vector<std::string> calls;  // "shot result", "recorded shot", "after drop", "panel"
  i32 rest[3] = {0, 0, 0};
  u16 rest_lie = 0, shot_type = 0xFFFF;
  u16 handicap_box_shown = 0;  // what the box's fake answers
  u16 handicap_box_calls = 0;
};
CYCLE_CALLS& CycleCalls();
std::vector<LOGGED_MESSAGE>& MessageLog();

class PlayScreenTest : public StartupTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A player added in the first free slot: human or recorded, right- or left-handed.
  u16 AddPlayer(const char* name, i16 handicap, bool human = true, bool left_handed = false);
  // The game screen, its watched windows and the current screen 200.
  void BuildScreen();
  // Every player on the tee of the current hole through the hole loader, the first to play
  // current: the start photo.
  void LoadHole(u16 hole, BITMAP_INFO* photo);
  // Moves the toolkit clock on by ms, one at a time, delivering the messages due.
  void RunFor(u32 ms);
  // The clock stands still but for RunFor (the timings exact); with `on` every sound poll moves
  // it on by 1 ms, so that the waits of a swing and of the play screen's entry end.
  static void ClockRunsOnPolls(bool on);
  u32 Now() const;
  std::string Text(u16 wid) const;
  u16 Frame(u16 wid) const;
  u16 TextId(u16 wid) const;  // the game-text line a text window shows
  bool Shown(u16 wid) const { return WinIsShownByID(wid) != 0; }
  bool Enabled(u16 wid) const { return WinTestStyleByID(wid, WSTYLE_ENABLED) != 0; }
  // The log's entries for a window (and a message and its wParam, WIN_ANY for all).
  std::vector<LOGGED_MESSAGE> Logged(u16 wid, u16 message = WIN_ANY, u16 wparam = WIN_ANY) const;
};

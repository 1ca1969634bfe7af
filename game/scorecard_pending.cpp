// Pending scorecard and leaderboard (see scorecard_pending.h).
#include "game/scorecard_pending.h"

#include "game/music.h"
#include "game/roundflow.h"
#include "gfx/font.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"

namespace {
enum : u16 {
  SCC_BUTTON_TEXT = 186,
  SCC_BUTTON_FLAGS = 0x1210,
  SCC_BUTTON_FONT = 6,
  LDB_MUSIC_FADE = 3,
  LDB_MENU_MUSIC = 0,
};
const i16 SCC_BUTTON_X = 524, SCC_BUTTON_Y = 416;  // wholly on the screen, in the pointer's reach
const u8 SCC_BUTTON_COLOUR = 32, SCC_BUTTON_BACKGROUND = 47;
const SCC_ROUND_FLOW scc_real_flow = {GamContinueAfterHoleOut, GamEndRound, GamQuitRound};
SCC_ROUND_FLOW scc_flow = scc_real_flow;

void SccDestroyScreen(u16 wid) {
  if (!WinIsWindowIDInUse(wid)) return;
  u16 screen = WinGetWinHandleFromWindowID(wid);
  WinDestroyWindow(&screen);
}

// A full-screen top window on the root (a window left of an earlier build replaced) with its
// leaving button: a text of the button's class at the foot of the screen.
u16 SccBuildScreen(u16 wid, u16 class_id, u16 button_wid, u16 button_class) {
  SccDestroyScreen(wid);
  u16 screen = 0, button = 0;
  if (u16 status =
          WinCreateWindow(&screen, wid, class_id, WSTYLE_ENABLED, 0, 0, 640, 480, WIN_ROOT, 1))
    return status;
  if (u16 status = WinCreateWindow(&button, button_wid, button_class, WSTYLE_ENABLED, SCC_BUTTON_X,
                                   SCC_BUTTON_Y, 0, 0, screen, 0))
    return status;
  FntSelectFont(SCC_BUTTON_FONT);
  if (u16 status = WinSetText(button, SCC_BUTTON_TEXT, SCC_BUTTON_FLAGS)) return status;
  WinSetTextColours(button, SCC_BUTTON_COLOUR, SCC_BUTTON_BACKGROUND);
  FntSelectFont(0);
  return 0;
}

// Destroys a screen when it still exists and forgets the window under the pointer.
void SccCloseScreen(u16 wid) {
  SccDestroyScreen(wid);
  WinResetPreviousPointerWindow();
  WinSetPointerWindow(0);
}
}  // namespace

u16 SccBuildScorecard() {
  return SccBuildScreen(WID_SCORECARD, 192, WID_SCORECARDCONTINUE, SCC_CLS_CONTINUE);
}
u16 SccToggleNine() { return 0; }
void SccShowMatchResult() {}
u16 SccAskSaveRound() { return 0; }

i16 SccContinueButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_CLICK) return WinTextProc(window, message, wparam, lparam);
  if (scc_flow.continue_after_hole_out() == 0) scc_flow.end_round();
  SccCloseScreen(WID_SCORECARD);
  return 0;
}

u16 LdbBuildLeaderboard() {
  return SccBuildScreen(WID_LEADERBOARD, 193, WID_LEADERBOARDDONE, LDB_CLS_DONE);
}

i16 LdbDoneButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_CLICK) return WinTextProc(window, message, wparam, lparam);
  GamStopMusic(LDB_MUSIC_FADE);
  GamStartMusic(LDB_MENU_MUSIC);
  scc_flow.quit_round();
  SccCloseScreen(WID_LEADERBOARD);
  return 0;
}

void SccSetRoundFlow(const SCC_ROUND_FLOW* flow) { scc_flow = flow ? *flow : scc_real_flow; }

// Screen show routines and the quit buttons (see show.h).
#include "game/show.h"

#include "core/error.h"
#include "game/handicap_pending.h"
#include "game/music_pending.h"
#include "game/scorecard_pending.h"
#include "gfx/screen.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "screens/framework.h"
#include "screens/pending.h"

namespace {
enum : u16 { GAM_QUIT_BOX_TYPE = 1, GAM_QUIT_HANDLE = 1, GAM_POINTER_BUSY = 8 };

// The current screen's top window hidden and disabled, `screen` enabled and shown.
void GamSwapScreens(u16 screen) {
  const u16 old = MnuGetCurrentScreen();
  if (old && WinIsWindowIDInUse(old)) {
    WinSendMessageByID(old, MSG_DISABLE, 0, 0);
    WinSendMessageByID(old, MSG_HIDE, 0, 0);
  }
  WinSendMessageByID(screen, MSG_ENABLE, 0, 0);
  WinSendMessageByID(screen, MSG_SHOW, 0, 0);
}

// A main-menu label's colour follows the pointer.
void GamSetMenuLabelColour(u16 window, u8 colour) {
  WinSetTextColour(window, colour);
  WinRedrawWindow(window);
}
}  // namespace

void GamShowLeaderboard() {
  if (u16 status = LdbBuildLeaderboard()) {
    ErrFatal(status);
    return;
  }
  const u16 old = MnuGetCurrentScreen();
  GamSwapScreens(WID_LEADERBOARD);
  GamStartMusic(GAM_MUSIC_LEADERBOARD);
  WinCentrePointer(WID_LEADERBOARDDONE);
  MnuSetReturnScreen(old);
  MnuSetCurrentScreen(WID_LEADERBOARD);
  WinRedrawAll();
  HcpStartRoundUpdates();
}

i16 GamQuitButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  const i16 result = WinXButtonProc(window, message, wparam, lparam);
  switch (message) {
    case MSG_MOUSEENTER: GamSetMenuLabelColour(window, GAM_MENU_LABEL_HOT); break;
    case MSG_MOUSELEAVE: GamSetMenuLabelColour(window, GAM_MENU_LABEL); break;
    case MSG_CLICK:
      GamSetMenuLabelColour(window, GAM_MENU_LABEL);
      WinMessageBox(WinGetWinHandleFromWindowID(WID_MAINMENU), GAM_QUIT_BOX_TYPE,
                    WinGetTextByID(GAM_TEXT_QUIT_QUESTION), GAM_CLASS_CONFIRM_QUIT, 0);
      break;
    default: break;
  }
  return result;
}

i16 GamConfirmQuitButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_CLICK) return WinDlgButtonProc(window, message, wparam, lparam);
  WinLockPaint();
  WinRestoreChildren(WinGetWinHandleFromWindowID(WID_MAINMENU));
  WinUnlockPaint();
  ScrSetCursor(GAM_POINTER_BUSY);
  ScrUpdate();
  WinResetPreviousPointerWindow();
  WinSendMessage(GAM_QUIT_HANDLE, MSG_QUIT, 0, 0);
  return 0;
}

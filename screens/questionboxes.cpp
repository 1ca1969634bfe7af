// The in-game questions and notices (see questionboxes.h).
#include "screens/questionboxes.h"

#include <cstdio>

#include "core/error.h"
#include "course/course.h"
#include "game/game.h"
#include "game/handicap.h"
#include "game/playwindow.h"
#include "game/roundflow.h"
#include "game/scoring.h"
#include "gfx/screen.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"

namespace {
// Puts up the questions that interrupt play and carries out their answers. WinMessageBox opens a
// box over a parent window, and the class given for its first button decides which procedure here
// receives the click, once PnlInstallQuestionProcs has bound the classes. Each answer lets
// WinButtonProc handle the click, brings the game screen's children back to close the box, and
// only then moves the round on.
enum : u16 {
  PNL_BOX_TWO_BUTTONS = 1,
  PNL_BOX_ONE_BUTTON = 3,
  PNL_KEY_ENTER = 13,
  PNL_KEY_ESCAPE = 27,
};

// The game screen's children back, which closes the box, and the remembered pointer window
// forgotten.
void PnlCloseBox() {
  WinRestoreChildren(WinGetWinHandleFromWindowID(WID_GAMESCREEN));
  WinResetPreviousPointerWindow();
}
}  // namespace

void PnlFormatQuitQuestion(char* text, u32 size) {
  std::snprintf(text, size, "%s", WinGetTextByID(PNL_TEXT_QUIT_QUESTION));
}

i16 PnlAskQuitRound(u16 parent, u16 yes_class) {
  char text[PNL_QUIT_TEXT_BYTES];
  PnlFormatQuitQuestion(text, sizeof text);
  return static_cast<i16>(WinMessageBox(parent, PNL_BOX_TWO_BUTTONS, text, yes_class, 0));
}

i16 PnlQuitConfirmYesProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  // Enter is replayed as a click on the same button, so both ways of saying yes take the one path
  // below.
  if (message == MSG_KEY && wparam == PNL_KEY_ENTER)
    return PnlQuitConfirmYesProc(window, MSG_CLICK, 0, 0);
  if (message == MSG_KEY && wparam == PNL_KEY_ESCAPE) {
    PnlCloseBox();
    WinSetPointerWindow(WIN_ROOT);
    WinRedrawAll();
    return 0;
  }
  if (message != MSG_CLICK) return WinButtonProc(window, message, wparam, lparam);
  WinButtonProc(window, message, wparam, lparam);
  PnlCloseBox();
  WinSetPointerWindow(WIN_ROOT);
  // Comes last because PnlCloseBox finds the game screen by its id, and that screen no longer
  // exists after this call.
  GamQuitRound();  // the game screen and this box go
  return 0;
}

void PnlFormatStrokesNotice(i16 strokes, char* text, u32 size) {
  const u16 verb = strokes > 0 ? PNL_TEXT_STROKES_RECEIVED : PNL_TEXT_STROKES_GIVEN;
  // The sign picks the verb and the size picks the noun: -2 gives text 414 with "2" and the
  // plural, 1 gives text 413 with "1" and the singular.
  const int count = strokes > 0 ? strokes : -strokes;
  const u16 noun = count == 1 ? PNL_TEXT_STROKE : PNL_TEXT_STROKES;
  std::snprintf(text, size, "%s\n     %d %s\n", WinGetTextByID(verb), count, WinGetTextByID(noun));
}

u16 PnlShowHandicapStrokesBox() {
  const i16 strokes = HcpMatchStrokesOnHole(CrsGetCurrentHole());
  if (strokes == 0) return 0;
  char text[PNL_STROKES_TEXT_BYTES];
  PnlFormatStrokesNotice(strokes, text, sizeof text);
  if (u16 status = WinMessageBox(WinGetWinHandleFromWindowID(WID_GAMESCREEN), PNL_BOX_ONE_BUTTON,
                                 text, PNL_CLS_STROKES_OK, 0))
    ErrFatal(status);
  return 1;
}

i16 PnlHandicapStrokesOkProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_CLICK) return WinButtonProc(window, message, wparam, lparam);
  WinButtonProc(window, message, wparam, lparam);
  PnlCloseBox();
  GamEnterPlayScreen();
  return 0;
}

i16 PnlCloseHoleYesProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_CLICK) return WinButtonProc(window, message, wparam, lparam);
  WinButtonProc(window, message, wparam, lparam);
  ScrSetCursor(CUR_HOURGLASS);
  // Updates the screen at once, so that the hourglass can show before the work starts.
  ScrUpdate();
  WinLockPaint();
  WinRestoreChildren(WinGetWinHandleFromWindowID(WID_GAMESCREEN));
  WinUnlockPaint();
  WinResetPreviousPointerWindow();
  // The hole is given up before it is finished, so that GamFinishHole works on the conceded
  // result.
  PlrMatchCloseHole();
  GamFinishHole();
  ScrSetCursor(CUR_ARROW);
  return 0;
}

void PnlInstallQuestionProcs() {
  GamSetScreenClassProc(PNL_CLS_QUIT_YES, PnlQuitConfirmYesProc);
  GamSetScreenClassProc(PNL_CLS_STROKES_OK, PnlHandicapStrokesOkProc);
  GamSetScreenClassProc(PNL_CLS_CLOSE_HOLE_YES, PnlCloseHoleYesProc);
}

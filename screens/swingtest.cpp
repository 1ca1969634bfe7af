// The swing-test view (see swingtest.h).
#include "screens/swingtest.h"

#include <cmath>
#include <cstdio>

#include "core/bytes.h"
#include "core/camera.h"
#include "core/error.h"
#include "core/files.h"
#include "core/input.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/soundhook.h"
#include "course/course.h"
#include "course/scene/flag.h"
#include "course/scene/loader.h"
#include "course/scene/overlay.h"
#include "course/scene/shadow.h"
#include "course/solids.h"
#include "course/viewtable.h"
#include "course/views.h"
#include "course/zbuffer.h"
#include "game/game.h"
#include "game/music.h"
#include "game/player.h"
#include "game/playwindow.h"
#include "game/profile.h"
#include "game/show.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/feedback.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "swing/animation.h"
#include "swing/mouse.h"

namespace {
// Puts up a game-screen window with a control panel over it, loads the practice hole and lets the
// user swing there as often as wanted. PnlBuildSwingTestView makes the windows first and then
// calls PnlSetupSwingTest, which finds the slider by its wid and so needs the panel to exist.
// After that the three window procedures drive the view: the slider writes the test player's
// attribute 7, the swing button runs one whole swing inside its click, and accept or back takes
// the scene and the windows down. pnl_test holds what PnlLeaveSwingTest needs to undo the set-up.
enum : u16 {
  PNL_SHOWN = 0,
  PNL_ACTIVE = WSTYLE_ENABLED,
  PNL_SPEED_ATTRIBUTE = 7,
  PNL_VIEW_TEXT = 292,
  PNL_ACCEPT_TEXT = 39,
  PNL_BACK_TEXT = 7,
  PNL_SWING_TEXT = 189,
  PNL_SLIDER_WIDTH = 160,
  PNL_SLIDER_HEIGHT = 15,
  PNL_FEEDBACK_SHOWN = 2,  // the feedback mode's bit that shows the bar during a swing
  PNL_AIM_X = 320,
};
const u8 PNL_TEXT = 32, PNL_NAV_BACKGROUND = 47, PNL_SWING_BACKGROUND = 33;

// The practice scene's ball and camera.
const i32 pnl_test_ball[3] = {1769472, 0, -1245184};
const CAMERA_VIEW pnl_test_camera = {1886493, 125211, -719021, -3211, 16066, -1496, 16315,
                                     764,     764};

struct PNL_SWING_TEST {
  u8 hole = 0;           // current before the test
  MEMHANDLE depth = 0;   // the loaded "0.ZB"
};
// Filled by PnlSetupSwingTest and used up by PnlLeaveSwingTest, so the two calls belong in pairs:
// a second set-up in between would overwrite the remembered hole and the depth buffer's handle.
PNL_SWING_TEST pnl_test;

u16 PnlHandle(u16 wid) { return WinGetWinHandleFromWindowID(wid); }
// A wid not in use is skipped, so the swing procedure can send to the feedback bar, the golfer or
// the panel without testing for each.
void PnlSend(u16 wid, u16 message, u16 wparam = 0) {
  if (WinIsWindowIDInUse(wid)) WinSendMessageByID(wid, message, wparam, 0);
}

// A keyed picture window from the data folder, refreshed.
u16 PnlMakePicture(u16 parent, i16 x, i16 y, const char* name) {
  u16 window = 0;
  if (u16 status = WinCreateWindow(&window, WinAllocWindowID(), CLS_BITMAP, PNL_SHOWN, x, y, 0, 0,
                                   parent, 0))
    return status;
  if (u16 status = WinSetBitmapFromFile(window, PTH_DEFAULT, name, 1)) return status;
  WinSendMessage(window, MSG_COMMAND, CMD_REFRESH, 1);
  return 0;
}

// A button of the panel: its caption by the setter of its kind, its colours, refreshed.
u16 PnlMakeButton(u16 panel, u16 wid, u16 class_id, i16 x, i16 y, u16 text, u16 flags,
                  u16 (*set_text)(u16, u16, u16), u8 background) {
  u16 button = 0;
  if (u16 status = WinCreateWindow(&button, wid, class_id, PNL_ACTIVE, x, y, 0, 0, panel, 0))
    return status;
  if (u16 status = set_text(button, text, flags)) return status;
  WinSetTextColours(button, PNL_TEXT, background);
  WinSendMessage(button, MSG_COMMAND, CMD_REFRESH, 1);
  return 0;
}

u16 PnlBuildPanel(u16 screen) {
  u16 panel = 0;
  if (u16 status = WinCreateWindow(&panel, PNL_WID_SWING_TEST_PANEL, CLS_PICTURE, PNL_ACTIVE, 105,
                                   387, 0, 0, screen, 4))
    return status;
  if (u16 status = WinSetBitmapFromFile(panel, PTH_DEFAULT, "MTVL_PNL.TGA", 0)) return status;
  WinSendMessage(panel, MSG_COMMAND, CMD_REFRESH, 1);
  // Font 6 goes with accept and back, font 8 with the swing button; each is selected before the
  // captions it is meant for are set.
  FntSelectFont(6);
  if (u16 status = PnlMakeButton(panel, PNL_WID_SWING_TEST_ACCEPT, PNL_CLS_SWING_TEST_EXIT, 388,
                                 458, PNL_ACCEPT_TEXT, 0x1A10, WinSetNavButtonText,
                                 PNL_NAV_BACKGROUND))
    return status;
  if (u16 status = PnlMakeButton(panel, PNL_WID_SWING_TEST_BACK, PNL_CLS_SWING_TEST_EXIT, 156, 458,
                                 PNL_BACK_TEXT, 0x1208, WinSetNavButtonText, PNL_NAV_BACKGROUND))
    return status;
  FntSelectFont(8);
  if (u16 status = PnlMakeButton(panel, PNL_WID_SWING_TEST_SWING, PNL_CLS_SWING_TEST_SWING, 261,
                                 456, PNL_SWING_TEXT, 0x1238, WinSetXButtonText,
                                 PNL_SWING_BACKGROUND))
    return status;
  u16 slider = 0;
  if (u16 status = WinCreateWindow(&slider, PNL_WID_SWING_TEST_SPEED, PNL_CLS_SWING_TEST_POWER,
                                   PNL_ACTIVE, 225, 417, PNL_SLIDER_WIDTH, PNL_SLIDER_HEIGHT,
                                   panel, 4))
    return status;
  if (u16 status =
          WinCreateSliderBar(slider, 0, PNL_SWING_SPEED_STEPS, PNL_SWING_SPEED_START))
    return status;
  u16 count = 0;
  MEMHANDLE table = 0;
  WinGetSliderSteps(slider, &count, &table);
  // An entry is a u32, 4 bytes wide, so step 2 (170) goes at byte 8. The loop runs to the slider's
  // own count, and with no pointer to the table the filling is skipped.
  if (u8* values = WinBlockPointer(table, 4u * count))
    for (u16 n = 0; n < count; ++n) BytPutU32(values + 4 * n, PnlSwingSpeedStep(n));
  // The thumb is placed once the table holds its values. Its starting step 12 (793) lasts only
  // until PnlSetupSwingTest moves it to the player's setting.
  WinPlaceSliderThumb(slider);
  return 0;
}

// The slider on the first step at or past the setting (the top step for a setting above it).
void PnlSetSpeedSlider(u16 slider, u32 setting) {
  // A setting between two steps goes up: 150 passes step 1 (145) and stops on step 2 (170). The
  // bound ends the search at step 18, so the step never runs past the table.
  u16 step = 0;
  while (step + 1 < PNL_SWING_SPEED_STEPS && PnlSwingSpeedStep(step) < setting) ++step;
  WinSetSliderValue(slider, PnlSwingSpeedStep(step));
}
}  // namespace

// The steps grow by a constant factor of about 1.167 rather than a constant amount: 145, 170 and
// so on, 793 at step 12, and about 2000 at step 18. PnlBuildPanel fills the slider's table from
// here and PnlSetSpeedSlider searches the same values, so both agree after truncation.
u32 PnlSwingSpeedStep(u16 step) {
  return static_cast<u32>(std::exp(std::log(125.0) + step * std::log(16.0) / 18));
}

// The first window that fails ends the build with its status, but a failing feedback bar goes to
// ErrFatal instead of back to the caller.
i16 PnlBuildSwingTestView() {
  u16 screen = 0;
  if (u16 status = WinCreateWindow(&screen, WID_GAMESCREEN, CLS_GAMESCREEN, PNL_ACTIVE, 0, 0, 640,
                                   480, WIN_ROOT, 32))
    return static_cast<i16>(status);
  if (u16 status = WinSetBitmapFromFile(screen, PTH_DEFAULT, "MTVL_BD.JPG", 0))
    return static_cast<i16>(status);
  u16 golfer = 0;
  if (u16 status =
          WinCreateWindow(&golfer, WID_GOLFERSPRITE, 27, PNL_SHOWN, 0, 0, 0, 0, screen, 1))
    return static_cast<i16>(status);
  // The shadow window is made from the golfer's handle, so the golfer's window has to come first.
  if (i16 status = ShdCreateWindow(golfer)) return status;
  if (i16 status = WinCreateFeedbackBar(screen)) ErrFatal(static_cast<u16>(status));
  if (u16 status = PnlMakePicture(screen, 11, 8, "HOLENR.TGA")) return static_cast<i16>(status);
  if (u16 status = PnlMakePicture(screen, 40, 7, "NAME_SM.TGA")) return static_cast<i16>(status);
  FntSelectFont(10);
  u16 title = 0;
  if (u16 status =
          WinCreateWindow(&title, WinAllocWindowID(), CLS_TEXT, PNL_SHOWN, 73, 8, 0, 0, screen, 0))
    return static_cast<i16>(status);
  if (u16 status = WinSetTextString(title, WinGetTextByID(PNL_VIEW_TEXT), 0x800))
    return static_cast<i16>(status);
  WinSetTextColours(title, PNL_TEXT, 28);
  if (u16 status = PnlBuildPanel(screen)) return static_cast<i16>(status);
  PnlSetupSwingTest();
  FntSelectFont(0);
  return 0;
}

void PnlSetupSwingTest() {
  // Taken before the practice hole is loaded, so that it is the caller's hole that
  // PnlLeaveSwingTest makes current again.
  pnl_test.hole = CrsGetCurrentHole();
  CrsLoadPracticeHole();
  GamSetAimMarkerX(PNL_AIM_X);
  if (u16 status = PlrAddEditedPlayer()) ErrFatal(status);
  const u16 slider = PnlHandle(PNL_WID_SWING_TEST_SPEED);
  PnlSetSpeedSlider(slider, PlrGetAttribute(PNL_SPEED_ATTRIBUTE, 0));
  // The slider may have rounded the setting up to a step, so its value is written back: a setting
  // of 150 becomes 170, and the swing uses what the slider shows.
  PlrSetAttribute(PNL_SPEED_ATTRIBUTE, static_cast<u16>(WinGetSliderValue(slider)));
  PlrSetBallPosition(pnl_test_ball);
  CamSetView(&pnl_test_camera, 0);
  CamSetView(&pnl_test_camera, 1);
  char name[128];
  // Nothing separates the path from the file name here, so the path has to end in its own
  // separator.
  std::snprintf(name, sizeof name, "%s0.ZB", PthGetPath(PTH_DEFAULT));
  FilLoadWhole(name, &pnl_test.depth, FIL_FATAL);
  // The file's block is not freed after this call; pnl_test keeps its handle until
  // PnlLeaveSwingTest.
  ZbfLoad(pnl_test.depth, 0);
  SolSelectForCurrentPhoto();
  SolBuildViewObjectTable(0);
  FlgPlace();
  PlrSetClub(0);
  GamSetGolferSprite(WID_GAMESCREEN);
}

// Needs an earlier PnlSetupSwingTest. The practice hole's data is freed before the remembered hole
// number is put back.
void PnlLeaveSwingTest() {
  MemFreeMemory(&pnl_test.depth);
  PlrFreeCurrentSlot();
  CrsFreeHoleData();
  CrsSetCurrentHole(pnl_test.hole);
}

u16 PnlIsSwingTestUp() { return WinIsWindowIDInUse(PNL_WID_SWING_TEST_PANEL); }

// The whole swing runs inside the click: the call returns only after the swing has ended, the
// mouse buttons are up and the panel is back. Other messages go straight to the push button's
// procedure.
i16 PnlSwingTestSwingProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_CLICK) return WinXButtonProc(window, message, wparam, lparam);
  GamSetGolferSprite(WID_GAMESCREEN);
  const i16 result = WinXButtonProc(window, message, wparam, lparam);
  PnlSend(PNL_WID_SWING_TEST_PANEL, MSG_HIDE);
  if (WinGetFeedbackMode() & PNL_FEEDBACK_SHOWN) PnlSend(WID_FEEDBACKBAR, MSG_SHOW);
  WinRedrawAll();
  PnlSend(WID_GOLFERSPRITE, MSG_PAINT);
  ScrUpdate();
  // With page flipping the golfer is painted once more after the update, so that the second page
  // has it too.
  if (ScrIsPageFlipping()) PnlSend(WID_GOLFERSPRITE, MSG_PAINT);
  // Paired with the AnmLockMemory(0) below, as the hidden cursor is with ScrShowCursor; a way out
  // added between them would have to undo both.
  AnmLockMemory(1);
  ScrHideCursor();
  OvlBeginShot();
  // The swing starts from the ball the scene placed.
  i32 ball[3] = {};
  PlrGetBallPosition(ball);
  MouControlSwing(ball, MOU_MODE_SWING_TEST);
  OvlEndShot();
  MouSetSwingActive(0);
  // Starting from 1 makes the loop read the mouse at least once. It ends when no button is held,
  // and polls the sound meanwhile because the main loop does not run during this wait.
  for (u16 buttons = 1; buttons;) {
    SndPoll();
    InpGetMouseButtons(&buttons);
  }
  // Motion gathered during the swing is read and dropped, so it does not move the pointer
  // afterwards.
  i16 dx = 0, dy = 0;
  InpClearMouseMotion(&dx, &dy);
  // The releases went with the drained records: every button is known up, so the buffered
  // button state is too (else the main loop would take the swing button as still held).
  InpResetMouseBuffer();
  ScrShowCursor();
  AnmLockMemory(0);
  PnlSend(WID_FEEDBACKBAR, MSG_HIDE);
  PnlSend(PNL_WID_SWING_TEST_PANEL, MSG_SHOW);
  WinResetPreviousPointerWindow();
  WinRedrawAll();
  return result;
}

// The standard slider procedure runs first, so the value read afterwards is the new one. Commands
// outside the slider's range are answered with 0 and change nothing.
i16 PnlSwingTestPowerProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_COMMAND) return WinSliderBarProc(window, message, wparam, lparam);
  if (wparam < CMD_SLIDER_DEC || wparam > CMD_SLIDER_DROPPED) return 0;
  const i16 result = WinSliderBarProc(window, message, wparam, lparam);
  PlrSetAttribute(PNL_SPEED_ATTRIBUTE, static_cast<u16>(WinGetSliderValue(window)));
  WinRedrawWindow(window);
  return result;
}

// Accept and back share this procedure and are told apart by button type. A button of another type
// gets only the standard handling, and the view stays up.
i16 PnlSwingTestExitProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_CLICK) return WinNavButtonProc(window, message, wparam, lparam);
  const i16 result = WinNavButtonProc(window, message, wparam, lparam);
  const u16 type = WinGetButtonType(window);
  // The slider must be read here, while its window still exists.
  if (type == BTN_NEXT)
    PlrSetProfileAttribute(nullptr, PNL_SPEED_ATTRIBUTE,
                           static_cast<u16>(WinGetSliderValue(PnlHandle(PNL_WID_SWING_TEST_SPEED))));
  else if (type != BTN_BACK)
    return result;
  // Golfer swing timers are stopped before the window that holds the golfer is destroyed.
  WinKillTimers(WIN_ANY, MSG_GS_GOLFERSWING);
  WinResetPreviousPointerWindow();
  GamStopAmbient();
  PlrShowDetailsScreen();
  GamStartMusic(0);
  PnlLeaveSwingTest();
  // The button's record goes with the view.
  u16 screen = PnlHandle(WID_GAMESCREEN);
  // Destroying the screen takes the panel and the clicked button with it, so only the saved result
  // may be used after this.
  WinDestroyWindow(&screen);
  return result;
}

void PnlInstallSwingTestProcs() {
  GamSetScreenClassProc(PNL_CLS_SWING_TEST_EXIT, PnlSwingTestExitProc);
  GamSetScreenClassProc(PNL_CLS_SWING_TEST_SWING, PnlSwingTestSwingProc);
  GamSetScreenClassProc(PNL_CLS_SWING_TEST_POWER, PnlSwingTestPowerProc);
}

// Clears the handle without freeing its block, so a running test has to be ended with
// PnlLeaveSwingTest first.
void PnlSwingTestResetModule() { pnl_test = PNL_SWING_TEST{}; }

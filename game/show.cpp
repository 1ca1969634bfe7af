// Screen show routines and the quit buttons (see show.h).
#include "game/show.h"

#include <cstdio>

#include "core/cdrom.h"
#include "core/error.h"
#include "course/course.h"
#include "course/scene/divot.h"
#include "course/scene/loader.h"
#include "game/game.h"
#include "game/halloffame.h"
#include "game/handicap.h"
#include "game/leaderboard.h"
#include "game/music.h"
#include "game/options.h"
#include "game/player.h"
#include "game/playerlists.h"
#include "game/playerpanels.h"
#include "game/playwindow.h"
#include "game/quickstart.h"
#include "game/roundflow.h"
#include "game/savedrounds.h"
#include "game/shot.h"
#include "game/shotfiles.h"
#include "gfx/screen.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "screens/courseselect.h"
#include "screens/descpanels.h"
#include "screens/framework.h"
#include "screens/lessons/lessonscreens.h"
#include "screens/gamescreen.h"
#include "screens/install.h"
#include "screens/matchoptions.h"
#include "screens/playercreate.h"
#include "screens/playermenu.h"
#include "screens/playoptions.h"
#include "screens/savescreen.h"
#include "screens/sysoptions.h"

namespace {
// Swaps the menu screens and handles the buttons that lead from one to the next. GamSwapScreens
// hides the screen recorded as current and shows another; GamScreenShown then places the pointer,
// records the new screen and redraws, so the swap must come first. A click that leaves a menu
// builds the next screen before the old windows are destroyed. Windows are looked up by ID and
// tested for existence, because screens come and go. Builders return a status where zero means go
// on.
enum : u16 {
  GAM_QUIT_BOX_TYPE = 1,
  GAM_QUIT_HANDLE = 1,
  GAM_POINTER_BUSY = 8,
  GAM_INFO_BOX_TYPE = 3,
  GAM_TEXT_MENU_INFO = 451,
  GAM_DISC_BUTTON_TEXT = 4,
  GAM_LOAD_MODE = 0,
  GAM_ROW_SELECTED = 35,
  GAM_ROW_PLAIN = 48,
  GAM_BEEP_TONE = 3,
  GAM_BUTTON_NEXT = 16,
  GAM_ALL_HOLES = 18,
};
// Bit 17, above the 16 bits of a window handle, so both fit in one 32-bit message parameter.
const u32 GAM_FRAME_FLAG = 0x20000;
// The order matters: GamShowPlayerMenuScreen hides all three but also disables the one at index 2.
const u16 gam_round_panels[] = {MNU_WID_LIST_SWITCH_LABEL, MNU_WID_LIST_SWITCH_FRAME,
                                 MNU_WID_LIST_SWITCH};
// The sliders of the play options screen and the options they set.
const u16 gam_weather_sliders[][2] = {{MNU_WID_WIND_SPEED, GOP_WIND_SPEED},
                                      {MNU_WID_WIND_VARIABILITY, GOP_WIND_VARIABILITY},
                                      {MNU_WID_DRYNESS, GOP_WEATHER_DRYNESS}};

// The current screen's top window hidden and disabled, `screen` enabled and shown (with their
// children when asked).
void GamSwapScreens(u16 screen, u16 children = 0) {
  // The outgoing screen comes from the recorded current one, so this has to run before
  // MnuSetCurrentScreen; afterwards it would hide the screen just shown. If the new screen does
  // not exist, the old one has still been hidden.
  const u16 old = MnuGetCurrentScreen();
  if (old && WinIsWindowIDInUse(old)) {
    WinSendMessageByID(old, MSG_DISABLE, children, 0);
    WinSendMessageByID(old, MSG_HIDE, children, 0);
  }
  if (!WinIsWindowIDInUse(screen)) return;
  WinSendMessageByID(screen, MSG_ENABLE, children, 0);
  WinSendMessageByID(screen, MSG_SHOW, children, 0);
}
// The new screen stands: the pointer on its control, recorded as current, drawn.
void GamScreenShown(u16 screen, u16 pointer) {
  WinCentrePointer(pointer);
  MnuSetCurrentScreen(screen);
  WinRedrawAll();
}

// The update follows at once so that the hourglass is on the display before the caller starts its
// slow work.
void GamBusy() {
  ScrSetCursor(CUR_HOURGLASS);
  ScrUpdate();
}
// The status is not handed back, so a caller that must choose between outcomes tests it itself
// instead of using this.
void GamFatalUnlessZero(u16 status) {
  if (status) ErrFatal(status);
}
// An ID with no window is ignored, so callers can clear away a screen that may never have been
// built. The handle is copied to a local because WinDestroyWindow takes its address.
void GamDestroyByID(u16 wid) {
  if (!WinIsWindowIDInUse(wid)) return;
  u16 window = WinGetWinHandleFromWindowID(wid);
  WinDestroyWindow(&window);
}
void GamSendByID(u16 wid, u16 message, u16 wparam = 0) {
  if (WinIsWindowIDInUse(wid)) WinSendMessageByID(wid, message, wparam, 0);
}
// The disc of a course's hole asked for over a screen: 1 when the course's disc is reachable.
u16 GamCourseDiscReady(u32 course, u16 hole, u16 over) {
  // After prompting, the result is still 0: the caller gives up this attempt, and another click
  // makes the test again. Both callers ask before they change the current course.
  if (CdrSelectCourse(course, hole)) return 1;
  CdrPromptForDisc(CrsGetInfo(CRSINFO_DISC, hole, TEE_WOM), WinGetWinHandleFromWindowID(over),
                   GAM_DISC_BUTTON_TEXT);
  return 0;
}

// A main-menu label's colour follows the pointer.
void GamSetMenuLabelColour(u16 window, u8 colour) {
  WinSetTextColour(window, colour);
  WinRedrawWindow(window);
}
}  // namespace

void GamShowLeaderboard() {
  // The board is built before anything is hidden, so a failure leaves the present screen as it
  // was.
  if (u16 status = LdbBuildLeaderboard()) {
    ErrFatal(status);
    return;
  }
  // Read before the swap, because GamScreenShown overwrites the current screen and the leaderboard
  // needs the earlier one as its return screen.
  const u16 old = MnuGetCurrentScreen();
  GamSwapScreens(WID_LEADERBOARD);
  GamStartMusic(GAM_MUSIC_LEADERBOARD);
  MnuSetReturnScreen(old);
  GamScreenShown(WID_LEADERBOARD, WID_LEADERBOARDDONE);
  HcpStartRoundUpdates();
}

void GamShowCourseSelectScreen() {
  // Children are included here, unlike in the other swaps, so every child of the course screen is
  // enabled and shown whatever state it was in.
  GamSwapScreens(MNU_WID_COURSESELECT, 1);
  WinResetPreviousPointerWindow();
  GamSendByID(MNU_WID_COURSE_LIST, MSG_ENABLE);
  GamSendByID(MNU_WID_COURSE_NEXT, MSG_ENABLE);
  GamScreenShown(MNU_WID_COURSESELECT, MNU_WID_COURSE_NEXT);
}

void GamShowPlayerMenuScreen() {
  MnuSetReturnScreen(MnuGetCurrentScreen());
  // Its children keep their own states: hidden rows, panels and animations stay hidden.
  GamSwapScreens(MNU_WID_PLAYERMENU);
  // The pointer goes where the next step is: Next when players are chosen, the first row when only
  // player files exist, and New when there are neither.
  u16 pointer = MNU_WID_PLAYER_NEXT;
  if (PlrGetPlayerCount() > 0) {
    if (PlrAnyRecordedPlayer()) {
      for (u16 wid : gam_round_panels) GamSendByID(wid, MSG_HIDE);
      GamSendByID(gam_round_panels[2], MSG_DISABLE);
    }
  } else {
    pointer = PlrCountFiles() > 0 ? u16{MNU_WID_FIRST_PLAYER_ROW} : u16{MNU_WID_PLAYER_NEW};
  }
  GamScreenShown(MNU_WID_PLAYERMENU, pointer);
}

// The set-up screens' controls keep the styles their builders gave them (a recorded opponent's
// locks, the panels and rows left hidden): only the top windows swap.
void GamShowMatchOptionsScreen() {
  GamSwapScreens(MNU_WID_MATCHOPTIONS);
  GamScreenShown(MNU_WID_MATCHOPTIONS, MNU_WID_MATCH_NEXT);
}

void GamShowHoleSelectScreen() {
  GamSwapScreens(MNU_WID_PLAYOPTIONS);
  // The handicap row stays only for 18 holes outside match play. Nine holes, or 18 at match play,
  // hide and disable it with its children; otherwise it is left as built, not shown again.
  if (GopGetOption(GOP_NUMBER_OF_HOLES) != GAM_ALL_HOLES ||
      GopGetOption(GOP_MATCH_TYPE) == MTY_MATCHPLAY) {
    GamSendByID(MNU_WID_PLAY_FOR_HCP_ROW, MSG_DISABLE, 1);
    GamSendByID(MNU_WID_PLAY_FOR_HCP_ROW, MSG_HIDE, 1);
  }
  GamScreenShown(MNU_WID_PLAYOPTIONS, MNU_WID_PLAY_NEXT);
}

void GamShowSystemOptionsScreen() {
  GamBusy();
  // All timers are stopped before the options are built, so none set by the outgoing screen fires
  // during the change.
  WinKillTimers(WIN_ANY, WIN_ANY);
  GamFatalUnlessZero(MnuBuildSystemOptions());
  MnuSetReturnScreen(MnuGetCurrentScreen());
  // The screen's windows keep their own styles: the sound page stays hidden.
  GamSwapScreens(MNU_WID_SYSOPTIONS);
  // These are GamScreenShown's steps written out, with the ambient sound stopped before the
  // redraw.
  WinCentrePointer(MNU_WID_SYSOPTIONS_DONE);
  MnuSetCurrentScreen(MNU_WID_SYSOPTIONS);
  GamStopAmbient();
  WinRedrawAll();
}

void PlrShowDetailsScreen() {
  // Painting is locked while the controls are filled one by one from the player's attributes; the
  // single redraw after the unlock shows them together.
  WinLockPaint();
  GamSendByID(MNU_WID_PLAYERMENU, MSG_HIDE);
  GamSendByID(MNU_WID_PLAYERMENU, MSG_DISABLE);
  GamSendByID(MNU_WID_PLAYERCREATE, MSG_ENABLE, 1);
  GamSendByID(MNU_WID_PLAYERCREATE, MSG_SHOW);  // the bag-full text stays hidden
  char name[PLR_NAME_BYTES];
  PlrGetEditName(name);
  GamFatalUnlessZero(WinSetTextString(WinGetWinHandleFromWindowID(MNU_WID_PLAYER_NAME), name, 0));
  // The choice is made by sending a click, so the button's own handler runs just as it does for
  // the user.
  GamSendByID(PlrGetAttribute(1, 1) ? MNU_WID_MALE : MNU_WID_FEMALE, MSG_CLICK);
  // Attribute 2 set is the left-handed bit: its button is 678.
  GamSendByID(PlrGetAttribute(2, 1) ? MNU_WID_HAND_SET : MNU_WID_HAND_CLEAR, MSG_CLICK);
  MnuRefreshGolferList();
  // The button state is the inverse of the attribute: a set attribute 4 gives state 0. The swing
  // button below treats attribute 3 the same way.
  WinSendMessageByID(MNU_WID_AUTO_CLUB, MSG_COMMAND, CMD_SETSTATE, PlrGetAttribute(4, 1) ? 0 : 1);
  char handicap[16];
  // The cast restores the sign of a handicap in tenths: 65524 becomes -12, which is shown as "+
  // 1.2".
  GamFormatHandicap(static_cast<i16>(PlrGetAttribute(8, 1)), handicap, sizeof handicap);
  GamFatalUnlessZero(WinSetTextString(WinGetWinHandleFromWindowID(MNU_WID_HANDICAP), handicap, 0));
  // The skill buttons have consecutive IDs, so attribute 5 is the offset from the first; a value
  // of 2 clicks the third button.
  GamSendByID(static_cast<u16>(MNU_WID_FIRST_SKILL + PlrGetAttribute(5, 1)), MSG_CLICK);
  MnuLimitSkillLevelButtons(MNU_SKILL_LIMIT_NONE);
  WinSetRectColour(WinGetWinHandleFromWindowID(MNU_WID_SHIRT),
                   static_cast<u8>(PlrGetAttribute(10, 1)));
  const u16 hand = PlrGetAttribute(6, 1) ? MNU_WID_SWING_HAND_SET : MNU_WID_SWING_HAND_CLEAR;
  WinSendMessageByID(MNU_WID_SWING_HAND_GROUP, MSG_COMMAND, CMD_FRAME_WINDOW,
                     WinGetWinHandleFromWindowID(hand) | GAM_FRAME_FLAG);
  WinSendMessageByID(MNU_WID_SWING_BUTTON, MSG_COMMAND, CMD_SETSTATE,
                     PlrGetAttribute(3, 1) ? 0 : 1);
  // The slider and the distance text are set separately from the same attribute, and must be
  // changed together to agree.
  WinSetSliderValue(WinGetWinHandleFromWindowID(MNU_WID_CHIP_DISTANCE), PlrGetAttribute(11, 1));
  PlrShowDistanceSetting(PlrGetAttribute(11, 1));
  for (u16 club = 0; club < MNU_CLUB_BUTTONS; ++club)
    GamSendByID(static_cast<u16>(MNU_WID_FIRST_CLUB + club),
                PlrEditHasClub(club) ? MSG_SELECT : MSG_DESELECT, 1);
  WinCentrePointer(MNU_WID_PLAYER_DONE);
  MnuSetCurrentScreen(MNU_WID_PLAYERCREATE);
  WinUnlockPaint();
  WinRedrawAll();
}

// A negative handicap is printed as a plus figure: -12 gives "+ 1.2", while 184 gives "18.4". The
// number is padded to four characters, and snprintf cuts the text to the buffer and terminates it
// for any nonzero size.
void GamFormatHandicap(i16 tenths, char* out, size_t size) {
  if (tenths < 0)
    std::snprintf(out, size, "+%4.1f", -tenths / 10.0);
  else
    std::snprintf(out, size, "%4.1f", tenths / 10.0);
}

namespace {
// A main-menu text button (classes 33 to 39): its label follows the pointer (not for the hall
// of fame's and the saved games' buttons), and a click acts.
i16 GamMenuButton(u16 window, u16 message, u16 wparam, u32 lparam, void (*action)(),
                  bool lights = true) {
  // The text procedure sees each message first and its result is what goes back, whatever the
  // action does.
  const i16 result = WinTextProc(window, message, wparam, lparam);
  switch (message) {
    case MSG_MOUSEENTER:
      if (lights) GamSetMenuLabelColour(window, GAM_MENU_LABEL_HOT);
      break;
    case MSG_MOUSELEAVE: GamSetMenuLabelColour(window, GAM_MENU_LABEL); break;
    case MSG_CLICK:
      // The colour is put back before the action runs, because an action may destroy the main
      // menu; the window must not be touched after it.
      GamSetMenuLabelColour(window, GAM_MENU_LABEL);
      action();
      break;
    default: break;
  }
  return result;
}

void GamQuickStart() {
  if (!QckLoadQuickstartData()) {
    QckShowMissingDataBox();
    return;
  }
  WinResetPreviousPointerWindow();
  WinSetPointerWindow(0);
  GamBusy();
  // Hole 0 means none is set yet. The disc test just below needs a real hole, so the first one in
  // play is chosen first.
  if (CrsGetCurrentHole() == 0) CrsSetCurrentHole(static_cast<u8>(GamFirstHoleInPlay(0)));
  const u32 course = QckGetCourse();
  // Giving up here leaves the main menu standing and the course unchanged.
  if (!GamCourseDiscReady(course, CrsGetCurrentHole(), WID_MAINMENU)) return;
  CrsSetCourseNumber(0);
  CrsSetCurrentCourse(course);
  GopApplyPlayableHoles();
  // The game screen comes first, then the match, the round and the hole, each step resting on
  // those before it. The menu is destroyed only when all have run.
  GamFatalUnlessZero(static_cast<u16>(PnlBuildGameScreen()));
  GamFatalUnlessZero(PlrBuildQuickstartMatch());
  GamFatalUnlessZero(GamPrepareRound());
  GamFatalUnlessZero(GamStartHole());
  GamDestroyByID(WID_MAINMENU);
}

void GamPractice() {
  GamBusy();
  GamFatalUnlessZero(CrsScanCourses());
  GamFatalUnlessZero(LesBuildLessonsMenu());
  GamDestroyByID(WID_MAINMENU);
  ScrSetCursor(CUR_ARROW);
}

void GamPlay() {
  GamBusy();
  GamFatalUnlessZero(CrsScanCourses());
  GamFatalUnlessZero(MnuBuildCourseSelect());
  // The swap hides the main menu while it is still the current screen; only then is it destroyed.
  GamShowCourseSelectScreen();
  GamDestroyByID(WID_MAINMENU);
  ScrSetCursor(CUR_ARROW);
}

void GamMenuInfo() {
  WinMessageBox(WinGetWinHandleFromWindowID(WID_MAINMENU), GAM_INFO_BOX_TYPE,
                WinGetTextByID(GAM_TEXT_MENU_INFO), 0, 0);
}

void GamOptions() {
  // The music is stopped first. The busy pointer is left to GamShowSystemOptionsScreen, which sets
  // it itself.
  GamStopMusic(1);
  GamShowSystemOptionsScreen();
  GamDestroyByID(WID_MAINMENU);
}

void GamHallOfFame() {
  GamBusy();
  GamFatalUnlessZero(HofOpen());
  GamDestroyByID(WID_MAINMENU);
  ScrSetCursor(CUR_ARROW);
}

void GamSavedGames() {
  GamBusy();
  GamFatalUnlessZero(MnuBuildSaveScreen(GAM_LOAD_MODE));
  const u16 old = MnuGetCurrentScreen();
  // Only the old screen is hidden and disabled here; the save screen is sent no show or enable
  // message, so it relies on the state its builder gave it.
  if (old && WinIsWindowIDInUse(old)) {
    WinSendMessageByID(old, MSG_HIDE, 0, 0);
    WinSendMessageByID(old, MSG_DISABLE, 0, 0);
  }
  MnuSetCurrentScreen(MNU_WID_SAVESCREEN);
  ScrSetCursor(CUR_ARROW);
  WinRedrawAll();
  GamDestroyByID(WID_MAINMENU);
}

// The course row's colour when the pointer is not on it.
u8 GamRowColour(u16 window) {
  return WinTestStyle(window, WSTYLE_SELECTED) ? GAM_ROW_SELECTED : GAM_ROW_PLAIN;
}
}  // namespace

// This and the procedures below each tie one action to GamMenuButton, since a window procedure's
// arguments have no room for it.
i16 GamQuickStartButtonProc(u16 w, u16 m, u16 wp, u32 lp) {
  return GamMenuButton(w, m, wp, lp, GamQuickStart);
}
i16 GamPracticeButtonProc(u16 w, u16 m, u16 wp, u32 lp) {
  return GamMenuButton(w, m, wp, lp, GamPractice);
}
i16 GamPlayButtonProc(u16 w, u16 m, u16 wp, u32 lp) { return GamMenuButton(w, m, wp, lp, GamPlay); }
i16 GamMenuInfoButtonProc(u16 w, u16 m, u16 wp, u32 lp) {
  return GamMenuButton(w, m, wp, lp, GamMenuInfo);
}
i16 GamOptionsButtonProc(u16 w, u16 m, u16 wp, u32 lp) {
  return GamMenuButton(w, m, wp, lp, GamOptions);
}
i16 GamHallOfFameButtonProc(u16 w, u16 m, u16 wp, u32 lp) {
  return GamMenuButton(w, m, wp, lp, GamHallOfFame, false);
}
i16 GamSavedGamesButtonProc(u16 w, u16 m, u16 wp, u32 lp) {
  return GamMenuButton(w, m, wp, lp, GamSavedGames, false);
}

namespace {
// Next on the course selection: the course (1 when none is chosen) on its disc, the saved
// rounds of that course, and the player menu built with its lists; MNU_SWITCH_STAY while the
// disc is asked for.
u16 GamBuildPlayerMenuForCourse() {
  u32 course = CrsGetCurrentCourse();
  if (course == 0) course = 1;
  if (!GamCourseDiscReady(course, 1, MNU_WID_COURSESELECT)) return MNU_SWITCH_STAY;
  CrsSetCourseNumber(0);
  CrsSetCurrentCourse(course);
  // The round filter is set before the player menu is built, so that its lists hold only rounds of
  // the chosen course.
  SvrSetRoundFilterCourse(course);
  SvrSetRoundFilterLimit(SVR_FILTER_LIMIT);
  if (u16 status = MnuBuildPlayerMenu()) return status;
  // Every match place is emptied, so no player from an earlier selection carries over to the new
  // course.
  for (u16 i = 0; i < GAM_MATCH_PLAYERS; ++i) GamSetMatchPlayer(i, 0, 0);
  PlrFillPlayerFileList();
  MnuResetPlayerMenu();
  SvrDeleteTempFiles();
  // Consumed by GamPlayerMenuNavProc: the preset waits until the players, and so their lowest
  // skill level, are known.
  GopSetPresetPending(1);
  return 0;
}
void GamShowPlayerMenuForCourse() {
  GamShowPlayerMenuScreen();
  // Next is usable only once a player is chosen, and GamPlayerMenuNavProc tests the count again on
  // the click.
  GamSendByID(MNU_WID_PLAYER_NEXT, PlrGetPlayerCount() ? MSG_ENABLE : MSG_DISABLE);
}
}  // namespace

i16 GamCourseSelectNavProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_CLICK) return WinNavButtonProc(window, message, wparam, lparam);
  // The first pair builds and then shows the player menu. The second has nothing to build and goes
  // straight to the main menu.
  return MnuSwitchScreen(window, WinNavButtonProc, wparam, lparam,
                         {GamBuildPlayerMenuForCourse, GamShowPlayerMenuForCourse},
                         {nullptr, GamGoToMainMenu});
}

i16 GamPlayerMenuNavProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  // The button procedure runs before the branches below, because they may destroy this window; its
  // result is kept for the return.
  const i16 result = WinNavButtonProc(window, message, wparam, lparam);
  if (message != MSG_CLICK) return result;
  GamBusy();
  WinKillTimers(WIN_ANY, WIN_ANY);
  SvrForgetShownRound();
  if (WinGetButtonType(window) == GAM_BUTTON_NEXT) {
    // With no players the click only beeps, and the player menu stays with its windows intact.
    if (PlrGetPlayerCount() == 0) {
      GamBeep(GAM_BEEP_TONE);
    } else {
      // The options must be settled before the match screen is built from them. A recorded player
      // blocks the preset, and the recorded round is recreated instead.
      if (GopIsPresetPending() && !PlrAnyRecordedPlayer()) GopApplyPreset(PlrLowestSkillLevel());
      if (PlrAnyRecordedPlayer()) GamRecreateRecordedRound();
      GamFatalUnlessZero(MnuBuildMatchOptions());
      GamShowMatchOptionsScreen();
      PlrSetListSelection(PLR_LIST_ADD);
      // Destroyed only after the match options are shown, since the swap still hides the player
      // menu by its ID.
      GamDestroyByID(MNU_WID_PLAYERMENU);
      GamDestroyByID(MNU_WID_PLAYERCREATE);
    }
  } else {
    WinResetPreviousPointerWindow();
    WinSetPointerWindow(0);
    PlrSetListSelection(PLR_LIST_ADD);
    DivStopAll();
    // Going back builds the course screen again, as GamPlay destroys nothing of it but the nav may
    // have. The player slots are cleared last, after the windows that list them are gone.
    GamFatalUnlessZero(MnuBuildCourseSelect());
    GamShowCourseSelectScreen();
    GamDestroyByID(MNU_WID_PLAYERMENU);
    GamDestroyByID(MNU_WID_PLAYERCREATE);
    PlrClearAllSlots(1);
  }
  WinResetPreviousPointerWindow();
  ScrSetCursor(CUR_ARROW);
  return result;
}

i16 GamCourseInfoProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_MOUSEENTER: GamSetMenuLabelColour(window, GAM_MENU_LABEL_HOT); return 0;
    case MSG_MOUSELEAVE: GamSetMenuLabelColour(window, GamRowColour(window)); return 0;
    case MSG_SELECT:
    case MSG_DESELECT: {
      // The default procedure handles the selection first; the colour then follows the message
      // itself, not the style bit.
      const i16 result = WinDefWindowProc(window, message, wparam, lparam);
      WinSetTextColour(window, message == MSG_SELECT ? GAM_ROW_SELECTED : GAM_ROW_PLAIN);
      return result;
    }
    case MSG_CLICK: {
      WinSendMessage(WinGetParent(window), MSG_COMMAND, CMD_GROUP_SELECT, window);
      // Rows have consecutive IDs, so the difference is the row's index: the third row asks for
      // the course at index 2.
      const u32 course =
          CrsCourseNumberAt(static_cast<u16>(WinGetWindowID(window) - MNU_WID_FIRST_COURSE_ROW));
      // The course number changes only after both the file and its information have loaded; a
      // failure returns its status with the old number kept.
      if (u16 status = CrsLoadCourseFile(course)) return static_cast<i16>(status);
      if (u16 status = MnuShowCourseInfo(course)) return static_cast<i16>(status);
      CrsSetCourseNumber(course);
      InsShowCourseInstallButton(static_cast<u16>(course));
      WinRedrawAll();
      return 0;
    }
    default: return WinTextProc(window, message, wparam, lparam);
  }
}

i16 GopWeatherSliderProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_COMMAND) return WinSliderBarProc(window, message, wparam, lparam);
  // Other commands stop here with 0 and never reach the slider bar; only the toggle click and
  // codes 14 to 18 can change an option.
  if (wparam != CMD_TOGGLE_CLICKED && (wparam < 14 || wparam > 18)) return 0;
  // The slider handles the command first, so the value read below is the new one.
  const i16 result = WinSliderBarProc(window, message, wparam, lparam);
  const u16 wid = WinGetWindowID(window);
  for (const auto& s : gam_weather_sliders)
    if (s[0] == wid) GopSetOption(s[1], static_cast<u16>(WinGetSliderValue(window)));
  // The rating is adjusted before the course facts are shown, so that they are drawn from the new
  // weather.
  CrsUpdateRatingAdjustment();
  MnuShowCourseFacts(GopGetOption(GOP_TEES));
  WinRedrawAll();
  return result;
}

i16 GamQuitButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  const i16 result = WinXButtonProc(window, message, wparam, lparam);
  switch (message) {
    case MSG_MOUSEENTER: GamSetMenuLabelColour(window, GAM_MENU_LABEL_HOT); break;
    case MSG_MOUSELEAVE: GamSetMenuLabelColour(window, GAM_MENU_LABEL); break;
    case MSG_CLICK:
      // A click only opens the question, with the label already back to its plain colour; the quit
      // itself is sent by GamConfirmQuitButtonProc.
      GamSetMenuLabelColour(window, GAM_MENU_LABEL);
      WinMessageBox(WinGetWinHandleFromWindowID(WID_MAINMENU), GAM_QUIT_BOX_TYPE,
                    WinGetTextByID(GAM_TEXT_QUIT_QUESTION), GAM_CLASS_CONFIRM_QUIT, 0);
      break;
    default: break;
  }
  return result;
}

i16 GamConfirmQuitButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  // A click bypasses the dialog button procedure entirely; other messages keep the standard
  // behaviour.
  if (message != MSG_CLICK) return WinDlgButtonProc(window, message, wparam, lparam);
  // The main menu's children are restored under a paint lock, so they are not drawn one at a time.
  WinLockPaint();
  WinRestoreChildren(WinGetWinHandleFromWindowID(WID_MAINMENU));
  WinUnlockPaint();
  ScrSetCursor(GAM_POINTER_BUSY);
  // Shows the busy pointer before the quit message starts the shutdown.
  ScrUpdate();
  WinResetPreviousPointerWindow();
  WinSendMessage(GAM_QUIT_HANDLE, MSG_QUIT, 0, 0);
  return 0;
}

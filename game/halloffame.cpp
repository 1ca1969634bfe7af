// The hall of fame's screen, its lists and pages, and the replay of a saved shot (see
// halloffame.h).
#include "game/halloffame.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/bytes.h"
#include "core/cdrom.h"
#include "core/error.h"
#include "core/files.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/paths.h"
#include "course/course.h"
#include "course/scene/loader.h"
#include "game/aftershot.h"
#include "game/commentary/commentary.h"
#include "game/game.h"
#include "game/hofpanels.h"
#include "game/music.h"
#include "game/player.h"
#include "game/playwindow.h"
#include "game/roundflow.h"
#include "game/shot.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "screens/framework.h"
#include "screens/gamescreen.h"
#include "video/clip.h"

namespace {
enum : u16 {
  HOF_CLS_SCREEN = 196,
  HOF_FONT = 6,
  HOF_TEXT_TITLE = 296,
  HOF_TEXT_PLAYERS_TITLE = 297,
  HOF_TEXT_SHOTS_TITLE = 298,
  HOF_TEXT_CREDITS_TITLE = 293,
  HOF_TEXT_BACK = 187,
  HOF_TEXT_CREDITS = 443,
  HOF_TEXT_SHOTS = 444,
  HOF_TEXT_PLAYERS = 295,
  HOF_TEXT_BLANK = 267,
  HOF_TEXT_DELETE = 160,
  HOF_TEXT_DELETE_QUESTION = 161,
  HOF_DELETE_BOX = 2,  // captions OK and Cancel
  HOF_BEEP = 3,
  HOF_LIST_SLIDER_FLAGS = SLD_VERTICAL,
  HOF_STAT_SCROLL = 16,
  HOF_CREDIT_SCROLL = 17,
  HOF_ROW_COLOUR = 28,
  HOF_ROW_HOT = 20,
  HOF_ROW_BACKGROUND = 63,
  HOF_SHOT_NAME_LENGTH = 12,  // "SHOT0001.REC"
  HOF_WID_SHOT_NUMBER = 273,  // the replay bar's shot number
};
// Fifteen rows, 19 apart and 17 high, span 14 x 19 + 17 = 283, which is the slider's height: a
// change to one of these needs the others changed too.
const i16 HOF_ROW_X = 153, HOF_ROW_Y = 88, HOF_ROW_STEP = 19, HOF_SLIDER_X = 306;
const u16 HOF_ROW_W = 150, HOF_ROW_H = 17, HOF_SLIDER_H = 283;
// Room for 10000 numbers of two bytes, more than the 9999 different ones a file name can give.
const u32 HOF_LIST_BYTES = 20000;
const char* const hof_picture = "HALLFAME.TGA";
const char* const hof_shot_pattern = "SAVED\\SHOTS\\*.REC";

// The windows made before the lists, in creation order.
struct HOF_BUTTON {
  u16 wid, class_id;
  u32 style;
  i16 x, y;
  u16 text, flags;
  bool coloured;  // false: a blank caption, without colours of its own
  u8 colour, background;
};
const HOF_BUTTON hof_buttons[] = {
    {HOF_WID_BACK, HOF_CLS_PICTURE_BUTTON, WSTYLE_ENABLED, 516, 455, HOF_TEXT_BACK, 0x1208, true,
     32, 47},
    {HOF_WID_CREDITS, HOF_CLS_BUTTON, WSTYLE_ENABLED, 156, 406, HOF_TEXT_CREDITS, 0x1220, true, 32,
     53},
    {HOF_WID_SHOTS, HOF_CLS_BUTTON, WSTYLE_ENABLED, 220, 406, HOF_TEXT_SHOTS, 0x1228, true, 32, 53},
    {HOF_WID_PLAYERS, HOF_CLS_BUTTON, WSTYLE_ENABLED, 156, 376, HOF_TEXT_PLAYERS, 0x1230, true, 32,
     33},
    {HOF_WID_UP, HOF_CLS_PICTURE_BUTTON, 0, 618, 379, HOF_TEXT_BLANK, 0x1238, false, 0, 0},
    {HOF_WID_DOWN, HOF_CLS_PICTURE_BUTTON, 0, 618, 391, HOF_TEXT_BLANK, 0x1240, false, 0, 0},
    {HOF_WID_REPLAY, HOF_CLS_PICTURE_BUTTON, WSTYLE_ENABLED, 581, 409, HOF_TEXT_BLANK, 0x1220,
     false, 0, 0},
    {HOF_WID_DELETE, HOF_CLS_BUTTON, WSTYLE_ENABLED, 347, 409, HOF_TEXT_DELETE, 0x1230, true, 32,
     33},
};

u8 hof_page = HOF_PAGE_PLAYERS;
// Only the first hof_shot_count entries are valid. The handle is turned into a pointer at each use
// by HofListNumbers, and each scan frees the old block and takes a new one.
MEMHANDLE hof_list = 0;  // the saved shots' file numbers (MID_RAVL)
// The hof_many_ flags are 1 when a list has more entries than rows; only then is its slider shown.
u16 hof_shot_count = 0, hof_many_shots = 0;
u16 hof_player_count = 0, hof_many_players = 0;
// Counted from 1 as in the file name, 0 for none. ShrSavedShotPath takes it as it is, while
// ShrReadSavedShotHeader and GamReplaySavedShot are given the number less 1.
u16 hof_selected = 0;  // the file number of the shot picked
// These outlive the screen's windows: after a replay they tell HofReturnFromReplay which panels of
// the rebuilt screen to fill again. HofBack clears both, so the next opening starts with empty
// panels.
u16 hof_player_panel_filled = 0, hof_shot_panel_filled = 0;
u32 hof_ticks = 0;
u16 hof_speaking = 1;                            // the commentary's speaking switch before a replay
// Indexed by file number, hence one element more than the highest number. It keeps its marks
// across scans, so a damaged file is reported once and not at each rebuild of the list.
std::vector<bool> hof_named(HOF_MAX_SHOTS + 1);  // damaged files already named

u16 HofHandle(u16 wid) { return WinGetWinHandleFromWindowID(wid); }
void HofSend(u16 wid, u16 message, u16 wparam = 0, u32 lparam = 0) {
  WinSendMessageByID(wid, message, wparam, lparam);
}
// Enabled and shown, or disabled and hidden (with the children).
void HofOffer(u16 wid, bool on) {
  HofSend(wid, on ? MSG_ENABLE : MSG_DISABLE, 1);
  HofSend(wid, on ? MSG_SHOW : MSG_HIDE, 1);
}
void HofOfferRange(u16 first, u16 count, bool on) {
  for (u16 n = 0; n < count; ++n) HofOffer(static_cast<u16>(first + n), on);
}
// A panel of a page not shown, disabled and hidden with its lines.
void HofCloseStatsPanel() {
  HofOfferRange(HOF_WID_PLAYER_NAME, 1, false);
  HofOfferRange(HOF_WID_FIRST_STAT_LABEL, HOF_STAT_LINES, false);
  HofOfferRange(HOF_WID_FIRST_STAT_VALUE, HOF_STAT_LINES, false);
  HofOfferRange(HOF_WID_FIRST_COURSE_NAME, HOF_COURSE_LINES, false);
}
void HofCloseShotPanel() {
  HofOfferRange(HOF_WID_SHOT_NAME, 1, false);
  HofOfferRange(HOF_WID_FIRST_SHOT_LABEL, HOF_SHOT_LINES, false);
  HofOfferRange(HOF_WID_FIRST_SHOT_VALUE, HOF_SHOT_LINES, false);
}
void HofBusy() {
  ScrSetCursor(CUR_HOURGLASS);
  ScrUpdate();
}

// Null without a list or when the handle gives no pointer; HofGetListedShot then answers 0.
u16* HofListNumbers() {
  void* p = nullptr;
  if (!hof_list || MemGetPointerFromID(hof_list, &p) != 0) return nullptr;
  return static_cast<u16*>(p);
}

// A list slider: as many steps as the rows can be scrolled (one without more than fit), the
// value of each the list index of the first row shown, 0 at the top (a vertical slider counts
// its positions from the bottom).
void HofSetUpListSlider(u16 wid, u16 count) {
  const u16 slider = HofHandle(wid);
  // With 20 entries there are 20 - 14 = 6 steps, for first rows 0 to 5; the last one shows entries
  // 5 to 19. Fifteen entries or fewer need a single step.
  const u16 steps = count > HOF_ROWS ? static_cast<u16>(count - (HOF_ROWS - 1)) : 1;
  WinSetSliderStepCount(slider, steps, static_cast<u16>(steps - 1));
  u16 got = 0;
  MEMHANDLE table = 0;
  void* p = nullptr;
  if (WinGetSliderSteps(slider, &got, &table) != 0 || MemGetPointerFromID(table, &p) != 0) return;
  // Fills the table backwards: with 6 steps, position 0 (the bottom) gets 5 and position 5 (the
  // top) gets 0. The slider's value can then be used directly as a list index.
  for (u16 position = 0; position < got; ++position)
    BytPutU32(static_cast<u8*>(p) + 4 * position, got - 1u - position);
  WinSetSliderValue(slider, 0);
}
u16 HofFirstRow(u16 slider_wid) {
  return static_cast<u16>(WinGetSliderValue(HofHandle(slider_wid)));
}

// Shows the entries from the slider's value on; rows past the end of the list get an empty text.
// The number shown is the file's own and not its place in the list, so a deleted shot leaves a gap
// and the others keep their names.
void HofFillShotList() {
  const u16 first = HofFirstRow(HOF_WID_SHOT_SLIDER);
  for (u16 k = 0; k < HOF_ROWS; ++k) {
    char text[32] = "";
    if (first + k < hof_shot_count)
      std::snprintf(text, sizeof text, "%s %-u", WinGetTextByID(HOF_TEXT_SHOT),
                    HofGetListedShot(static_cast<u16>(first + k)));
    WinSetTextString(HofHandle(HOF_WID_FIRST_SHOT_ROW + k), text, TXT_TIGHT);
  }
}

// Works like HofFillShotList, but asks for each name by file number at every fill; no names are
// kept here between scrolls.
void HofFillPlayerList() {
  const u16 first = HofFirstRow(HOF_WID_PLAYER_SLIDER);
  for (u16 k = 0; k < HOF_ROWS; ++k) {
    char name[PLR_NAME_BYTES + 1] = "";
    if (first + k < hof_player_count)
      PlrReadNameFromFile(PlrGetListedFileNumber(static_cast<u16>(first + k)), name);
    WinSetTextString(HofHandle(HOF_WID_FIRST_PLAYER_ROW + k), name, TXT_TIGHT);
  }
}

// A slider and the fifteen rows of a list.
u16 HofBuildList(u16 screen, u16 slider_wid, u16 slider_class, u16 first_row) {
  u16 slider = 0;
  if (u16 status = WinCreateWindow(&slider, slider_wid, slider_class, WSTYLE_ENABLED, HOF_SLIDER_X,
                                   HOF_ROW_Y, 0, HOF_SLIDER_H, screen, 4))
    return status;
  // One step for now: HofSetUpListSlider sets the real number when the entries have been counted.
  if (u16 status = WinCreateSliderBar(slider, HOF_LIST_SLIDER_FLAGS, 1, 0)) return status;
  for (u16 k = 0; k < HOF_ROWS; ++k) {
    u16 row = 0;
    if (u16 status = WinCreateWindow(&row, first_row + k, HOF_CLS_LIST_ROW, 0, HOF_ROW_X,
                                     static_cast<i16>(HOF_ROW_Y + HOF_ROW_STEP * k), HOF_ROW_W,
                                     HOF_ROW_H, screen, 0))
      return status;
    if (u16 status = WinSetTextString(row, "", TXT_TIGHT)) return status;
    WinSetTextColours(row, HOF_ROW_COLOUR, HOF_ROW_BACKGROUND);
  }
  return 0;
}

// The player list: the count of player files and the slider over it.
u16 HofBuildPlayerList(u16 screen) {
  if (u16 status = HofBuildList(screen, HOF_WID_PLAYER_SLIDER, HOF_CLS_PLAYER_SCROLL,
                                HOF_WID_FIRST_PLAYER_ROW))
    return status;
  // Counted once per screen build. The slider must exist by now, since its steps are made from
  // this count.
  hof_player_count = PlrGetFileCount();
  hof_many_players = hof_player_count > HOF_ROWS;
  HofSetUpListSlider(HOF_WID_PLAYER_SLIDER, hof_player_count);
  return 0;
}

// A name the saved shots take, "SHOT%04u.REC" of 1 to 9999 in any case: its number, else 0.
u16 HofSavedShotNumber(const char* name) {
  if (std::strlen(name) != HOF_SHOT_NAME_LENGTH) return 0;
  u16 number = 0;
  for (u16 n = 0; n < HOF_SHOT_NAME_LENGTH; ++n) {
    const char c = name[n];
    // Characters 4 to 7 are the digits, all others must match the pattern. "shot0042.rec" runs
    // through 0, 0, 4 and 42 and gives 42. Four digits reach 9999 at most, so the number fits 16
    // bits.
    if (n >= 4 && n < 8) {
      if (c < '0' || c > '9') return 0;
      number = static_cast<u16>(number * 10 + (c - '0'));
    } else if (std::toupper(static_cast<unsigned char>(c)) != "SHOT0000.REC"[n]) {
      return 0;
    }
  }
  // "SHOT0000.REC" passes every test but gives 0 and so counts as no saved shot.
  return number;
}

// Both lists have their rows at the same places, so the shot rows are hidden and disabled before
// the player rows are offered. The stat lines start hidden; a panel filled earlier is laid out
// again at the end.
void HofShowPlayersPage() {
  for (u16 wid : {HOF_WID_SHOT_SLIDER, HOF_WID_PLAYER_SLIDER, HOF_WID_UP, HOF_WID_DOWN,
                  HOF_WID_REPLAY, HOF_WID_DELETE})
    HofOffer(wid, false);
  WinSetText(HofHandle(HOF_WID_PAGE_TITLE), HOF_TEXT_PLAYERS_TITLE, TXT_BY_ID | TXT_TIGHT);
  HofOfferRange(HOF_WID_CREDITS_TOP, 1, false);
  HofCloseShotPanel();
  HofOfferRange(HOF_WID_FIRST_SHOT_ROW, HOF_ROWS, false);
  // With 3 players only rows 0 to 2 are offered. The scroll position need not be counted in: a
  // list long enough to scroll fills every row at each of its steps.
  for (u16 k = 0; k < HOF_ROWS; ++k)
    HofOffer(static_cast<u16>(HOF_WID_FIRST_PLAYER_ROW + k), k < hof_player_count);
  if (hof_many_players) HofOffer(HOF_WID_PLAYER_SLIDER, true);
  for (u16 first : {HOF_WID_FIRST_STAT_LABEL, HOF_WID_FIRST_STAT_VALUE})
    for (u16 n = 0; n < HOF_STAT_LINES; ++n) HofSend(static_cast<u16>(first + n), MSG_HIDE);
  for (u16 n = 0; n < HOF_COURSE_LINES; ++n)
    HofSend(static_cast<u16>(HOF_WID_FIRST_COURSE_NAME + n), MSG_HIDE);
  HofSend(HOF_WID_PLAYER_NAME, MSG_HIDE);
  if (hof_player_panel_filled)
    HofLayoutPlayerPanel();
  else
    WinRedrawAll();
}

// The arrow buttons are left out of the windows turned off here, as HofCommand scrolls the credits
// with them.
void HofShowCreditsPage() {
  for (u16 wid : {HOF_WID_SHOT_SLIDER, HOF_WID_PLAYER_SLIDER, HOF_WID_REPLAY, HOF_WID_DELETE})
    HofOffer(wid, false);
  WinSetText(HofHandle(HOF_WID_PAGE_TITLE), HOF_TEXT_CREDITS_TITLE, TXT_BY_ID | TXT_TIGHT);
  HofCloseStatsPanel();
  HofCloseShotPanel();
  HofOfferRange(HOF_WID_FIRST_PLAYER_ROW, HOF_ROWS, false);
  HofOfferRange(HOF_WID_FIRST_SHOT_ROW, HOF_ROWS, false);
  HofLayoutCredits();
}

void HofShowShotsPage() {
  for (u16 wid : {HOF_WID_SHOT_SLIDER, HOF_WID_PLAYER_SLIDER, HOF_WID_UP, HOF_WID_DOWN})
    HofOffer(wid, false);
  // Without a picked shot the replay button stays visible but disabled, while the delete button
  // disappears altogether.
  HofSend(HOF_WID_REPLAY, hof_shot_panel_filled ? MSG_ENABLE : MSG_DISABLE);
  HofOffer(HOF_WID_DELETE, hof_shot_panel_filled);
  HofSend(HOF_WID_REPLAY, MSG_SHOW);
  WinSetText(HofHandle(HOF_WID_PAGE_TITLE), HOF_TEXT_SHOTS_TITLE, TXT_BY_ID | TXT_TIGHT);
  HofCloseStatsPanel();
  HofOfferRange(HOF_WID_CREDITS_TOP, 1, false);
  HofOfferRange(HOF_WID_FIRST_PLAYER_ROW, HOF_ROWS, false);
  for (u16 k = 0; k < HOF_ROWS; ++k)
    HofOffer(static_cast<u16>(HOF_WID_FIRST_SHOT_ROW + k), k < hof_shot_count);
  if (hof_many_shots) HofOffer(HOF_WID_SHOT_SLIDER, true);
  HofSend(HOF_WID_SHOT_NAME, MSG_HIDE);
  for (u16 first : {HOF_WID_FIRST_SHOT_LABEL, HOF_WID_FIRST_SHOT_VALUE})
    for (u16 n = 0; n < HOF_SHOT_LINES; ++n) HofSend(static_cast<u16>(first + n), MSG_HIDE);
  if (hof_shot_panel_filled)
    HofLayoutShotPanel();
  else
    WinRedrawAll();
}

void HofShowPage(u16 page) {
  // Any value other than the players or credits page becomes the shots page, so hof_page holds one
  // of the three, and HofPickRow and HofCommand can rely on that.
  hof_page = static_cast<u8>(
      page == HOF_PAGE_PLAYERS || page == HOF_PAGE_CREDITS ? page : u16{HOF_PAGE_SHOTS});
  switch (hof_page) {
    case HOF_PAGE_PLAYERS: HofShowPlayersPage(); break;
    case HOF_PAGE_CREDITS: HofShowCreditsPage(); break;
    default: HofShowShotsPage(); break;
  }
}

// The course of a saved shot made ready, asking for its disc where it is not found: 1, or 0
// when the disc was not supplied.
u16 HofPrepareCourse(u32 course, u16 hole) {
  // Tries the course as it stands first. If that fails, the disc is asked for and the course
  // selected once more; both must succeed. On success the hourglass stays for the loading the
  // caller goes on with, and only the failure path puts the arrow back.
  HofBusy();
  if (CdrSelectCourse(course, hole)) {
    CrsResetCourse();
    return 1;
  }
  // CrsGetInfo takes no course argument, so the course has to be made current before its disc is
  // asked for.
  CrsSetCurrentCourse(course);
  CdrSetDiscState(CrsGetInfo(CRSINFO_DISC, hole, 0));
  CdrSetCourseNumber(course);
  CrsResetCourse();
  if (CdrPromptForCourseDisc() && CdrSelectCourse(course, hole)) return 1;
  ScrSetCursor(CUR_ARROW);
  return 0;
}

// The replay of the shot picked, on its course: the game screen built, the commentary silent,
// the hall of fame gone. A shot the records refuse brings the hall of fame back at once.
void HofReplay() {
  // The filled panel stands for a picked shot whose header was read; without it there is neither a
  // number nor a course to replay.
  if (!hof_shot_panel_filled) return;
  SHOT_RECORD_HEADER header;
  HofGetShotSummary(&header);
  // Nothing has been built or taken down at this point, so without the disc the hall of fame
  // simply stays on the screen.
  if (!HofPrepareCourse(header.course, header.hole)) return;
  HofBusy();
  if (i16 status = PnlBuildGameScreen()) ErrFatal(static_cast<u16>(status));
  // Must be saved before the commentary is silenced in the next line; HofReturnFromReplay puts
  // this value back.
  hof_speaking = CmtGetSpeaking();
  if (CmtIsActive()) CmtSetSpeaking(0);
  const u16 status = GamReplaySavedShot(static_cast<u16>(hof_selected - 1), &header);
  WinResetPreviousPointerWindow();
  u16 screen = HofHandle(HOF_WID_SCREEN);
  // The old screen goes even when the replay was refused. HofReturnFromReplay builds a new one
  // with the same window IDs, so this has to happen before that call.
  WinDestroyWindow(&screen);
  if (status) {
    HofReturnFromReplay();
    GamBeep(HOF_BEEP);
  }
}

void HofBack() {
  GamGoToMainMenu();
  WinResetPreviousPointerWindow();
  // The count is zeroed along with the list, so HofGetListedShot gives 0 until the next scan.
  MemFreeMemory(&hof_list);
  hof_shot_count = 0;
  u16 screen = HofHandle(HOF_WID_SCREEN);
  WinDestroyWindow(&screen);
  hof_player_panel_filled = hof_shot_panel_filled = 0;
}

// A click on a row: the player or the shot of its entry picked and its panel filled.
void HofPickRow(u16 window) {
  const u16 wid = WinGetWindowID(window);
  if (hof_page == HOF_PAGE_PLAYERS && wid >= HOF_WID_FIRST_PLAYER_ROW &&
      wid < HOF_WID_FIRST_PLAYER_ROW + HOF_ROWS) {
    // The row's place on the screen plus the first entry shown: the third row (2) of a list
    // scrolled to 5 picks entry 7.
    const u16 entry =
        static_cast<u16>(wid - HOF_WID_FIRST_PLAYER_ROW + HofFirstRow(HOF_WID_PLAYER_SLIDER));
    if (entry < hof_player_count) {
      PlrReadFile(PlrGetListedFileNumber(entry));
      if (HofShowPlayerStats() == 0) HofLayoutPlayerPanel();
    }
  } else if (hof_page == HOF_PAGE_SHOTS && wid >= HOF_WID_FIRST_SHOT_ROW &&
             wid < HOF_WID_FIRST_SHOT_ROW + HOF_ROWS) {
    const u16 entry =
        static_cast<u16>(wid - HOF_WID_FIRST_SHOT_ROW + HofFirstRow(HOF_WID_SHOT_SLIDER));
    // 0 for a row past the end of the list, which leads to the beep below.
    const u16 number = HofGetListedShot(entry);
    // Only the header is read: no player's ball, club or options change.
    if (number && ShrReadSavedShotHeader(static_cast<u16>(number - 1)) == 0) {
      // Set only after the header was read: a shot that is refused leaves the earlier selection,
      // which still matches the panel on show.
      hof_selected = number;
      if (HofShowShotInfo() == 0) HofLayoutShotPanel();
    } else {
      GamBeep(HOF_BEEP);
    }
  }
  WinRedrawAll();
}

// A list's slider: the rows follow its value.
i16 HofListScroll(u16 window, u16 message, u16 wparam, u32 lparam, void (*fill)()) {
  // The slider's own procedure runs first, because fill reads the new value from the slider. A
  // single step refills the rows only when that procedure returns nonzero, so a step that did
  // nothing costs no redraw; a page jump or the end of a drag refills them in any case.
  if (message != MSG_COMMAND) return WinSliderBarProc(window, message, wparam, lparam);
  const i16 result = WinSliderBarProc(window, message, wparam, lparam);
  const bool step = wparam == CMD_SLIDER_DEC || wparam == CMD_SLIDER_INC;
  const bool jump =
      wparam == CMD_SLIDER_PAGEDEC || wparam == CMD_SLIDER_PAGEINC || wparam == CMD_SLIDER_DROPPED;
  if ((step && result) || jump) {
    fill();
    WinRedrawAll();
  }
  return result;
}
}  // namespace

// Called from GamRegisterClasses at its fixed place. The classes must be known before
// HofBuildScreen creates windows of them; the class of the screen window itself is not registered
// here.
void HofRegisterClasses() {
  WinRegisterClass(HOF_CLS_BUTTON, 4, HofNavButtonProc);
  WinRegisterClass(HOF_CLS_PICTURE_BUTTON, 4, HofScrollButtonProc);
  WinRegisterClass(HOF_CLS_LIST_ROW, 2, HofListRowProc);
  WinRegisterClass(HOF_CLS_SHOT_SCROLL, 2, HofShotScrollProc);
  WinRegisterClass(HOF_CLS_PLAYER_SCROLL, 2, HofPlayerScrollProc);
  WinRegisterClass(HOF_CLS_DELETE_YES, 4, HofDeleteShotButtonProc);
}

u16 HofOpen() {
  hof_ticks = TimGetTicks();
  HofBuildScreen();
  HofShowScreen(HOF_PAGE_PLAYERS);
  return 0;
}

// Builds the whole screen hidden, for HofShowScreen to show later, and stops with the status of
// the first step that fails. HofOpen and HofReturnFromReplay both come through here, so whatever
// must survive a replay is kept in the module's variables and not in windows.
u16 HofBuildScreen() {
  FntSelectFont(HOF_FONT);
  u16 screen = 0;
  if (u16 status = WinCreateWindow(&screen, HOF_WID_SCREEN, HOF_CLS_SCREEN, WSTYLE_HIDDEN, 0, 0,
                                   640, 480, WIN_ROOT, 0))
    return status;
  if (u16 status = WinSetBitmapFromFile(screen, PTH_DEFAULT, hof_picture, 0)) return status;
  const struct {
    u16 wid, text, font;
    i16 x, y;
    u8 colour, background;
  } titles[] = {{HOF_WID_TITLE, HOF_TEXT_TITLE, 10, 159, 26, 64, 65},
                {HOF_WID_PAGE_TITLE, HOF_TEXT_PLAYERS_TITLE, 8, 158, 61, 32, 31}};
  for (const auto& t : titles) {
    FntSelectFont(t.font);
    u16 label = 0;
    if (u16 status = WinCreateWindow(&label, t.wid, CLS_LABEL, 0, t.x, t.y, 0, 0, screen, 0))
      return status;
    if (u16 status = WinSetText(label, t.text, TXT_BY_ID | TXT_TIGHT)) return status;
    WinSetTextColours(label, t.colour, t.background);
  }
  // The titles above selected fonts of their own, so the screen's font is chosen again for the
  // buttons and lists.
  FntSelectFont(HOF_FONT);
  for (const HOF_BUTTON& b : hof_buttons) {
    u16 button = 0;
    if (u16 status =
            WinCreateWindow(&button, b.wid, b.class_id, b.style, b.x, b.y, 0, 0, screen, 0))
      return status;
    // The text call has to suit the class's procedure: HofNavButtonProc builds on WinXButtonProc,
    // HofScrollButtonProc on WinNavButtonProc.
    const u16 status = b.class_id == HOF_CLS_BUTTON ? WinSetXButtonText(button, b.text, b.flags)
                                                    : WinSetNavButtonText(button, b.text, b.flags);
    if (status) return status;
    if (b.coloured) WinSetTextColours(button, b.colour, b.background);
  }
  if (u16 status = HofBuildPlayerList(screen)) return status;
  if (u16 status =
          HofBuildList(screen, HOF_WID_SHOT_SLIDER, HOF_CLS_SHOT_SCROLL, HOF_WID_FIRST_SHOT_ROW))
    return status;
  if (u16 status = HofBuildCredits(screen)) return status;
  if (u16 status = HofBuildPlayerPanel(screen)) return status;
  if (u16 status = HofBuildShotPanel(screen)) return status;
  FntSelectFont(HOF_FONT);
  // Needs the shot slider and its rows, as it sets the one and fills the others; the player rows
  // likewise need the slider set up in HofBuildPlayerList.
  HofScanSavedShots();
  HofFillPlayerList();
  FntSelectFont(0);
  return 0;
}

void HofShowScreen(u16 page) {
  const u16 old = MnuGetCurrentScreen();
  // The old screen is only disabled and hidden, not destroyed, and only when it is another one
  // that still exists.
  if (old && old != HOF_WID_SCREEN && WinIsWindowIDInUse(old)) {
    HofSend(old, MSG_DISABLE);
    HofSend(old, MSG_HIDE);
  }
  HofSend(HOF_WID_SCREEN, MSG_ENABLE, 1);
  HofSend(HOF_WID_SCREEN, MSG_SHOW);
  for (u16 wid : {HOF_WID_SHOTS, HOF_WID_PLAYERS, HOF_WID_CREDITS, HOF_WID_BACK})
    HofSend(wid, MSG_COMMAND, CMD_REFRESH, 1);
  HofShowPage(page);
  // From here on HofGoBack accepts this screen as the current one.
  MnuSetCurrentScreen(HOF_WID_SCREEN);
  WinRedrawAll();
}

void HofCommand(u16 window, u16 message, u16 wparam, u32 lparam) {
  (void)wparam;
  (void)lparam;
  // The button procedures pass on clicks only, after their own handling; this guard keeps other
  // messages out for any other caller.
  if (message != MSG_CLICK) return;
  switch (WinGetWindowID(window)) {
    case HOF_WID_BACK: HofBack(); break;
    case HOF_WID_CREDITS: HofShowPage(HOF_PAGE_CREDITS); break;
    case HOF_WID_PLAYERS: HofShowPage(HOF_PAGE_PLAYERS); break;
    case HOF_WID_SHOTS: HofShowPage(HOF_PAGE_SHOTS); break;
    case HOF_WID_REPLAY: HofReplay(); break;
    case HOF_WID_DELETE: {
      char text[128];
      std::snprintf(text, sizeof text, "%s", WinGetTextByID(HOF_TEXT_DELETE_QUESTION));
      // Only asks. The deletion is done by HofDeleteShotButtonProc, the procedure registered for
      // the class given here.
      WinMessageBox(HofHandle(HOF_WID_SCREEN), HOF_DELETE_BOX, text, HOF_CLS_DELETE_YES, 0);
      break;
    }
    case HOF_WID_UP:
    case HOF_WID_DOWN: {
      // Up gives a negative distance: -17 for the credits, -16 for the player panel. On the shots
      // page the arrows do nothing.
      const i16 sign = WinGetWindowID(window) == HOF_WID_UP ? -1 : 1;
      if (hof_page == HOF_PAGE_CREDITS)
        HofScrollCredits(static_cast<i16>(sign * HOF_CREDIT_SCROLL));
      if (hof_page == HOF_PAGE_PLAYERS)
        HofScrollPlayerPanel(static_cast<i16>(sign * HOF_STAT_SCROLL));
      break;
    }
    default: break;
  }
}

u16 HofGoBack() {
  if (MnuGetCurrentScreen() != HOF_WID_SCREEN || !WinIsWindowIDInUse(HOF_WID_BACK)) return 0;
  // Sends the click to the back button itself, so leaving takes the same way as with the mouse.
  // The screen is gone when this returns.
  HofSend(HOF_WID_BACK, MSG_CLICK);
  return 1;
}

void HofScanSavedShots() {
  // The old list goes first, so a scan can be repeated at any time, as after a deletion.
  MemFreeMemory(&hof_list);
  void* p = nullptr;
  if (u16 status = MemAllocateMemory(HOF_LIST_BYTES, &hof_list, &p, MID_RAVL, 0)) ErrFatal(status);
  u16* numbers = static_cast<u16*>(p);
  hof_shot_count = 0;
  // By path: the current folder stays as it is.
  std::vector<bool> listed(HOF_MAX_SHOTS + 1);
  char pattern[32];
  std::snprintf(pattern, sizeof pattern, "%s", hof_shot_pattern);
  FIL_FIND_RECORD found;
  u16 search = 0;
  // The entries keep the order in which the search finds them; nothing sorts them. The search ends
  // early once HOF_MAX_SHOTS are listed.
  for (u16 more = FilFindFirst(pattern, FIL_FIND_FILES, &found, &search);
       more && hof_shot_count < HOF_MAX_SHOTS; more = FilFindNext(search, &found)) {
    const u16 number = HofSavedShotNumber(found.name);
    // Case is ignored in the names, so two files that differ only in case give the same number;
    // the second is skipped.
    if (!number || listed[number]) continue;
    if (!ShrIsSavedShotReadable(number)) {
      if (!hof_named[number])
        std::fprintf(stderr, "The saved shot SAVED\\SHOTS\\%s is damaged and is not listed\n",
                     found.name);
      hof_named[number] = true;
      continue;
    }
    // Marked only after the file proved readable, so a damaged one does not take the number's
    // place.
    listed[number] = true;
    numbers[hof_shot_count++] = number;
  }
  hof_many_shots = hof_shot_count > HOF_ROWS;
  HofSetUpListSlider(HOF_WID_SHOT_SLIDER, hof_shot_count);
  HofFillShotList();
}

u16 HofGetShotCount() { return hof_shot_count; }
u16 HofGetListedShot(u16 index) {
  const u16* numbers = HofListNumbers();
  // 0 can stand for "no such entry" because the scan never lists a file numbered 0.
  return numbers && index < hof_shot_count ? numbers[index] : 0;
}
u16 HofGetSelectedShot() { return hof_selected; }
u32 HofGetOpeningTicks() { return hof_ticks; }
void HofSetPlayerPanelFilled(u16 filled) { hof_player_panel_filled = filled; }
void HofSetShotPanelFilled(u16 filled) { hof_shot_panel_filled = filled; }
u16 HofIsShotPanelFilled() { return hof_shot_panel_filled; }

void HofUpdateScrollArrows(u16 last, u16 first, u16 fit) {
  // Lines are counted from 1 and the last one visible is first + fit - 1. With last = 20 and fit =
  // 12, first = 1 disables only the up arrow; at first = 9 the sum is 21, past the end, and the
  // down arrow is disabled.
  if (last <= fit) {
    HofOffer(HOF_WID_UP, false);
    HofOffer(HOF_WID_DOWN, false);
    return;
  }
  HofSend(HOF_WID_UP, first > 1 ? MSG_ENABLE : MSG_DISABLE);
  HofSend(HOF_WID_DOWN, first + fit > last ? MSG_DISABLE : MSG_ENABLE);
  // Both arrows stay visible while there is something to scroll; at either end one is merely
  // disabled.
  for (u16 wid : {HOF_WID_UP, HOF_WID_DOWN}) {
    HofSend(wid, MSG_SHOW);
    HofSend(wid, MSG_COMMAND, CMD_REFRESH, 1);
  }
}

u16 HofShowReplayResult(i32 rest[3], u16 rest_lie) {
  // Fills the bar before any of it is shown; a failure returns its status with the windows
  // unchanged by this function.
  if (u16 status = GamFillShotResult(rest, rest_lie, PNL_BAR_REPLAY)) return status;
  char shot[8];
  std::snprintf(shot, sizeof shot, "%2u", PlrGetShotNumber());
  if (u16 status = WinSetTextString(HofHandle(HOF_WID_SHOT_NUMBER), shot, 0x900)) return status;
  HofSend(WID_AFTERSHOTBAR, MSG_SHOW, 1);
  HofSend(WID_AFTERSHOTBAR, MSG_ENABLE);
  HofSend(GAM_WID_NEXTSHOT, MSG_ENABLE);
  // A replayed shot belongs to no round in progress, so it offers no pick-up, no mulligan and no
  // saving.
  for (u16 wid : {GAM_WID_PICKUP, GAM_WID_MULLIGAN, GAM_WID_SAVESHOT}) {
    HofSend(wid, MSG_DISABLE, 1);
    HofSend(wid, MSG_HIDE, 1);
  }
  if (OptGetOption(OPT_VIDEO)) HofSend(WID_VIDEO, MSG_HIDE);
  HofSend(GAM_WID_CONTINUE, MSG_ENABLE);
  HofSend(WID_GOLFERSPRITE, MSG_HIDE);
  HofSend(WID_FEEDBACKBAR, MSG_HIDE);
  HofSend(WID_AFTERSHOTBAR, MSG_COMMAND, CMD_REFRESH, 1);
  HofSend(GAM_WID_CONTINUE, MSG_COMMAND, CMD_REFRESH, 1);
  WinCentrePointer(GAM_WID_CONTINUE);
  WinPaintAndFlip(WIN_ROOT);
  WinPaintAndFlip(WIN_ROOT);
  return 0;
}

// Undoes HofReplay, and also serves a replay that was refused. The replay and its timers end
// first, then the hall of fame is rebuilt and shown, and only after that are the game screen and
// the course taken down.
void HofReturnFromReplay() {
  GamEndSavedShotReplay();
  VidClose();
  WinKillTimers(WIN_ANY, MSG_COMMAND);
  WinKillTimers(WIN_ANY, MSG_GS_COMMENTARY);
  WinResetPreviousPointerWindow();
  // Only an index below PLR_SLOTS names a slot that can be freed.
  if (PlrGetCurrentIndex() < PLR_SLOTS) PlrFreeCurrentSlot();
  PlrClearAllSlots(1);
  HofBuildScreen();
  GamStopAmbient();
  GamStartMusic(0);
  // The new panels are empty, so they are filled before HofShowScreen lays out the page. The flags
  // and hof_selected still hold what was picked before the replay.
  if (hof_shot_panel_filled) HofShowShotInfo();
  if (hof_player_panel_filled) HofRefillPlayerStats();
  HofShowScreen(HOF_PAGE_SHOTS);
  if (CmtIsActive()) CmtSetSpeaking(hof_speaking);
  if (WinIsWindowIDInUse(WID_GAMESCREEN)) {
    u16 game = HofHandle(WID_GAMESCREEN);
    WinDestroyWindow(&game);
  }
  CrsShutdown();
  // As after every screen switch (a refused replay comes back under the busy pointer).
  ScrSetCursor(CUR_ARROW);
}

i16 HofNavButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  // Unlike HofScrollButtonProc, this one acts on every click, whatever the button's own procedure
  // returns.
  const i16 result = WinXButtonProc(window, message, wparam, lparam);
  if (message == MSG_CLICK) HofCommand(window, message, wparam, lparam);
  return result;
}

i16 HofScrollButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  // Runs before the command, because a click on the back button destroys the screen and this
  // window with it; afterwards only the saved result is used. A click counts only when the
  // procedure returns 1.
  const i16 result = WinNavButtonProc(window, message, wparam, lparam);
  if (message == MSG_CLICK && result == 1) HofCommand(window, message, wparam, lparam);
  return result;
}

i16 HofListRowProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_PAINT: return WinTextProc(window, message, wparam, lparam);
    case MSG_MOUSEENTER:
    case MSG_MOUSELEAVE:
      // The row is coloured while the pointer is over it, and only this window is redrawn.
      WinSetTextColour(window, message == MSG_MOUSEENTER ? HOF_ROW_HOT : HOF_ROW_COLOUR);
      WinRedrawWindow(window);
      return 0;
    case MSG_HIDE:
      // A hidden row must not go on receiving timed commands.
      WinKillTimers(window, MSG_COMMAND);
      return WinDefWindowProc(window, message, wparam, lparam);
    // Answered with 0 so that the default procedure does not see them; a row acts on the click
    // alone.
    case MSG_CREATE:
    case MSG_LBUTTONDOWN:
    case MSG_LBUTTONHELD:
    case MSG_RBUTTONUP: return 0;
    case MSG_CLICK: HofPickRow(window); return 0;
    default: return WinDefWindowProc(window, message, wparam, lparam);
  }
}

i16 HofShotScrollProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return HofListScroll(window, message, wparam, lparam, HofFillShotList);
}
i16 HofPlayerScrollProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return HofListScroll(window, message, wparam, lparam, HofFillPlayerList);
}

i16 HofDeleteShotButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_CLICK) return WinButtonProc(window, message, wparam, lparam);
  // The ordinary button handling comes first, while the window still exists.
  WinButtonProc(window, message, wparam, lparam);
  // The box goes with its buttons: nothing of this window is used after it.
  WinRestoreChildren(HofHandle(HOF_WID_SCREEN));
  WinResetPreviousPointerWindow();
  WinRedrawAll();
  char path[32];
  // The path is made from hof_selected, so this must happen before the selection is cleared below.
  ShrSavedShotPath(hof_selected, path, sizeof path);
  FilDelete(path);
  hof_selected = 0;
  // Cleared before the page is shown again: HofShowShotsPage then disables the replay button and
  // hides the delete button, and no panel is left for the deleted shot.
  hof_shot_panel_filled = 0;
  WinSetSliderValue(HofHandle(HOF_WID_SHOT_SLIDER), 0);
  // Rebuilds the list from the folder instead of taking one entry out, which also sets the count,
  // the slider's steps and the rows.
  HofScanSavedShots();
  HofShowPage(HOF_PAGE_SHOTS);
  WinRedrawAll();
  return 0;
}

void HofResetModule() {
  hof_page = HOF_PAGE_PLAYERS;
  // The handle is only forgotten, not freed, and no window is destroyed; HofBack does both.
  hof_list = 0;
  hof_shot_count = hof_many_shots = hof_player_count = hof_many_players = 0;
  hof_selected = 0;
  hof_player_panel_filled = hof_shot_panel_filled = 0;
  hof_ticks = 0;
  hof_speaking = 1;
  // With the marks gone, the next scan reports damaged files again.
  hof_named.assign(HOF_MAX_SHOTS + 1, false);
  HofResetPanels();
}

// Pending front-end screens (see frontend_pending.h).
#include "screens/frontend_pending.h"

#include "course/course.h"
#include "game/savedgames.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "screens/framework.h"
#include "screens/pending.h"

namespace {
// A window of a pending screen: its id, class and style, and its parent (0: the top window).
struct MNU_PENDING_WINDOW {
  u16 wid, class_id;
  u32 style;
  u16 parent;
  u16 button_type;  // a navigation button's (TXT_BUTTON_*), 0 for none
};
enum : u16 {
  MNU_CLS_COURSESELECT = 186,
  MNU_CLS_PLAYERMENU = 188,
  MNU_CLS_PLAYERCREATE = 189,
  MNU_CLS_MATCHOPTIONS = 190,
  MNU_CLS_PLAYOPTIONS = 191,
  MNU_CLS_LESSONMENU = 197,
  MNU_CLS_SAVESCREEN = 198,
  MNU_CLS_SAVED_GAME_ENTRY = 170,
  MNU_CLS_COURSE_NAV = 64,
  MNU_CLS_COURSE_ROW = 63,
  MNU_CLS_PLAYER_NAV = 145,
  MNU_CLS_WEATHER_SLIDER = 62,
  MNU_CLS_SEX_BUTTON = 69,
  MNU_CLS_HAND_BUTTON = 70,
  MNU_CLS_SKILL_BUTTON = 72,
  MNU_BACK = 8,
  MNU_NEXT = 16,
  MNU_CELL_WIDTH = 30,
  MNU_CELL_HEIGHT = 20,
  MNU_CELLS_PER_ROW = 20,
  MNU_SLIDER_LEFT = 100,
  MNU_SLIDER_TOP = 200,
  MNU_SLIDER_WIDTH = 240,
  // A saved-game slot's entry: 79 pixels below the one before.
  MNU_SLOT_X = 71,
  MNU_SLOT_Y = 61,
  MNU_SLOT_STEP = 79,
  MNU_SLOT_WIDTH = 514,
  MNU_SLOT_HEIGHT = 75,
};
const u32 MNU_SLIDER_MAX = 100;
const u32 MNU_SHOWN = WSTYLE_ENABLED, MNU_HIDDEN = WSTYLE_HIDDEN;

const MNU_PENDING_WINDOW mnu_course_select[] = {
    {MNU_WID_COURSE_BACK, MNU_CLS_COURSE_NAV, MNU_SHOWN, 0, MNU_BACK},
    {MNU_WID_COURSE_NEXT, MNU_CLS_COURSE_NAV, MNU_SHOWN, 0, MNU_NEXT},
    {MNU_WID_COURSE_INFO, CLS_DEFAULT, MNU_SHOWN, 0, 0},
    {MNU_WID_COURSE_ROWS, CLS_GROUP, MNU_SHOWN, 0, 0},
};
const MNU_PENDING_WINDOW mnu_player_menu[] = {
    {MNU_WID_PLAYER_NEW, CLS_DEFAULT, MNU_SHOWN, 0, 0},
    {MNU_WID_PLAYER_NEXT, MNU_CLS_PLAYER_NAV, MNU_SHOWN, 0, MNU_NEXT},
    {MNU_WID_PLAYER_BACK, MNU_CLS_PLAYER_NAV, MNU_SHOWN, 0, MNU_BACK},
    {521, CLS_TEXT, MNU_SHOWN, 0, 0},
    {522, CLS_TEXT, MNU_SHOWN, 0, 0},
    {523, CLS_TEXT, MNU_SHOWN, 0, 0},
    {524, CLS_TEXT, MNU_SHOWN, 0, 0},
    {525, CLS_TEXT, MNU_SHOWN, 0, 0},
    {526, CLS_TEXT, MNU_SHOWN, 0, 0},
    {527, CLS_TEXT, MNU_SHOWN, 0, 0},
    {528, CLS_TEXT, MNU_SHOWN, 0, 0},
    {529, CLS_TEXT, MNU_SHOWN, 0, 0},
    {MNU_WID_PLAYER_FILE_LIST, CLS_SLIDERBAR, MNU_SHOWN, 0, 0},
    {560, CLS_DEFAULT, MNU_SHOWN, 0, 0},
    {561, CLS_DEFAULT, MNU_SHOWN, 0, 0},
    {562, CLS_DEFAULT, MNU_SHOWN, 0, 0},
};
const MNU_PENDING_WINDOW mnu_player_create[] = {
    {MNU_WID_PLAYER_NAME, CLS_TEXT, MNU_SHOWN, 0, 0},
    {MNU_WID_MALE, MNU_CLS_SEX_BUTTON, MNU_SHOWN, 0, 0},
    {MNU_WID_FEMALE, MNU_CLS_SEX_BUTTON, MNU_SHOWN, 0, 0},
    {MNU_WID_HAND_SET, MNU_CLS_HAND_BUTTON, MNU_SHOWN, 0, 0},
    {MNU_WID_HAND_CLEAR, MNU_CLS_HAND_BUTTON, MNU_SHOWN, 0, 0},
    {MNU_WID_AUTO_CLUB, CLS_DEFAULT, MNU_SHOWN, 0, 0},
    {MNU_WID_HANDICAP, CLS_TEXT, MNU_SHOWN, 0, 0},
    {MNU_WID_SHIRT, CLS_DEFAULT, MNU_SHOWN, 0, 0},
    {MNU_WID_PLAYER_DONE, CLS_DEFAULT, MNU_SHOWN, 0, 0},
    {MNU_WID_SWING_HAND_GROUP, CLS_DEFAULT, MNU_SHOWN, 0, 0},
    {MNU_WID_SWING_HAND_SET, CLS_DEFAULT, MNU_SHOWN, 0, 0},
    {MNU_WID_SWING_HAND_CLEAR, CLS_DEFAULT, MNU_SHOWN, 0, 0},
    {MNU_WID_SWING_BUTTON, CLS_DEFAULT, MNU_SHOWN, 0, 0},
    {710, MNU_CLS_SKILL_BUTTON, MNU_SHOWN, 0, 0},
    {711, MNU_CLS_SKILL_BUTTON, MNU_SHOWN, 0, 0},
    {712, MNU_CLS_SKILL_BUTTON, MNU_SHOWN, 0, 0},
    {MNU_WID_CHIP_DISTANCE, CLS_SLIDERBAR, MNU_SHOWN, 0, 0},
    {MNU_WID_CHIP_DISTANCE_TEXT, CLS_TEXT, MNU_SHOWN, 0, 0},
};
const MNU_PENDING_WINDOW mnu_match_options[] = {
    {MNU_WID_MATCH_NEXT, CLS_DEFAULT, MNU_SHOWN, 0, 0},
    {899, CLS_DEFAULT, MNU_SHOWN, 0, 0},
};
const MNU_PENDING_WINDOW mnu_play_options[] = {
    {MNU_WID_WIND_SPEED, MNU_CLS_WEATHER_SLIDER, MNU_SHOWN, 0, 0},
    {MNU_WID_WIND_VARIABILITY, MNU_CLS_WEATHER_SLIDER, MNU_SHOWN, 0, 0},
    {MNU_WID_DRYNESS, MNU_CLS_WEATHER_SLIDER, MNU_SHOWN, 0, 0},
    {MNU_WID_SAVE_QUICKSTART, CLS_DEFAULT, MNU_SHOWN, 0, 0},
    {MNU_WID_PLAY_NEXT, CLS_DEFAULT, MNU_SHOWN, 0, 0},
    {999, CLS_DEFAULT, MNU_SHOWN, 0, 0},
};
const MNU_PENDING_WINDOW mnu_save_screen[] = {{2002, CLS_DEFAULT, MNU_SHOWN, 0, 0}};
const MNU_PENDING_WINDOW mnu_lessons_menu[] = {{1211, CLS_DEFAULT, MNU_SHOWN, 0, 0}};

u16 mnu_save_mode = 0xFFFF;

// One window in the next free cell of a grid over the screen, so that each has a place of
// its own for the pointer.
u16 MnuPlace(u16* out, u16 wid, u16 class_id, u32 style, u16 parent, u16 cell, u16 slots) {
  const i16 x = static_cast<i16>(MNU_CELL_WIDTH * (cell % MNU_CELLS_PER_ROW));
  const i16 y = static_cast<i16>(MNU_CELL_HEIGHT * (cell / MNU_CELLS_PER_ROW));
  return WinCreateWindow(out, wid, class_id, style, x, y, MNU_CELL_WIDTH - 2, MNU_CELL_HEIGHT - 2,
                         parent, slots);
}

template <size_t N>
u16 MnuBuildPending(u16 wid, u16 class_id, u32 style, const MNU_PENDING_WINDOW (&windows)[N],
                    u16 extra_slots = 0) {
  u16 top = 0;
  if (u16 status = WinCreateWindow(&top, wid, class_id, style, 0, 0, 640, 480, WIN_ROOT,
                                   static_cast<u16>(N + extra_slots)))
    return status;
  u16 cell = 1;
  for (const MNU_PENDING_WINDOW& w : windows) {
    const u16 parent = w.parent ? WinGetWinHandleFromWindowID(w.parent) : top;
    u16 window = 0;
    if (w.class_id == MNU_CLS_WEATHER_SLIDER || w.class_id == CLS_SLIDERBAR) {
      // A continuous slider of 0..100 on a line of its own.
      const i16 y = static_cast<i16>(MNU_SLIDER_TOP + MNU_CELL_HEIGHT * (cell++ % 8));
      if (u16 status = WinCreateWindow(&window, w.wid, w.class_id, w.style, MNU_SLIDER_LEFT, y,
                                       MNU_SLIDER_WIDTH, MNU_CELL_HEIGHT - 2, parent, 4))
        return status;
      if (u16 status = WinCreateSliderBar(window, 0, 0, 0)) return status;
      WinSetSliderLimit(window, 0, 0);
      WinSetSliderLimit(window, MNU_SLIDER_MAX, 1);
      continue;
    }
    if (u16 status = MnuPlace(&window, w.wid, w.class_id, w.style, parent, cell++,
                              w.class_id == CLS_GROUP ? CrsCourseCount() : 0))
      return status;
    if (w.button_type)
      if (u16 status = WinSetTextString(window, "", w.button_type)) return status;
  }
  return 0;
}

// A screen that shows itself: the current one hidden and disabled, this one current.
u16 MnuOpenShown(u16 wid) {
  const u16 old = MnuGetCurrentScreen();
  if (old && WinIsWindowIDInUse(old)) {
    WinSendMessageByID(old, MSG_DISABLE, 1, 0);
    WinSendMessageByID(old, MSG_HIDE, 1, 0);
  }
  WinSendMessageByID(wid, MSG_ENABLE, 1, 0);
  WinSendMessageByID(wid, MSG_SHOW, 1, 0);
  MnuSetCurrentScreen(wid);
  return 0;
}
}  // namespace

u16 MnuBuildCourseSelect() {
  if (u16 status = MnuBuildPending(MNU_WID_COURSESELECT, MNU_CLS_COURSESELECT, MNU_HIDDEN,
                                   mnu_course_select))
    return status;
  const u16 group = WinGetWinHandleFromWindowID(MNU_WID_COURSE_ROWS);
  for (u16 n = 0; n < CrsCourseCount(); ++n) {
    u16 row = 0;
    if (u16 status = MnuPlace(&row, MNU_WID_FIRST_COURSE_ROW + n, MNU_CLS_COURSE_ROW, MNU_SHOWN,
                              group, static_cast<u16>(MNU_CELLS_PER_ROW + n), 0))
      return status;
    if (u16 status = WinSetTextString(row, "", 0)) return status;
  }
  return 0;
}

u16 MnuBuildPlayerMenu() {
  if (u16 status =
          MnuBuildPending(MNU_WID_PLAYERMENU, MNU_CLS_PLAYERMENU, MNU_HIDDEN, mnu_player_menu))
    return status;
  if (u16 status = MnuBuildPending(MNU_WID_PLAYERCREATE, MNU_CLS_PLAYERCREATE, MNU_HIDDEN,
                                   mnu_player_create, MNU_CLUB_BUTTONS))
    return status;
  const u16 create = WinGetWinHandleFromWindowID(MNU_WID_PLAYERCREATE);
  for (u16 club = 0; club < MNU_CLUB_BUTTONS; ++club) {
    u16 button = 0;
    if (u16 status = MnuPlace(&button, static_cast<u16>(MNU_WID_FIRST_CLUB + club), CLS_DEFAULT,
                              MNU_SHOWN, create, static_cast<u16>(3 * MNU_CELLS_PER_ROW + club), 0))
      return status;
  }
  return 0;
}

u16 MnuBuildMatchOptions() {
  return MnuBuildPending(MNU_WID_MATCHOPTIONS, MNU_CLS_MATCHOPTIONS, MNU_HIDDEN, mnu_match_options);
}
u16 MnuBuildPlayOptions() {
  return MnuBuildPending(MNU_WID_PLAYOPTIONS, MNU_CLS_PLAYOPTIONS, MNU_HIDDEN, mnu_play_options);
}
u16 MnuBuildSaveScreen(u16 mode) {
  mnu_save_mode = mode;
  return MnuBuildPending(MNU_WID_SAVESCREEN, MNU_CLS_SAVESCREEN, MNU_SHOWN, mnu_save_screen);
}
u16 MnuPendingSaveScreenMode() { return mnu_save_mode; }

u16 MnuShowSavedGameDetails(u16 group, u16 slot) {
  SAVED_GAME_BLOCK block;
  SvgLoadGame(slot, &block, 0);
  u16 entry = 0;
  return WinCreateWindow(&entry, static_cast<u16>(SVG_WID_FIRST_ENTRY + slot),
                         MNU_CLS_SAVED_GAME_ENTRY, MNU_SHOWN, MNU_SLOT_X,
                         static_cast<i16>(MNU_SLOT_Y + MNU_SLOT_STEP * slot), MNU_SLOT_WIDTH,
                         MNU_SLOT_HEIGHT, group, 0);
}

u16 LesBuildLessonsMenu() {
  if (u16 status =
          MnuBuildPending(MNU_WID_LESSONMENU, MNU_CLS_LESSONMENU, MNU_HIDDEN, mnu_lessons_menu))
    return status;
  return MnuOpenShown(MNU_WID_LESSONMENU);
}

void MnuResetPlayerMenu() {}
u16 MnuShowCourseInfo(u32) { return 0; }
void MnuShowCourseFacts(u16) {}
void MnuRefreshGolferList() {}
void MnuLimitSkillLevelButtons() {}
void InsShowCourseInstallButton(u32) {}

void MnuFrontEndPendingReset() { mnu_save_mode = 0xFFFF; }

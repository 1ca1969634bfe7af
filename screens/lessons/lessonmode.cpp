// Lesson mode (see lessonmode.h).
#include "screens/lessons/lessonmode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "audio/sound.h"
#include "core/cdrom.h"
#include "core/error.h"
#include "core/files.h"
#include "core/input.h"
#include "core/maths.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/playmode.h"
#include "core/settings.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/scene/flag.h"
#include "course/scene/loader.h"
#include "game/commentary/commentary.h"
#include "game/music.h"
#include "game/options.h"
#include "game/player.h"
#include "game/playwindow.h"
#include "game/profile.h"
#include "game/roundflow.h"
#include "game/scoring.h"
#include "gfx/screen.h"
#include "gfx/toolkit/feedback.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/typewriter.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "screens/framework.h"
#include "screens/gamescreen.h"
#include "screens/ingameboxes.h"
#include "screens/lessons/feedback.h"
#include "screens/lessons/lessonscreens.h"
#include "screens/lessons/media.h"
#include "screens/lessons/scripts.h"
#include "screens/lessons/swingmeters.h"
#include "screens/setupwindows.h"
#include "swing/animation.h"
#include "swing/distances.h"
#include "swing/wind.h"

namespace {
// Takes the player into lessons, lays out the screen for each phase and brings the game back
// afterwards, with the record les as shared state. The swing lesson goes from LesStartLessonMode
// through the choice of hand to LesStartSwingLesson; a course lesson goes from LesStartPractice to
// LesStartCourseLesson. Both set a script's start row and run it, and the layout functions then
// show windows according to the current row and the flags copied from it. LesSetupLessonPlayer
// saves the game's settings before changing them, and LesExitLesson must restore them, as a
// restore without a save is fatal.
enum : u16 {
  LES_ATTR_RIGHT_HANDED = 2,
  LES_ATTR_NO_AUTO_CLUB = 4,
  LES_ATTR_SKILL = 5,
  LES_ATTR_PICTURE_SIDE = 6,
  LES_ATTR_SWING_SPEED = 7,
  LES_ATTR_GOLFER = 9,
  LES_ATTR_SHIRT = 10,
  LES_ATTR_CHIP_MODE = 13,
  LES_CHANNELS = 5,
  LES_MUSIC_FADE = 3,
  LES_MSG_SWING = 512,
  LES_MSG_COMMENTARY = 528,
  LES_LESSON_CHIP = 23,  // the approach group: the lob wedge with chip mode
  LES_CLUB_LOB_WEDGE = 15,
  LES_CLUB_ROUGH = 4,
  LES_FIRST_ROUGH = 8,
  LES_LAST_ROUGH = 10,
  LES_MAT_GREEN = 1,
  LES_FEEDBACK_SHOWN = 2,
  LES_ARROW_COLUMN = 4,  // the gauges' arrows show from this column on  // the feedback mode's bit of the bar
  LES_COURSE_MASK = 0x1F,  // the hole's bits of the slot's course word
  LES_VIEW_BOTTOM = 368,
  LES_SCREEN_WIDTH = 640,
  LES_SCREEN_HEIGHT = 480,
  // Windows of the game screen.
  LES_WID_PLAY = 204,
  LES_WID_STANCE_BOX = 216,
  LES_WID_CHIP_BAR = 350,
};
const char LES_MARKER[] = "lesson.txt";
const char LES_PROFESSIONAL[] = "Ardley";
const char LES_NO_SETTINGS[] = "Resetting the system options before they've been set!!";

// Converts metres to 16.16: 8.5 becomes 557056 and -9.75 becomes -638976. The cast drops any finer
// fraction.
constexpr i32 LesMetres(double m) { return static_cast<i32>(m * 65536.0); }
// One script serves all four combinations of hand and picture side. The height is left 0 because
// LesPlaceBallForLesson takes it from the ground.
constexpr LESSON_TABLE_ROW LesRow(u16 lesson, LES_SCRIPT script, double x, double z, i16 vx,
                                  i16 vy) {
  return {{script, script, script, script}, lesson, LesMetres(x), 0, LesMetres(z), vx, vy};
}
// By picture side (the film's side) or by hand.
constexpr LESSON_TABLE_ROW LesSideRow(u16 lesson, LES_SCRIPT side1, LES_SCRIPT side0, double x,
                                      double z) {
  // The four places are right-handed side 1, right-handed side 0, left-handed side 1 and
  // left-handed side 0, the order in which LesStartCourseLesson computes its index. Alternating
  // the scripts therefore makes the side decide.
  return {{side1, side0, side1, side0}, lesson, LesMetres(x), 0, LesMetres(z), 253, 170};
}
constexpr LESSON_TABLE_ROW LesHandRow(u16 lesson, LES_SCRIPT right, LES_SCRIPT left, double x,
                                      double z) {
  // Pairing the scripts makes the hand decide, whatever the picture side is.
  return {{right, right, left, left}, lesson, LesMetres(x), 0, LesMetres(z), 273, 178};
}
// A row is found by its place, the lesson number less LES_FIRST_LESSON; its lesson field is not
// consulted. Rows must stay in lesson order, and les_offers has to follow the same order.
const LESSON_TABLE_ROW les_lessons[LES_LESSONS] = {
    LesSideRow(5, LES_SCRIPT_TEE1_SIDE1, LES_SCRIPT_TEE1_SIDE0, -5.0, 8.5),
    LesRow(6, LES_SCRIPT_TEE2, -5.0, 8.5, 253, 170),
    LesRow(7, LES_SCRIPT_TEE3, -5.0, 8.5, 253, 170),
    LesHandRow(8, LES_SCRIPT_ROUGH1_RIGHT, LES_SCRIPT_ROUGH1_LEFT, -14.0, -256.0),
    LesRow(9, LES_SCRIPT_ROUGH2, -14.0, -256.0, 273, 178),
    LesRow(10, LES_SCRIPT_ROUGH3, -14.0, -256.0, 273, 178),
    LesRow(11, LES_SCRIPT_PUTTING1A, 7.0, -414.0, 253, 170),
    LesRow(12, LES_SCRIPT_PUTTING2A, 7.0, -414.0, 253, 170),
    LesRow(13, LES_SCRIPT_PUTTING3A, 7.0, -414.0, 253, 170),
    LesRow(14, LES_SCRIPT_PUTTING1B, 4.5, -406.0, 253, 120),
    LesRow(15, LES_SCRIPT_PUTTING2B, 4.5, -406.0, 253, 120),
    LesRow(16, LES_SCRIPT_PUTTING3B, 4.5, -406.0, 253, 120),
    LesRow(17, LES_SCRIPT_PUTTING1C, 10.0, -412.0, 253, 170),
    LesRow(18, LES_SCRIPT_PUTTING2C, 10.0, -412.0, 253, 170),
    LesRow(19, LES_SCRIPT_PUTTING3C, 10.0, -412.0, 253, 170),
    LesRow(20, LES_SCRIPT_PUTTING1D, 7.0, -406.0, 253, 140),
    LesRow(21, LES_SCRIPT_PUTTING2D, 7.0, -406.0, 253, 140),
    LesRow(22, LES_SCRIPT_PUTTING3D, 7.0, -406.0, 253, 140),
    LesRow(23, LES_SCRIPT_APPROACH1, -4.0, -351.0, 253, 170),
    LesRow(24, LES_SCRIPT_APPROACH2, -4.0, -351.0, 253, 170),
    LesSideRow(25, LES_SCRIPT_APPROACH3_SIDE1, LES_SCRIPT_APPROACH3_SIDE0, -4.0, -351.0),
    LesRow(26, LES_SCRIPT_BUNKER1, -9.75, -403.0, 253, 170),
    LesRow(27, LES_SCRIPT_BUNKER2, -9.75, -403.0, 253, 170),
    LesSideRow(28, LES_SCRIPT_BUNKER3_SIDE1, LES_SCRIPT_BUNKER3_SIDE0, -9.75, -403.0),
};
// By lesson and skill level: at level 0 the harder lessons of a group are not offered.
const u16 les_offers[LES_LESSONS][LES_SKILL_LEVELS] = {
    {1, 1, 1}, {0, 1, 1}, {0, 1, 1}, {1, 1, 1}, {0, 1, 1}, {0, 1, 1}, {1, 1, 1}, {1, 1, 1},
    {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1},
    {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {0, 1, 1}, {0, 1, 1}, {1, 1, 1}, {1, 1, 1}, {0, 1, 1},
};

// Filled by LesSaveSettings and written back by LesRestoreSettings. Anything else a lesson changes
// in the game's options needs a place here too.
struct LES_SAVED {
  u16 saved;  // the settings below hold what the lesson changed
  u16 video, clouds, dryness, wind;
  MATCH_SETUP setup;
};
// Keeping the state in one record lets LesModeResetModule clear it with a single assignment.
// Leaving a lesson does not clear it: the lesson number and the chosen player stay for the return
// to practice.
struct LES_STATE {
  // At most one of these is set, and neither during practice, whose flag is kept with the play
  // mode.
  u16 swing_lesson, course_lesson;
  // The lesson is the number practice was started with. It stays when one of the offered lessons
  // is begun, so LesExitLesson can go back to the same practice.
  u16 lesson, section;
  // The column is derived from the section, and LesSetSection writes the two together.
  u8 column, origin;
  u16 intro_lock, gauge_centre;
  u8 panel_mode;
  // The first two are copied from the script row by LesApplyRowFlags. Permission to advance is
  // not: once given, it lasts until the module is reset.
  u16 players_turn, demo_gauge, may_advance;
  u16 variable;  // the demonstration gauge's pictogram
  u16 speech_enabled;
  u16 speaking;  // the commentary's switch before the lesson
  u8 hole;       // the hole before the lesson
  LES_SAVED saved;
  PLAYER_SLOT player;
  // The file number identifies the player; the index is just the place in the list when the choice
  // was made, and LesChosenPlace finds the present one.
  u16 chosen, chosen_file, chosen_index;
};
LES_STATE les{};

// With children set to 1 the messages cover the window's children as well. A window that does not
// exist is passed over by LesSendByID.
void LesShow(u16 wid, u16 children = 0) {
  LesSendByID(wid, MSG_ENABLE, children, 0);
  LesSendByID(wid, MSG_SHOW, children, 0);
}
void LesHide(u16 wid, u16 children = 0) {
  LesSendByID(wid, MSG_DISABLE, children, 0);
  LesSendByID(wid, MSG_HIDE, children, 0);
}
void LesRefresh(u16 wid) { LesSendByID(wid, MSG_COMMAND, CMD_REFRESH, 1); }
// A gauge's window at a column, its row kept.
void LesPlaceAtX(u16 wid, i16 x) {
  const u16 window = LesHandleOf(wid);
  if (!window) return;
  WIN_POINT at{};
  // The present position is read first so that the row survives when the column is replaced.
  WinGetPosition(window, &at);
  at.x = x;
  WinSetPosition(window, &at);
}

void LesSetModeFlags(u16 swing, u16 course, u16 practice) {
  les.swing_lesson = swing;
  les.course_lesson = course;
  // The play mode knows one lesson flag for both kinds; which kind is running is kept in les
  // alone.
  PmdSetLesson(swing || course);
  PmdSetPractice(practice);
  // Seeding from the clock varies the choice of remarks from one lesson to the next. Clearing all
  // three flags on the way out does not seed.
  if (swing || course || practice) LesSeedFeedbackRandom(TimGetTicks());
}

u16 LesPictureSide() { return PlrGetAttribute(LES_ATTR_PICTURE_SIDE, 0); }
u16 LesCentreOfSide() {
  return LesPictureSide() == 1 ? LES_GAUGE_CENTRE_SIDE1 : LES_GAUGE_CENTRE_SIDE0;
}

// The commentary kept quiet for the lesson, and given its voice back.
void LesSilenceCommentary() {
  // The switch must be read before it is turned off. A second call without a restore between would
  // store 0 and lose the player's setting, which is why LesExitLesson gives the voice back before
  // it restarts practice.
  les.speaking = CmtGetSpeaking();
  if (CmtIsActive()) CmtSetSpeaking(0);
}

void LesSaveSettings() {
  LES_SAVED& s = les.saved;
  // The setup is copied before the dryness and match type are changed below; a later copy would
  // hold the lesson's values.
  GopCopySetup(&s.setup);
  s.saved = 1;
  s.video = OptGetOption(OPT_VIDEO);
  s.clouds = OptGetOption(OPT_CLOUDS);
  OptSetOption(OPT_VIDEO, 0);
  OptSetOption(OPT_CLOUDS, 0);
  s.dryness = GopGetOption(GOP_WEATHER_DRYNESS);
  GopSetOption(GOP_WEATHER_DRYNESS, LES_DRYNESS);
  GopSetOption(GOP_MATCH_TYPE, GOP_MATCH_TYPE_REPLAY);
  s.wind = WndIsActive();
  WndSetActive(0);
  ClbLoadDistances();
}

void LesRestoreSettings() {
  LES_SAVED& s = les.saved;
  // Restoring without a save would write zeros over the player's options, so it stops the program
  // instead.
  if (!s.saved) ErrFatalF("%s", LES_NO_SETTINGS);
  OptSetOption(OPT_VIDEO, s.video);
  OptSetOption(OPT_CLOUDS, s.clouds);
  GopRestoreSetup(&s.setup);
  // Written after the setup, so the dryness saved on its own has the last word.
  GopSetOption(GOP_WEATHER_DRYNESS, s.dryness);
  WndSetActive(s.wind);
}

// The place of the chosen file in the list as it is now (it moves when others are deleted);
// the first place without a chosen file, or when it is gone.
u16 LesChosenPlace() {
  if (!les.chosen) return 0;
  const u16 count = PlrGetFileCount();
  for (u16 i = 0; i < count; ++i)
    if (PlrGetListedFileNumber(i) == les.chosen_file) return i;
  les.chosen = 0;
  return 0;
}
}  // namespace

// Gives null for a number outside the table, which callers have to check.
const LESSON_TABLE_ROW* LesGetLessonTableRow(u16 lesson) {
  if (lesson < LES_FIRST_LESSON || lesson > LES_LAST_LESSON) return nullptr;
  return &les_lessons[lesson - LES_FIRST_LESSON];
}

u16 LesIsLessonOffered(u16 lesson, u16 skill_level) {
  if (lesson < LES_FIRST_LESSON || lesson > LES_LAST_LESSON || skill_level >= LES_SKILL_LEVELS)
    return 0;
  // Both indexes have been checked above. The row {0, 1, 1} of lesson 6, for example, refuses it
  // at level 0 and offers it at levels 1 and 2.
  return les_offers[lesson - LES_FIRST_LESSON][skill_level];
}

// ---- hooks ----

u16 LesIsLessonMarkerPresent() { return FilStatAnyDrive(LES_MARKER) == 0 ? 1 : 0; }

// Returns 1 when the game screen was built and 0 when it was not or the lesson data is
// unavailable. In the latter case it returns before the music, the commentary and the sound format
// are touched.
u16 LesStartLessonMode() {
  les.intro_lock = 0;
  // Has to come before any new screen is shown, because the origin is read from the current screen
  // and later decides where LesExitLesson leads.
  LesNoteLessonOrigin();
  if (!LesEnsureLessonData(LES_WID_SWING_LESSON)) return 0;
  GamStopMusic(LES_MUSIC_FADE);
  ScrSetCursor(CUR_HOURGLASS);
  ScrUpdate();
  // Removing the marker keeps LesIsLessonMarkerPresent from finding it again after this start.
  if (LesIsLessonMarkerPresent()) FilDelete(LES_MARKER);
  LesSilenceCommentary();
  SndSetOutputFormat(LES_OUTPUT_RATE, LES_OUTPUT_UPDATES);
  const u16 result = PnlBuildGameScreen() == 0 ? 1 : 0;
  LesClearFeedbackSpeech();
  TypInitLessonChannels();
  MnuFatalUnlessZero(LesBuildLessonIntroScreen());
  LesShowLessonIntro();
  ScrSetCursor(CUR_ARROW);
  ScrUpdate();
  return result;
}

void LesEnableSpeech() { les.speech_enabled = 1; }
u16 LesIsSpeechEnabled() { return les.speech_enabled; }
// True for swing and course lessons, but not for practice, so code meant for both has to ask
// LesIsPracticeActive as well.
u16 LesIsLessonActive() { return PmdGet()->lesson; }
u16 LesIsPracticeActive() { return PmdGet()->practice; }
u16 LesIsSwingLessonActive() { return les.swing_lesson; }
u16 LesIsCourseLessonActive() { return les.course_lesson; }

// Outside lessons and practice nothing is done: the stance box's refresh fits the stance word to
// its sliders, which would change the shots of an ordinary round.
void LesPrepareShot() {
  if (!LesIsLessonActive() && !LesIsPracticeActive()) return;
  if (les.lesson == LES_LESSON_CHIP) {
    PlrSetClub(LES_CLUB_LOB_WEDGE);
    // Chip mode can only be toggled here, so its state is checked first; toggling it when already
    // on would switch it off.
    if (PlrGetAttribute(LES_ATTR_CHIP_MODE, 0) != 1) PlrToggleChipMode();
  } else if (les.lesson >= LES_FIRST_ROUGH && les.lesson <= LES_LAST_ROUGH) {
    PlrSetClub(LES_CLUB_ROUGH);
  }
  // Comes last so that the stance box is refreshed with the club chosen above.
  PnlRefreshStanceBox();
}

void LesPrepareNextShot() {
  if (LesIsPracticeActive())
    LesShowPractice();
  else
    LesShowLessonStep();
}

void LesPlaceBallForLesson(i32 out[3]) {
  i32 position[3] = {LES_TEE_X, 0, LES_TEE_Z};
  const LESSON_TABLE_ROW* row = LesGetLessonTableRow(les.lesson);
  // A swing lesson ignores the table and stays on the tee, as does a lesson number without a row.
  if (!les.swing_lesson && row) {
    position[0] = row->x;
    position[2] = row->z;
  }
  // The ground height depends on x and z, so it is looked up after the lesson's place has been
  // filled in.
  position[1] = TerGroundHeight(position);
  // An exact comparison of 16.16 values: a place differing by 1/65536 m already takes its lie from
  // the ground instead of the tee.
  const bool tee = position[0] == LES_TEE_X && position[2] == LES_TEE_Z;
  PlrSetBallPosition(position);
  PlrSetBallLie(tee ? static_cast<u16>(PLR_TEE_LIE) : TerLieAt(position, 0));
  PlrAutoSelectClub();
  PnlRefreshStanceBox();
  // Must precede LesShowShotDistance, which measures from this position; with the pin as its
  // point, the read-out is then the distance left to the pin.
  LesSetMeasurePosition(position);
  i32 pin[3];
  CrsGetPinPosition(pin);
  LesShowShotDistance(pin);
  std::memcpy(out, position, sizeof position);
}

void LesShowPanelAfterShot() {
  if (LesIsLessonActive()) {
    LesHide(LES_WID_SWING);
    // Relies on the button ids from LES_WID_NEXT to LES_WID_QUIT being consecutive. The hiding
    // comes before the panel's refresh, which may show some of these buttons again for a swing
    // lesson.
    for (u16 wid = LES_WID_NEXT; wid <= LES_WID_QUIT; ++wid) LesHide(wid);
    LesRefreshLessonPanel();
  } else if (LesIsPracticeActive()) {
    if (WinGetFeedbackMode() & LES_FEEDBACK_SHOWN)
      LesShow(WID_FEEDBACKBAR, 1);
    else
      LesHide(WID_FEEDBACKBAR, 1);
  }
  FlgShowIfVisible();
  WinLockFlip();
  LesHide(WID_WIND, 1);
  WinRedrawAll();
}

void LesHideLessonPanel() {
  LesHide(LES_WID_PANEL, 1);
  LesSendByID(LES_WID_HOLE_NUMBER, MSG_COMMAND, CMD_REFRESH, 1);
  LesSendByID(LES_WID_NAME_PLATE, MSG_COMMAND, CMD_REFRESH, 1);
  LesSendByID(LES_WID_DISTANCE_PLATE, MSG_COMMAND, CMD_REFRESH, 1);
}

void LesWaitForKeyIfPending() {
  // Nothing in lesson mode asks for a wait.
}

// The view takes rows 0 to 367 and the panel rect the remaining 112 rows down to 480. Outside
// lessons and practice the result is 0 and the array is left untouched.
u16 LesGetViewRect(i16 out[4]) {
  if (!LesIsLessonActive() && !LesIsPracticeActive()) return 0;
  const i16 view[4] = {0, 0, LES_SCREEN_WIDTH, LES_VIEW_BOTTOM};
  std::copy(view, view + 4, out);
  return 1;
}
u16 LesGetPanelRect(i16 out[4]) {
  if (!LesIsLessonActive() && !LesIsPracticeActive()) return 0;
  const i16 panel[4] = {0, LES_VIEW_BOTTOM, LES_SCREEN_WIDTH, LES_SCREEN_HEIGHT};
  std::copy(panel, panel + 4, out);
  return 1;
}
// Gives no sign of failure: outside lessons and practice the array keeps what the caller put
// there.
void LesGetViewRectOrNone(i16 out[4]) { LesGetViewRect(out); }

u16 LesGetVideoWindow() { return LesHandleOf(LES_WID_INTRO); }
u16 LesIsEarlySection() { return les.column < LES_EARLY_COLUMNS ? 1 : 0; }

u16 LesBackFromLessonsMenu() {
  if (MnuGetCurrentScreen() != LES_WID_MENU) return 0;
  // Sends a click to the menu's own back button, so leaving this way runs the same code as the
  // mouse does.
  LesSendByID(LES_WID_MENU_BACK, MSG_CLICK, 0, 0);
  return 1;
}

void LesForgetDeletedPlayer(u16 file_number) {
  // Compares file numbers, since list places shift when files are deleted. Without a chosen file,
  // LesSetupLessonPlayer makes up a new player.
  if (les.chosen && les.chosen_file == file_number) {
    les.chosen = 0;
    les.chosen_index = 0;
  }
}

// ---- the ways in and out ----

void LesNoteLessonOrigin() {
  les.origin = MnuGetCurrentScreen() == LES_WID_MENU ? u8{LES_ORIGIN_MENU} : u8{0};
}

// Returns 1 once the lesson data can be reached and 0 when the prompt for the disc is refused.
// Installed lessons need no disc and return at once.
u16 LesEnsureLessonData(u16 wid) {
  if (CfgIsLessonsInstalled()) return 1;
  ScrSetCursor(CUR_HOURGLASS);
  // Goes round again after each accepted prompt, because the disc put in may still be the wrong
  // one; a refusal or a successful selection ends it.
  for (;;) {
    if (CdrSelectCourse(1, 1)) {
      CrsResetCourse();
      return 1;
    }
    CdrSetDiscState(1);
    CdrSetCourseNumber(1);
    CrsResetCourse();
    if (WinIsWindowIDInUse(wid)) LesSendByID(wid, MSG_MOUSELEAVE, 1, 0);
    if (!CdrPromptForCourseDisc()) {
      ScrSetCursor(CUR_ARROW);
      return 0;
    }
  }
}

void LesChoosePlayer(u16 list_index) {
  const u16 count = PlrGetFileCount();
  if (count == 0) {
    les.chosen = 0;
    les.chosen_index = 0;
    return;
  }
  // A place past the end falls back to the first file: with three files, index 5 becomes 0.
  if (list_index >= count) list_index = 0;
  les.chosen = 1;
  les.chosen_index = list_index;
  les.chosen_file = PlrGetListedFileNumber(list_index);
}

u16 LesSetupLessonPlayer() {
  // The present hole has to be noted before the lesson's own is set below; LesExitLesson goes back
  // to it.
  les.hole = CrsGetCurrentHole();
  les.player = PLAYER_SLOT{};
  // A swing lesson uses the made-up professional even when a player file is chosen; course lessons
  // and practice prefer the chosen file.
  if (les.swing_lesson || !les.chosen) {
    PlrInitNewSlot(&les.player);
    std::snprintf(les.player.profile.name, sizeof les.player.profile.name, "%s",
                  LES_PROFESSIONAL);
    PlrSetProfileAttribute(&les.player.profile, LES_ATTR_GOLFER, LES_GOLFER_MODEL);
    PlrSetProfileAttribute(&les.player.profile, LES_ATTR_SHIRT, LES_SHIRT);
    PlrSetProfileAttribute(&les.player.profile, LES_ATTR_SWING_SPEED, LES_SWING_SPEED);
  } else {
    PlrLoadFileIntoSlot(&les.player, les.chosen_file);
  }
  // Keeps the low five bits and clears the course's: 0x65 becomes 0x05.
  les.player.hole_and_course &= LES_COURSE_MASK;
  u16 slot = PLR_FIRST_FREE;
  u16 status = PlrAddSlot(&les.player, &slot);
  AnmFreeSwing();
  // Selecting needs the slot number that adding gave, so it is skipped after a failure, whose
  // status is then the one returned.
  if (!status) status = PlrSelect(slot, 1);
  // The settings are saved whatever the swing set's load gave, so that every way out finds them.
  CrsSetCurrentCourse(LES_LESSON_COURSE);
  CrsSetCurrentHole(LES_LESSON_HOLE);
  PlrSetAttribute(LES_ATTR_NO_AUTO_CLUB, 0);
  LesSaveSettings();
  return status;
}

void LesSetLessonHand(u16 handed) {
  PlrSetAttribute(LES_ATTR_RIGHT_HANDED, handed);
  // Attribute 2 writes both hand bits: the picture side follows.
  PlrSetAttribute(LES_ATTR_PICTURE_SIDE, handed == 1 ? 1 : 0);
  // The gauges' centre must agree with the picture side just set, as the layout places the gauge
  // windows by it.
  les.gauge_centre = handed == 1 ? LES_GAUGE_CENTRE_SIDE1 : LES_GAUGE_CENTRE_SIDE0;
}

void LesStartSwingLesson(u16 handed) {
  // Comes before the player is set up, because LesSetupLessonPlayer reads the swing flag to decide
  // who plays.
  LesSetModeFlags(1, 0, 0);
  LesSetupLessonPlayer();
  LesSetLessonHand(handed);
  for (u16 wid : {LES_WID_SMALL_PANEL, LES_WID_VIDEO_TEXT, LES_WID_VIDEO}) {
    u16 window = LesHandleOf(wid);
    if (window) WinDestroyWindow(&window);
  }
  LesStartLessonPanel();
  u16 intro = LesHandleOf(LES_WID_INTRO);
  if (intro) WinDestroyWindow(&intro);
  // The previous pointer window may be one of those just destroyed, so it is forgotten.
  WinResetPreviousPointerWindow();
  // The script depends on the picture side, so this cannot come before LesSetLessonHand.
  const LESSON_SCRIPT_ROW* start = LesScriptRows(LesSwingLessonScript(LesPictureSide()));
  LesSetScriptStart(start);
  LesSetCurrentRow(start);
  LesRunScriptFromStart();
}

void LesStartLessonPanel() {
  // The idle row takes the place of any earlier script while the panel is built, so the layout
  // does not act on stale flags.
  LesSetCurrentRow(&LES_IDLE_ROW);
  LesSetScriptStart(&LES_IDLE_ROW);
  les.players_turn = 0;
  les.demo_gauge = 0;
  les.panel_mode = LES_PANEL_BUILT;
  for (u8 channel = 0; channel < LES_CHANNELS; ++channel) TypClearChannel(channel);
  // The hole is started only when the panel was built without an error.
  if (LesBuildLessonPanel() == 0) GamStartLessonHole();
}

void LesStartPracticeFromMenu(u16 lesson, u16 wid) {
  if (!LesEnsureLessonData(wid)) return;
  LesClosePlayerList();
  // The game screen is built and practice started before the menu is destroyed further down.
  if (i16 status = PnlBuildGameScreen()) ErrFatal(static_cast<u16>(status));
  LesStartPractice(lesson);
  WinResetPreviousPointerWindow();
  u16 menu = LesHandleOf(LES_WID_MENU);
  if (menu) WinDestroyWindow(&menu);
  WinRedrawAll();
}

void LesStartPractice(u16 lesson) {
  // The chosen file is looked up again because its place may have moved since. If it has been
  // deleted, the first file is taken, and with no files at all the choice is cleared.
  LesChoosePlayer(LesChosenPlace());
  LesSilenceCommentary();
  GamStopMusic(LES_MUSIC_FADE);
  les.lesson = lesson;
  LesSetSection(lesson);
  // Clears the swing flag before the player is set up, so that the chosen file is used rather than
  // the professional.
  LesSetModeFlags(0, 0, 1);
  LesSetupLessonPlayer();
  MnuFatalUnlessZero(LesBuildCourseLessonPanel());
  MnuFatalUnlessZero(LesShowLessonTitles());
  MnuFatalUnlessZero(LesBuildLessonChoiceButtons());
  LesSetCurrentRow(&LES_IDLE_ROW);
  LesSetScriptStart(&LES_IDLE_ROW);
  GamStartLessonHole();
  SndSetOutputFormat(LES_OUTPUT_RATE, LES_OUTPUT_UPDATES);
  LesShowPractice();
}

// Expects practice to be running: the player, the saved settings and the course come from
// LesStartPractice and are not set up again here.
void LesStartCourseLesson(u16 lesson) {
  les.gauge_centre = LesCentreOfSide();
  LesDestroyCourseLessonPanel();
  LesDestroyLessonChoiceButtons();
  LesSetModeFlags(0, 1, 0);
  TypInitLessonChannels();
  LesStartLessonPanel();
  const LESSON_TABLE_ROW* row = LesGetLessonTableRow(lesson);
  if (!row) return;
  // Right-handed gives 0 or 1 and left-handed 2 or 3, the odd one of each pair being picture side
  // 0. A left-handed player on side 1 thus takes scripts[2].
  const u16 index = static_cast<u16>((PlrIsRightHanded() ? 0 : 2) + (LesPictureSide() == 1 ? 0 : 1));
  const LESSON_SCRIPT_ROW* start = LesScriptRows(static_cast<LES_SCRIPT>(row->scripts[index]));
  LesSetScriptStart(start);
  // The message packs y into the upper and x into the lower half: 253, 170 becomes 0x00AA00FD.
  // Going through u16 keeps the sign of a negative x out of y's half.
  LesSendByID(LES_WID_VIDEO, MSG_MOVE, 0,
                     (static_cast<u32>(static_cast<u16>(row->video_y)) << 16) |
                         static_cast<u16>(row->video_x));
  LesSetCurrentRow(start);
  LesRunScriptFromStart();
}

void LesExitLesson() {
  ScrSetCursor(CUR_HOURGLASS);
  // The timers are stopped first, so none of them fires while the lesson is being taken down.
  for (u16 message : {u16{MSG_COMMAND}, u16{LES_MSG_SWING}, u16{LES_MSG_COMMENTARY}})
    WinKillTimers(WIN_ANY, message);
  WinResetPreviousPointerWindow();
  // The modes are noted now because LesSetModeFlags clears them below, while the choice of the
  // next screen still depends on them.
  const bool course_lesson = les.course_lesson != 0;
  const bool practice = LesIsPracticeActive() != 0;
  const bool running = practice || LesIsLessonActive();
  if (CmtIsActive()) CmtSetSpeaking(les.speaking);
  if (practice) {
    LesDestroyCourseLessonPanel();
    LesDestroyLessonChoiceButtons();
  }
  if (running) {
    LesSetModeFlags(0, 0, 0);
    LesSetCurrentRow(&LES_IDLE_ROW);
    // A hole of 0 means none was current before the lesson, and hole 1 is set instead.
    CrsSetCurrentHole(les.hole ? les.hole : u8{1});
    LesRestoreSettings();
    PlrFreeCurrentSlot();
    PlrClearAllSlots(1);
    CrsShutdown();
  }
  les.saved.saved = 0;
  LesFreeLessonSpeech();
  // A course lesson leads back to its practice, which sets up the player and saves the settings
  // afresh; that is why everything was restored first. The game screen stays open on this path.
  if (course_lesson) {
    CrsResetCourse();
    LesStartPractice(les.lesson);
  } else {
    GamStopAmbient();
    // Practice returns to the lessons menu whatever the origin, a swing lesson just when it was
    // started from there; otherwise the main menu follows.
    if (practice || les.origin == LES_ORIGIN_MENU) {
      GamStartMusic(0);
      MnuFatalUnlessZero(LesBuildLessonsMenu());
    } else {
      GamStartMusic(0);
      GamGoToMainMenu();
    }
    u16 game = LesHandleOf(WID_GAMESCREEN);
    if (game) WinDestroyWindow(&game);
  }
  ScrSetCursor(CUR_ARROW);
  ScrUpdate();
}

// ---- layouts ----

void LesShowLessonIntro() {
  const u16 current = MnuGetCurrentScreen();
  if (current && WinIsWindowIDInUse(current)) LesHide(current, 1);
  WinResetPreviousPointerWindow();
  LesShow(LES_WID_INTRO);
  LesShow(LES_WID_INTRO_TEXT);
  WinSetPointerWindow(LesHandleOf(LES_WID_INTRO));
  for (u16 wid : {LES_WID_VIDEO, LES_WID_RIGHT_HANDED, LES_WID_LEFT_HANDED, LES_WID_SMALL_PANEL,
                  LES_WID_VIDEO_TEXT})
    LesHide(wid);
  MnuSetCurrentScreen(LES_WID_INTRO);
  // Tells LesRefreshLessonPanel to use the small panel and hide the plates until a script row
  // switches to the lesson's layout.
  les.panel_mode = LES_PANEL_INTRO;
  ScrShowCursor();
  LesSetCurrentRow(&LES_INTRO_ROW);
  LesSendByID(LES_WID_INTRO_VIDEO, MSG_COMMAND, LES_CMD_INTRO_START, 0);
  WinRedrawAll();
}

void LesShowHandednessChoice() {
  // The tee preview from the disc: "coursexx\" with the course number for its last three
  // characters, then the hole's folder.
  char name[32];
  // With two-digit numbers the path takes 26 characters and its end mark, which fits the 32 bytes.
  std::snprintf(name, sizeof name, "course%02u\\HOLE%02u\\TEEPOS.JPG",
                static_cast<unsigned>(LES_LESSON_COURSE), static_cast<unsigned>(LES_LESSON_HOLE));
  WinSetBitmapFromFile(LesHandleOf(LES_WID_INTRO), PTH_CD, name, 0);
  for (u16 wid : {LES_WID_RIGHT_HANDED, LES_WID_LEFT_HANDED, LES_WID_SMALL_PANEL,
                  LES_WID_VIDEO_TEXT})
    LesShow(wid);
  for (u16 wid : {LES_WID_HEADING, LES_WID_INTRO_QUIT, LES_WID_INTRO_VIDEO, LES_WID_INTRO_TEXT})
    LesHide(wid);
  for (u16 wid : {LES_WID_SMALL_PANEL, LES_WID_RIGHT_HANDED, LES_WID_LEFT_HANDED}) LesRefresh(wid);
  // Stops the intro window's timed commands now that the choice of hand has replaced its video.
  WinKillTimers(LesHandleOf(LES_WID_INTRO), MSG_COMMAND);
}

void LesShowLessonStep() {
  if (MnuGetCurrentScreen() == LES_WID_MENU) LesHide(LES_WID_MENU, 1);
  LesRefreshLessonPanel();
  // The aim panel follows the turn: the player can aim on their own shot, but not during a
  // demonstration.
  if (les.players_turn) {
    LesShowLessonButtons();
    LesSendByID(WID_AIMPANEL, MSG_ENABLE, 0, 0);
  } else {
    LesSendByID(WID_AIMPANEL, MSG_DISABLE, 0, 0);
  }
  LesShow(WID_FLAG);
  for (u16 wid : {LES_WID_SWING, LES_WID_HOLE_NUMBER, LES_WID_NAME_PLATE, LES_WID_DISTANCE_PLATE})
    LesRefresh(wid);
  if (!les.swing_lesson && WinIsWindowIDInUse(LES_WID_SWING)) WinCentrePointer(LES_WID_SWING);
  FlgSetWaveHold(1);
  FlgShowIfVisible();
  FlgSetWaveHold(0);
  MnuSetCurrentScreen(WID_GAMESCREEN);
}

void LesShowLessonButtons() {
  if (les.swing_lesson) {
    LesHide(LES_WID_NEXT_SECTION);
    LesHide(LES_WID_PREVIOUS_SECTION);
  }
  LesShow(LES_WID_SWING);
  LesSendByID(LES_WID_NEXT, MSG_SHOW, 0, 0);
  // The button is shown in either case; permission to advance decides whether it can be pressed.
  LesSendByID(LES_WID_NEXT, les.may_advance ? MSG_ENABLE : MSG_DISABLE, 0, 0);
  for (u16 wid : {LES_WID_RESTART_SECTION, LES_WID_PREVIOUS, LES_WID_QUIT}) LesShow(wid);
  for (u16 wid = LES_WID_NEXT; wid <= LES_WID_QUIT; ++wid) LesRefresh(wid);
  ScrShowCursor();
}

void LesRefreshLessonPanel() {
  // Hides the screen with its children, so what is shown below is the complete layout. In the
  // state LES_PANEL_BUILT neither branch applies and just the screen window itself comes back.
  LesSendByID(WID_GAMESCREEN, MSG_HIDE, 1, 0);
  LesShow(WID_GAMESCREEN);  // enabled too: the panel's buttons take the player's clicks
  const u8 opcode = LesGetCurrentOpcode();
  if (les.panel_mode == LES_PANEL_INTRO) {
    LesShow(LES_WID_SMALL_PANEL);
    LesShow(LES_WID_VIDEO_TEXT);
    LesRefresh(LES_WID_SMALL_PANEL);
    for (u16 wid : {LES_WID_HOLE_NUMBER, LES_WID_NAME_PLATE, LES_WID_DISTANCE_PLATE})
      LesHide(wid, 1);
  } else if (les.panel_mode == LES_PANEL_LESSON) {
    for (u16 wid : {LES_WID_HOLE_NUMBER, LES_WID_NAME_PLATE, LES_WID_DISTANCE_PLATE})
      LesShow(wid, 1);
    LesHide(LES_WID_SMALL_PANEL);
    LesShow(LES_WID_PANEL);
    LesShow(LES_WID_LOGO);
    // While the player tries a swing or is being introduced to it, the section and quit buttons
    // are not shown from here.
    if (les.swing_lesson && opcode != LES_OP_TRY_INTRO && opcode != LES_OP_TRY)
      for (u16 wid : {LES_WID_NEXT_SECTION, LES_WID_PREVIOUS_SECTION, LES_WID_QUIT}) {
        LesShow(wid);
        LesRefresh(wid);
      }
    const i16 centre = static_cast<i16>(les.gauge_centre);
    if (LesGetCurrentRow()->player_gauge) {
      LesShow(LES_WID_FEED_PLATE);
      // The pictogram windows have consecutive ids, so adding the curve class to the first one
      // picks the window to centre.
      LesPlaceAtX(static_cast<u16>(LES_WID_PLAYER_MOUSE + LesGetSwingMeters()->curve_class), centre);
      LesPlaceAtX(LES_WID_PLAYER_BALL, centre);
      // The arrow is placed from feedback column 4 on; in columns 0 to 3 the gauge has only its
      // pictogram and ball.
      if (les.column >= LES_ARROW_COLUMN) LesPlaceAtX(LES_WID_PLAYER_ARROW, centre);
    }
    if (les.demo_gauge) {
      LesShow(LES_WID_PLAY_PLATE);
      // The demonstration's pictogram is picked the same way, by the lesson variable instead of
      // the player's measured curve.
      LesPlaceAtX(static_cast<u16>(LES_WID_DEMO_MOUSE + les.variable), centre);
      LesPlaceAtX(LES_WID_DEMO_BALL, centre);
      if (les.column >= LES_ARROW_COLUMN && opcode != LES_OP_DEMO_INTRO)
        LesPlaceAtX(LES_WID_DEMO_ARROW, centre);
    }
    LesShow(WID_GOLFERSPRITE);
    LesShow(LES_WID_LINES);
  }
  if (les.panel_mode == LES_PANEL_LESSON) {
    LesShow(LES_WID_FEEDBACK);
    // Comes after the windows above have been shown, so the panel is refreshed in its final
    // arrangement.
    LesRefresh(LES_WID_PANEL);
  }
}

void LesShowPractice() {
  LesSendByID(WID_GAMESCREEN, MSG_HIDE, 1, 0);
  LesShow(WID_GAMESCREEN);
  LesHide(WID_VIEWPANELBUTTON);
  LesShow(LES_WID_PLAY);
  LesShow(WID_OPTIONSBOX);
  LesShow(WID_VIEWTOGGLE, 1);
  for (u16 wid : {u16{WID_CLUBBAG}, u16{LES_WID_CHIP_BAR}, u16{LES_WID_STANCE_BOX}})
    LesHide(wid, 1);
  LesSendByID(WID_AIMPANEL, MSG_ENABLE, 0, 0);
  for (u16 wid : {WID_GOLFERSPRITE, WID_AIMMARKER, WID_FLAG}) LesShow(wid);
  LesHide(WID_FEEDBACKBAR, 1);
  if (OptGetOption(OPT_PLAN_VIEW) == 1)
    LesShow(WID_PLANVIEW);
  else
    LesHide(WID_PLANVIEW);
  const bool green = (PlrGetBallLie() & 0xFF) == LES_MAT_GREEN;
  // The view toggle stays visible but cannot be used while the ball lies on the green.
  LesSendByID(WID_VIEWTOGGLE, green ? MSG_DISABLE : MSG_ENABLE, 0, 0);
  const u16 skill = PlrGetAttribute(LES_ATTR_SKILL, 0);
  // Offers up to three lessons counted from the current one. From lesson 5 at skill level 0 just
  // the first button appears, since lessons 6 and 7 are refused; numbers past the table are
  // refused too.
  for (u16 n = 0; n < 3; ++n) {
    const u16 wid = static_cast<u16>(LES_WID_FIRST_CHOICE + n);
    if (!LesIsLessonOffered(static_cast<u16>(les.lesson + n), skill)) continue;
    LesShow(wid);
    LesRefresh(wid);
  }
  GamShowDistanceToPin();
  for (u16 wid : {LES_WID_HOLE_NUMBER, LES_WID_NAME_PLATE, LES_WID_DISTANCE_PLATE}) {
    LesShow(wid, 1);
    LesRefresh(wid);
  }
  GamStartAmbient();
  MnuSetCurrentScreen(WID_GAMESCREEN);
  ScrShowCursor();
  FlgShowIfVisible();
}

// ---- the state ----

u16 LesHandleOf(u16 wid) {
  // Gives 0 for a window that does not exist, which callers test before destroying or moving it.
  return WinIsWindowIDInUse(wid) ? WinGetWinHandleFromWindowID(wid) : u16{0};
}
void LesSendByID(u16 wid, u16 message, u16 wparam, u32 lparam) {
  // Messages to missing windows are dropped, so the layouts can name windows that a phase has not
  // built.
  if (WinIsWindowIDInUse(wid)) WinSendMessageByID(wid, message, wparam, lparam);
}

u16 LesGetLessonNumber() { return les.lesson; }
u16 LesGetSectionNumber() { return les.section; }
u8 LesGetFeedbackColumn() { return les.column; }
// The one place that sets the section, so the feedback column cannot fall out of step with it.
void LesSetSection(u16 section) {
  les.section = section;
  les.column = LesSectionColumn(section);
}
u16 LesGetGaugeCentre() { return les.gauge_centre; }
u16 LesGetPictureSide() { return LesPictureSide(); }
u16 LesGetDemoGauge() { return les.demo_gauge; }
u8 LesGetOrigin() { return les.origin; }
u8 LesGetPanelMode() { return les.panel_mode; }
void LesSetPanelMode(u8 mode) { les.panel_mode = mode; }
u16 LesIsIntroLocked() { return les.intro_lock; }
void LesSetIntroLock(u16 locked) { les.intro_lock = locked; }
u16 LesGetMayAdvance() { return les.may_advance; }
void LesSetMayAdvance() { les.may_advance = 1; }
// Copies the current row's flags into les, where the layouts read them, so it has to run after the
// row has changed and before the panel is refreshed.
void LesApplyRowFlags() {
  const LESSON_SCRIPT_ROW* row = LesGetCurrentRow();
  les.players_turn = row->players_turn;
  les.demo_gauge = row->demo_gauge;
  les.panel_mode = LES_PANEL_LESSON;
  LesCentreDemoGauge();
}
u16 LesGetLessonVariable() { return les.variable; }
void LesSetLessonVariable(u16 value) { les.variable = value; }
// Here 0 stands for no chosen player; a remembered file number is not given out once the choice is
// cleared.
u16 LesGetChosenPlayerFile() { return les.chosen ? les.chosen_file : u16{0}; }
u16 LesGetChosenListIndex() { return les.chosen_index; }
// Points into the module's state, which the next LesSetupLessonPlayer overwrites.
const PLAYER_SLOT* LesGetLessonPlayer() { return &les.player; }

void LesModeResetModule() {
  // Drops saved settings without restoring them, so this is no way to leave a running lesson. The
  // play mode's flags are kept elsewhere and need their own two calls.
  les = LES_STATE{};
  PmdSetLesson(0);
  PmdSetPractice(0);
}

void LesResetModules() {
  LesModeResetModule();
  LesScriptsResetModule();
  LesEngineResetModule();
  LesMediaResetModule();
  LesFeedbackResetModule();
  LesScreensResetModule();
  LesMetersResetModule();
}

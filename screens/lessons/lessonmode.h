// Lesson mode: the swing lesson, the course lessons and practice, each on the lesson course
// (course 0, hole 1) with one player. The lesson state, the ways in and out (the settings a
// lesson changes are saved on the way in and put back on every way out), the lesson player,
// the ball's place, the lesson and offer tables, the hooks through which the rest of the program
// asks about lesson mode, and the layouts of the lesson and practice windows.
#pragma once

#include "core/types.h"

enum : u16 {
  LES_FIRST_LESSON = 5,
  LES_LAST_LESSON = 28,
  LES_LESSONS = 24,
  LES_SKILL_LEVELS = 3,
  LES_LESSON_COURSE = 0,
  LES_LESSON_HOLE = 1,
  LES_GAUGE_CENTRE_SIDE1 = 240,  // the film unmirrored (picture side 1)
  LES_GAUGE_CENTRE_SIDE0 = 392,
  LES_ORIGIN_MENU = 2,  // the swing lesson was started from the lessons menu
  LES_PANEL_INTRO = 0,
  LES_PANEL_LESSON = 1,
  LES_PANEL_BUILT = 2,
  LES_DRYNESS = 66,
  LES_OUTPUT_RATE = 22050,
  LES_OUTPUT_UPDATES = 60,
  LES_SWING_SPEED = 793,  // trunc(125 x 16^(2/3))
  LES_GOLFER_MODEL = 2,
  LES_SHIRT = 3,
};
// The lesson course's fixed tee (x -5.0 m, z 8.5 m), 16.16 metres.
constexpr i32 LES_TEE_X = -5 * 65536;
constexpr i32 LES_TEE_Z = 17 * 32768;

// A course lesson's row of the lesson table: its scripts by (right-handed ? 0 : 2) + (picture
// side 1 ? 0 : 1), its number, its start (16.16 m; y is not read) and the place of its video.
struct LESSON_TABLE_ROW {
  u8 scripts[4];  // LES_SCRIPT
  u16 lesson;
  i32 x, y, z;
  i16 video_x, video_y;
};
// The row of a lesson 5..28 (null for any other).
const LESSON_TABLE_ROW* LesGetLessonTableRow(u16 lesson);
// 1 when practice offers the lesson's button at the skill level (attribute 5).
u16 LesIsLessonOffered(u16 lesson, u16 skill_level);

// ---- hooks for the rest of the program ----
u16 LesIsLessonMarkerPresent();  // "lesson.txt" found on any drive
// The swing lesson's entry: 1 when its intro screen is up, 0 when the lesson data cannot be
// reached or the game screen was not built (the intro screen is built all the same).
u16 LesStartLessonMode();
void LesEnableSpeech();
u16 LesIsSpeechEnabled();
u16 LesIsLessonActive();  // the swing lesson or a course lesson
u16 LesIsPracticeActive();
u16 LesIsSwingLessonActive();
u16 LesIsCourseLessonActive();
// The club of the lesson group (23: the lob wedge with chip mode, 8 to 10: club 4), then the
// stance box refreshed.
void LesPrepareShot();
// The practice layout in practice, else the lesson step.
void LesPrepareNextShot();
// The ball and the golfer placed for the lesson: the fixed tee in the swing lesson, else the
// lesson group's start, on the ground there with its lie (the tee's at the fixed tee); the
// club chosen, the distance read-out shown; the position copied out.
void LesPlaceBallForLesson(i32 out[3]);
void LesShowPanelAfterShot();
void LesHideLessonPanel();
void LesWaitForKeyIfPending();
// In a lesson or practice: 1 and {0, 0, 640, 368} (the view) or {0, 368, 640, 480} (the
// panel); otherwise 0 and the rectangle untouched.
u16 LesGetViewRect(i16 out[4]);
u16 LesGetPanelRect(i16 out[4]);
void LesGetViewRectOrNone(i16 out[4]);  // the view's rectangle, for hooks without a result
// The lesson intro screen's top window 1221 (0 when it does not exist).
u16 LesGetVideoWindow();
u16 LesIsEarlySection();  // the feedback column below 3
// The lessons menu's back button clicked when it is the current screen: 1; else 0.
u16 LesBackFromLessonsMenu();
// The chosen player forgotten when its file is deleted.
void LesForgetDeletedPlayer(u16 file_number);

// ---- the ways in and out ----
void LesNoteLessonOrigin();
// 1 when the lesson media are installed or the disc's first course is reachable; else the disc
// is asked for until the user gives up (0). The button of that window id loses its highlight.
u16 LesEnsureLessonData(u16 wid);
// The lesson player: the professional (in the swing lesson, or without a chosen file) or the
// chosen player file, added as the only player on course 0, hole 1; the settings saved and
// set for the lesson. 0, or the swing set's load status (the rest is done in any case).
u16 LesSetupLessonPlayer();
// The hand chosen: 0 left-handed, 1 right-handed (attributes 2 and 6; the gauge centre).
void LesSetLessonHand(u16 handed);
void LesStartSwingLesson(u16 handed);
void LesStartLessonPanel();
void LesStartPracticeFromMenu(u16 lesson, u16 wid);
void LesStartPractice(u16 lesson);
void LesStartCourseLesson(u16 lesson);
// The three ways out: a course lesson back to its practice, practice to the lessons menu, the
// swing lesson to where it came from. Without saved settings fatal.
void LesExitLesson();
// The player at a place of the player-file list chosen (none without files).
void LesChoosePlayer(u16 list_index);

// ---- layouts ----
void LesShowLessonIntro();
void LesShowHandednessChoice();
void LesShowLessonStep();
void LesShowLessonButtons();
void LesRefreshLessonPanel();
void LesShowPractice();

// Windows of lesson mode by id: the handle (0 when there is none), and a message sent (nothing
// when there is none).
u16 LesHandleOf(u16 wid);
void LesSendByID(u16 wid, u16 message, u16 wparam = 0, u32 lparam = 0);

// ---- the state ----
u16 LesGetLessonNumber();
u16 LesGetSectionNumber();
u8 LesGetFeedbackColumn();
void LesSetSection(u16 section);  // with its feedback column
u16 LesGetGaugeCentre();
u16 LesGetPictureSide();     // attribute 6: 1 the film unmirrored
u16 LesGetDemoGauge();       // 1 while the panel shows the demonstration gauge
u8 LesGetOrigin();
u8 LesGetPanelMode();
void LesSetPanelMode(u8 mode);
u16 LesIsIntroLocked();
void LesSetIntroLock(u16 locked);
u16 LesGetMayAdvance();
void LesSetMayAdvance();
// The current row's player's-turn and demonstration-gauge flags taken, the lesson panel's
// layout chosen.
void LesApplyRowFlags();
// The lesson variable: the power pictogram of the demonstration gauge (0, 1 or 2).
u16 LesGetLessonVariable();
void LesSetLessonVariable(u16 value);
u16 LesGetChosenPlayerFile();  // 0: none chosen
u16 LesGetChosenListIndex();
struct PLAYER_SLOT;
const PLAYER_SLOT* LesGetLessonPlayer();  // the buffer the lesson's player was added from

void LesModeResetModule();
// Every module of lesson mode back to its start.
void LesResetModules();

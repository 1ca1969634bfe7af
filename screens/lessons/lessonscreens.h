// The lesson screens: the lessons menu (a map of the lesson hole with a hot spot per lesson
// group, the swing lesson's button and a list of player files), the lesson intro screen (the
// welcome video and the choice of hand), the lesson panel over the lower part of the game
// screen, and practice's header and lesson buttons; their class procedures and the click
// dispatcher of their buttons.
//
// Each builder makes its windows in creation order, selecting the font of each text before it
// and font 0 at the end; it returns 0 or the first toolkit status.
#pragma once

#include "core/types.h"

enum : u16 {
  LES_WID_MENU = 1200,
  LES_WID_FIRST_SPOT = 1201,  // 1201..1208, lesson groups 5, 8, ..., 26
  LES_WID_SWING_LESSON = 1209,
  LES_WID_PLAYER_BUTTON = 1210,
  LES_WID_MENU_BACK = 1211,
  LES_WID_INTRO = 1221,
  LES_WID_RIGHT_HANDED = 1222,
  LES_WID_LEFT_HANDED = 1223,
  LES_WID_PANEL = 1224,
  LES_WID_LINES = 1225,
  LES_WID_FEEDBACK = 1226,
  LES_WID_VIDEO_TEXT = 1227,
  LES_WID_FEED_PLATE = 1228,
  LES_WID_PLAY_PLATE = 1229,
  LES_WID_POWER_BAR = 1230,
  LES_WID_DEMO_BALL = 1231,
  LES_WID_PLAYER_BALL = 1232,
  LES_WID_DEMO_ARROW = 1233,
  LES_WID_PLAYER_ARROW = 1234,
  LES_WID_VIDEO = 1235,
  LES_WID_HEADING = 1236,
  LES_WID_SMALL_PANEL = 1237,
  LES_WID_LOGO = 1238,
  LES_WID_INTRO_QUIT = 1239,
  LES_WID_DEMO_MOUSE = 1240,    // + the lesson variable (1245 + it during the swing)
  LES_WID_PLAYER_MOUSE = 1250,  // + the curve class (1255 + it during the swing)
  LES_WID_HOLE_NUMBER = 1263,
  LES_WID_NAME_PLATE = 1264,
  LES_WID_HEADER_TITLE = 1265,
  LES_WID_HEADER_SECTION = 1266,
  LES_WID_DISTANCE_PLATE = 1260,
  LES_WID_DISTANCE_LABEL = 1261,
  LES_WID_DISTANCE = 1262,
  LES_WID_SKILL = 1267,
  LES_WID_FIRST_ROW = 1268,  // 1268..1273
  LES_WID_SCROLL = 1276,
  LES_WID_MENU_HEADING = 1277,
  LES_WID_INTRO_VIDEO = 1278,
  LES_WID_INTRO_TEXT = 1279,
  LES_WID_NEXT = 1280,
  LES_WID_RESTART_SECTION = 1281,
  LES_WID_PREVIOUS = 1282,
  LES_WID_QUIT = 1283,
  LES_WID_SWING = 1284,
  LES_WID_NEXT_SECTION = 1285,
  LES_WID_PREVIOUS_SECTION = 1286,
  LES_WID_FIRST_CHOICE = 1287,  // 1287..1289: the group's lessons + 0, 1, 2
  LES_LIST_ROWS = 6,
  LES_SPOTS = 8,
  LES_CMD_INTRO_START = 34,
  LES_CMD_INTRO_FRAME = 35,
  LES_CMD_VIDEO_PLAY = 36,
  LES_CMD_CLOSE_CLIP = 39,
  LES_CMD_TO_HAND = 40,
};

// The eleven classes, then the typewriter panel's.
void LesRegisterClasses();

// The lessons menu built and shown; its show routine alone.
u16 LesBuildLessonsMenu();
void LesShowLessonsMenu();
// The player list on the lessons menu: opened (and filled), filled from the scroll bar's
// value, closed. Whether it is open.
u16 LesOpenPlayerList();
void LesFillPlayerList();
void LesClosePlayerList();
u16 LesIsPlayerListOpen();

u16 LesBuildLessonIntroScreen();
// The lesson panel on the game screen, with the course-lesson header.
u16 LesBuildLessonPanel();
u16 LesBuildCourseLessonPanel();
u16 LesBuildLessonChoiceButtons();
// The header's titles for the section, the mode and the skill level; the distance 0.
u16 LesShowLessonTitles();
void LesDestroyLessonPanel();
void LesDestroyCourseLessonPanel();
void LesDestroyLessonChoiceButtons();

// The buttons' actions, on MSG_CLICK only: 0.
u16 LesButtonCommand(u16 window, u16 message);

i16 LesArrowButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 LesButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 LesBackButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 LesTextButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 LesNavButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 LesCourseLessonSpotProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 LesPlayerListRowProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 LesPlayerListScrollProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 LesIntroVideoProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 LesIntroKeyProc(u16 window, u16 message, u16 wparam, u32 lparam);

void LesScreensResetModule();

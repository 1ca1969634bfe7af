// The quick start's set-up: a course, the match set-up and up to four players' files, kept in
// memory as the quick-start block and on disk as the scrambled text "QCKSTART.SET" of
// "Key=value" lines in the program's folder; and the question offering the built-in defaults
// when there is none.
#pragma once

#include "core/types.h"
#include "game/options.h"
#include "game/player.h"

enum : u16 {
  QCK_PLAYERS = 4,
  QCK_KEYS = 25,
  QCK_KEY_PLAYER_FILE = 24,
  QCK_VERSION_MAJOR = 0,
  QCK_VERSION_MINOR = 1,
  QCK_NOT_READ = 12345,  // a version word the file did not give
  QCK_CLASS_ANSWER = 199,
  QCK_TEXT_MISSING = 382,
  QCK_TEXT_DEFAULTS = 383,
  QCK_DEFAULT_COURSE = 1,
  QCK_DEFAULT_PLAYER_FILE = 1,
};
enum : u32 { QCK_TEXT_BYTES = 2000 };

struct QUICKSTART_DATA {
  u16 version_major, version_minor;
  u32 course;
  MATCH_SETUP setup;
  u16 player_count;
  PLAYER_SLOT players[QCK_PLAYERS];  // the file keeps only each profile's file number
};

extern const char QCK_FILE_NAME[];
// The key of an index (0..24), null past the table.
const char* QckKey(u16 index);

// The current course, set-up and players (their files loaded into the block) written as the
// file, through a temporary beside it that then replaces it: 0, or the file layer's status
// (the old file kept). The block then holds data.
u16 QckSaveQuickstart();
// 1 when the block holds a usable set-up (from memory, or read from the file), which is then
// applied to the course and the game options; 0 when there is none (missing, damaged, foreign
// or incomplete file, a course or player file that is not there, a refused set-up).
u16 QckLoadQuickstartData();
// Course 1, the current set-up and player file 1 (written when missing, "Milo Fenwick");
// the block then holds data.
void QckBuildDefaults();
u16 QckGetPlayerCount();
u32 QckGetCourse();
u16 QckGetPlayerFileNumber(u16 i);  // 0 past the count
u16 QckHoldsData();
const QUICKSTART_DATA* QckGetData();

// The question over the main menu when no set-up could be loaded: game texts 382 and 383 in
// a two-button box whose buttons are of class 199.
void QckShowMissingDataBox();
// Class 199: the first button builds the defaults and clicks the quick-start button; the
// other closes the question.
i16 QckDefaultsAnswerProc(u16 window, u16 message, u16 wparam, u32 lparam);

// The block and the mark cleared (the state at program start).
void QckResetModule();

// The lesson scripts: the row type, its opcodes, the rows that stand outside every script, the
// tables of sections, feedback columns and titles, and the current row that the rest of the
// program asks about.
#pragma once

#include "core/types.h"

enum : u8 {
  LES_OP_DEMO_INTRO = 0,  // demonstration swing of the first section
  LES_OP_DEMO = 1,        // demonstration swing
  LES_OP_TRY_INTRO = 2,   // the player's swings of the first section
  LES_OP_TRY = 3,         // the player's shot that closes a section
  LES_OP_SAY = 4,         // the professional speaks one line
  LES_OP_VIDEO = 5,       // a lesson video
  LES_OP_SETVIDEO = 6,    // names the file of the next video
  LES_OP_SECTION = 7,     // start of a section
  LES_OP_SETVAR = 8,      // sets the lesson variable
  LES_OP_LOGO = 9,        // shows a logo picture
  LES_OP_END = 10,        // end of the script
  LES_OP_IDLE = 11,       // the idle row's
};
enum : u16 {
  LES_SECTIONS = 30,
  LES_COLUMNS = 21,
  LES_NAME_BYTES = 15,
  LES_EARLY_COLUMNS = 3,  // the columns of the swing lesson's first sections
};

#pragma pack(push, 1)
struct LESSON_SCRIPT_ROW {
  u32 parameter;  // section, variable value, logo number, or SAY's continue-at-once switch
  u8 opcode;
  u16 players_turn;
  u16 player_gauge;
  u16 demo_gauge;
  char name[LES_NAME_BYTES];
};
#pragma pack(pop)

// The scripts compiled into the program: the swing lesson's two (by picture side) and the
// course lessons' (by lesson, and by picture side or hand where they differ).
enum LES_SCRIPT : u8 {
  LES_SCRIPT_SWING_SIDE1,
  LES_SCRIPT_SWING_SIDE0,
  LES_SCRIPT_TEE1_SIDE1,
  LES_SCRIPT_TEE1_SIDE0,
  LES_SCRIPT_TEE2,
  LES_SCRIPT_TEE3,
  LES_SCRIPT_ROUGH1_RIGHT,
  LES_SCRIPT_ROUGH1_LEFT,
  LES_SCRIPT_ROUGH2,
  LES_SCRIPT_ROUGH3,
  LES_SCRIPT_PUTTING1A,
  LES_SCRIPT_PUTTING1B,
  LES_SCRIPT_PUTTING1C,
  LES_SCRIPT_PUTTING1D,
  LES_SCRIPT_PUTTING2A,
  LES_SCRIPT_PUTTING2B,
  LES_SCRIPT_PUTTING2C,
  LES_SCRIPT_PUTTING2D,
  LES_SCRIPT_PUTTING3A,
  LES_SCRIPT_PUTTING3B,
  LES_SCRIPT_PUTTING3C,
  LES_SCRIPT_PUTTING3D,
  LES_SCRIPT_APPROACH1,
  LES_SCRIPT_APPROACH2,
  LES_SCRIPT_APPROACH3_SIDE1,
  LES_SCRIPT_APPROACH3_SIDE0,
  LES_SCRIPT_BUNKER1,
  LES_SCRIPT_BUNKER2,
  LES_SCRIPT_BUNKER3_SIDE1,
  LES_SCRIPT_BUNKER3_SIDE0,
  LES_SCRIPT_COUNT,
};
// The idle row, current in practice and whenever no script runs; the rows of the intro video
// and of the handedness video, whose names select their texts.
extern const LESSON_SCRIPT_ROW LES_IDLE_ROW;
extern const LESSON_SCRIPT_ROW LES_INTRO_ROW;
extern const LESSON_SCRIPT_ROW LES_HANDED_ROW;

// The feedback column of a section (0 past the table) and the game text of a column's title.
u8 LesSectionColumn(u16 section);
u16 LesColumnTitle(u8 column);

// A script's rows, from its first to its END row (the first script's past the table).
const LESSON_SCRIPT_ROW* LesScriptRows(LES_SCRIPT script);

// The current row (the idle row at the start) and the script start.
const LESSON_SCRIPT_ROW* LesGetCurrentRow();
void LesSetCurrentRow(const LESSON_SCRIPT_ROW* row);
const LESSON_SCRIPT_ROW* LesGetScriptStart();
void LesSetScriptStart(const LESSON_SCRIPT_ROW* row);
// The current row's opcode.
u8 LesGetCurrentOpcode();
// The swing-lesson script of a picture side (1: the first, otherwise the second).
LES_SCRIPT LesSwingLessonScript(u16 picture_side);

void LesScriptsResetModule();

// ---- the engine ----
// The current row run: a demonstration replayed (a recording that cannot be loaded is skipped,
// the row advancing), the player's turn given, a line spoken, a video played, a section
// started, a variable or a logo set; END and the idle row set the shot up again.
void LesRunRow();
// On to the next row, which runs; reaching END leaves the lesson (END is never run).
void LesAdvanceRow();
// Back to the count-th section row before the current row, which runs again; past the
// script's start the script runs from its start.
void LesStepBackSections(u16 count);
// On to the next section row, which runs; reaching END leaves the lesson.
void LesSkipToNextSection();
// The script run again from its start row.
void LesRunScriptFromStart();
// The lines typed to their end and the current row run again, a demonstration or the
// player's turn setting the shot up again.
void LesFinishTextAndRunRow();
// The play window's hook after a lesson shot: a given-up swing leaves the lesson; after a
// demonstration the script moves on; after the player's shot the player may swing again.
void LesAfterShot(u16 result);
// Rows advanced since the script's start, and the clip the next VIDEO row plays.
i16 LesGetRowCounter();
const char* LesGetVideoName();
void LesEngineResetModule();

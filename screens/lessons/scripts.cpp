// The lesson scripts' rows and tables (see scripts.h).
#include "screens/lessons/scripts.h"

const LESSON_SCRIPT_ROW LES_IDLE_ROW = {0, LES_OP_IDLE, 0, 0, 0, "intro1"};
const LESSON_SCRIPT_ROW LES_INTRO_ROW = {0, LES_OP_VIDEO, 0, 0, 0, "NEWINTRO"};
const LESSON_SCRIPT_ROW LES_HANDED_ROW = {0, LES_OP_VIDEO, 0, 0, 0, "NEWHANDED"};

namespace {
// Sections 0 to 4 are the swing lesson's, 5 to 28 the course lessons' (the three putting
// kinds share columns 11 to 13), 29 the swing lesson's closing section.
const u8 les_section_columns[LES_SECTIONS] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                              10, 11, 12, 13, 11, 12, 13, 11, 12, 13,
                                              11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
const u16 les_column_titles[LES_COLUMNS] = {254, 255, 256, 257, 258, 259, 259, 259, 260, 260, 260,
                                            261, 261, 261, 262, 262, 262, 263, 263, 263, 267};

const LESSON_SCRIPT_ROW* les_current_row = &LES_IDLE_ROW;
const LESSON_SCRIPT_ROW* les_script_start = &LES_IDLE_ROW;
}  // namespace

u8 LesSectionColumn(u16 section) {
  return section < LES_SECTIONS ? les_section_columns[section] : u8{0};
}
u16 LesColumnTitle(u8 column) { return les_column_titles[column < LES_COLUMNS ? column : 0]; }

const LESSON_SCRIPT_ROW* LesGetCurrentRow() { return les_current_row; }
void LesSetCurrentRow(const LESSON_SCRIPT_ROW* row) { les_current_row = row; }
const LESSON_SCRIPT_ROW* LesGetScriptStart() { return les_script_start; }
void LesSetScriptStart(const LESSON_SCRIPT_ROW* row) { les_script_start = row; }
u8 LesGetCurrentOpcode() { return les_current_row->opcode; }

LES_SCRIPT LesSwingLessonScript(u16 picture_side) {
  return picture_side == 1 ? LES_SCRIPT_SWING_SIDE1 : LES_SCRIPT_SWING_SIDE0;
}

void LesScriptsResetModule() {
  les_current_row = &LES_IDLE_ROW;
  les_script_start = &LES_IDLE_ROW;
}

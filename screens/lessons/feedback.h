// The professional's feedback after a lesson swing: the table of remarks with their weights in
// each feedback column, and what the lesson does when a lesson or practice ball stops (the
// shot's start and rest kept for the read-out of the shot's length on the lesson panel).
#pragma once

#include "core/types.h"

enum : u16 {
  LES_FEEDBACK_ROWS = 98,
  LES_FEEDBACK_COLUMNS = 30,  // columns 21 to 29 are 0 in every row
  LES_FEEDBACK_NAME_BYTES = 15,
};

// A remark: its section of the feedback text (typed, and naming its speech sample), the number
// of later choices it stays out for once chosen, and its weight in each feedback column (0:
// never there); then what a lesson keeps of it.
struct LESSON_FEEDBACK_ROW {
  char name[LES_FEEDBACK_NAME_BYTES];
  u32 repeat_gap;
  u8 weight[LES_FEEDBACK_COLUMNS];
  u16 mark;           // the entry applies to the swing just made
  u32 cooldown;       // choices left before it may be chosen again
  MEMHANDLE speech;   // the preloaded sample's block (0 none)
  u32 speech_length;  // bytes
};

// The entry of the table (null past it), and an entry by name (-1 when there is none).
const LESSON_FEEDBACK_ROW* LesGetFeedbackRow(u16 entry);
i16 LesFindFeedbackEntry(const char* name);

// The measure position (the placed ball before a shot, its rest after) and the shot's start.
void LesSetMeasurePosition(const i32 position[3]);
const i32* LesGetMeasurePosition();
const i32* LesGetShotStart();
// The distance from the measure position to the point, shown in 1262 (style 4 on the green,
// else 8): the distance, 16.16 m.
i32 LesShowShotDistance(const i32 point[3]);
// The play window's hook after a lesson or practice shot.
void LesAfterBallStops(i32 rest[3]);

void LesFeedbackResetModule();

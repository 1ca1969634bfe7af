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

// ---- the feedback ----
enum : u16 {
  LES_RECENT_FEEDBACK = 10,
  LES_RHYTHM_RESULTS = 2,
};
enum : u32 { LES_FEEDBACK_GAP_TICKS = 1789570 };  // 1.5 s after a remark's speech

struct LES_FEEDBACK_STATE {
  i16 pending;        // the entry chosen last (-1 none)
  u32 earliest_next;  // tick time before which no new remark is spoken
  u16 may_speak;      // 1 until a remark is spoken, and after a choice was let through
  i16 recent[LES_RECENT_FEEDBACK];  // the last ten choices (-1 empty)
  u16 recent_index;
  u32 rhythm[LES_RHYTHM_RESULTS];  // the last two rhythm results
  u16 rhythm_index;
  u16 tip;          // the swing controller's tip code (0 none)
  i16 good_swings;  // good first-section swings since the deadline was set
};
const LES_FEEDBACK_STATE* LesGetFeedbackState();

// The entry's mark set (nothing for a name the table lacks); the praise entries marked.
void LesMarkFeedback(const char* name);
void LesMarkPraise();
// The swing controller's tip while a swing runs: kept and marked, then a remark chosen and its
// text typed until it is printed. Only while the row is a player's swing; else the tip cleared.
void LesGiveSwingFeedback(u16 code);
// The entries the kept tip marks, and for the mouse-handling tips a choice at once; nothing
// while no tip is kept or the feedback text is still being typed.
void LesMarkSwingTip(u8 column);
// After a swing: the column's analysis and a choice, unless a remark was given during the
// swing; then the tip and the swing's measures cleared.
void LesAnalyseShot(u8 column);
// The marked entry of highest weight in the column (ties drawn), off its cool-down, spoken and
// its cool-down set; every mark cleared. Refused while the last remark and 1.5 s after it run:
// the marks then stay.
void LesChooseFeedback(u8 column);
void LesSpeakFeedback(u16 entry);
void LesClearPendingFeedback();
// Tip, cool-downs and the recent choices cleared.
void LesResetFeedback();
// The rhythm results (0: the latest) and the good-swing count; cleared.
u32 LesGetRhythmResult(u16 back);
void LesClearRhythmResults();
// The speech of the current column's entries loaded at a section start, those of other columns
// freed; the handles forgotten at a lesson's start; every block freed at its end.
void LesPreloadFeedbackSpeech();
void LesClearFeedbackSpeech();
void LesFreeFeedbackSpeech();
// The feedback's own generator (for its ties), seeded from the tick clock when a lesson or
// practice starts; tests seed it and read it.
void LesSeedFeedbackRandom(u32 seed);
u32 LesGetFeedbackRandomState();

// Shot distances of the analyses, 16.16 m: the shot's length L, the start's distance to the pin
// D0, the rest's Dr, and Dr as a whole percentage of D0 (100 when D0 is 0).
struct LES_SHOT_DISTANCES {
  i32 length, start, remaining, percent;
};
LES_SHOT_DISTANCES LesGetShotDistances();

// The analysis of a feedback column alone: the entries it marks for the shot just kept.
void LesAnalyseColumn(u8 column);
// The shot's start (the player's ball, not yet moved) and its rest kept as the measure position.
void LesKeepShot(const i32 rest[3]);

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

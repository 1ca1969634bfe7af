// The hall of fame's three information panels on the right of its screen: the statistics of
// the player picked (players page), the details of the saved shot picked (shots page) and the
// credits (credits page). Each is a set of labels (class 30) made once when the screen is
// built, filled when a player or a shot is picked, and laid out (placed, shown, scrolled) when
// its page is shown. Also the saved-shot summary: the header of the last shot record read,
// which the shot records fill and the replay and the course world read.
#pragma once

#include "core/types.h"
#include "game/profile.h"
#include "game/shotrecords.h"

enum : u16 {
  HOF_WID_CREDITS_TOP = 2100,  // the credits' first line; every other line is its child
  HOF_WID_PLAYER_NAME = 2200,  // the statistics panel's title; its labels and values below
  HOF_WID_FIRST_STAT_LABEL = 2201,
  HOF_WID_FIRST_STAT_VALUE = 2250,
  HOF_WID_FIRST_COURSE_NAME = 2269,
  HOF_WID_SHOT_NAME = 2300,  // the saved-shot panel's title; its labels and values below
  HOF_WID_FIRST_SHOT_LABEL = 2301,
  HOF_WID_FIRST_SHOT_VALUE = 2350,
  HOF_STAT_LINES = 19,  // labels (and values) of the statistics panel
  HOF_STAT_LINES_SHOWN = 16,
  HOF_COURSE_LINES = 4,  // the course's names beside the best scores' labels
  HOF_SHOT_LINES = 11,
  HOF_CREDIT_LINES_SHOWN = 17,
  HOF_CREDIT_GROUPS = 20,
  HOF_VALUE_RIGHT = 605,  // the right end of every value
  HOF_TEXT_NONE = 393,    // a best round or best holes not played yet
  HOF_TEXT_SHOT = 448,    // "Shot", before a saved shot's number
};

// The credits: the names of each group, the headings being game texts 299 on, and the
// publisher of the closing line.
extern const u16 hof_credit_group_sizes[HOF_CREDIT_GROUPS];
extern const char* const hof_credit_names[];
extern const char* const hof_publisher;
// The names beside the labels of the best rounds and best holes of courses 1 and 2.
extern const char* const hof_course_names[HOF_COURSE_LINES];
// The lines in all: the first, a heading and the names of each group, four closing lines.
u16 HofCreditLineCount();

// The builders of the screen: 0 or the first toolkit status.
u16 HofBuildCredits(u16 screen);
u16 HofBuildPlayerPanel(u16 screen);
u16 HofBuildShotPanel(u16 screen);

// Fills the statistics panel from the player edit buffer (kept as the panel's profile) and
// marks it filled: 0 or the first window error.
u16 HofShowPlayerStats();
// The same from the profile kept (after the screen was built again).
u16 HofRefillPlayerStats();
// Fills the saved-shot panel from the summary for the shot picked, offers its replay and its
// deletion and marks it filled: 0 or the first window error.
u16 HofShowShotInfo();
// The layouts of the pages: placed, shown and scrolled from the first line shown.
void HofLayoutPlayerPanel();
void HofLayoutShotPanel();
void HofLayoutCredits();
// The scroll arrows' up and down (the credits by 17 lines, the statistics by 16, never above
// line 1).
void HofScrollCredits(i16 lines);
void HofScrollPlayerPanel(i16 lines);
u16 HofFirstCreditLine();
u16 HofFirstStatLine();

// The game text of a lie: by material below ground code 12, else by ground code.
u16 HofLieText(u16 lie);
// The sum of the best scores of 18 holes; PLR_NO_SCORE as soon as one is not set.
i32 HofSumBestHoles(const i16 holes[18]);
// total / count; 0 for no count.
f64 HofAverage(u32 total, u32 count);
// The handicap in tenths as the panel shows it: "28.0", a plus handicap "+2.5".
void HofFormatHandicap(i16 tenths, char* out, u32 size);

// The saved-shot summary.
void HofStoreShotSummary(const u8 header[SHR_HEADER_BYTES]);
void HofGetShotSummary(SHOT_RECORD_HEADER* out);
// The summary's start position: the tee of a saved shot's replay.
void HofGetSavedShotPosition(i32 out[3]);
void HofResetSummary();  // tests: all zero, as at the process start

// Tests: the first lines 1, no profile kept, the summary zero.
void HofResetPanels();

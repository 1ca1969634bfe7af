// Handicaps in tenths of a stroke (negative: a plus handicap): the course handicap for the
// current course and the match's tee set, the strokes received on a hole by stroke index (and
// in match play from the opponent), the index worked out anew after a round from the adjusted
// score and the history, the skill level moved along with it, and the range of each level.
#pragma once

#include <cstddef>

#include "core/types.h"

enum : u16 { HCP_WEIGHTS = 20 };
// The history's weights, 32768 x (2/3)^i rounded (entry 14 as the program has it).
extern const u16 HANDICAP_WEIGHTS[HCP_WEIGHTS];
enum : i16 { HCP_MOST = 364, HCP_LEAST = -383 };  // 36.4 and +38.3

// The index's handicap on the course from the tee set, in tenths, at most 36.4; worked in
// single precision step by step.
i16 HcpCourseHandicap(i16 index);
// Strokes an index receives on a hole (negative: gives); 0 unless handicaps are in use.
i16 HcpStrokesOnHole(i16 index, u16 hole);
// Match play: the strokes the current player receives on the hole from his opponent
// (negative: gives), by the difference of their course handicaps; 0 unless handicaps are in use.
i16 HcpMatchStrokesOnHole(u16 hole);

// The current player's round with each hole capped by his handicap: 6 up to 9.0, one more for
// each further 10.0 up to 11 above 49.0.
i16 HcpAdjustedScore();
i16 HcpSumCappedScores(u16 cap);  // holes not played count 0
// After a round for handicaps: the history and the count moved on and the new index worked
// out, which becomes the handicap from the second update on (1; 0 on the first). A round
// without strokes on all 18 holes, or on a course without a slope, changes nothing (0).
u16 HcpUpdatePlayer();
// The new index from an adjusted score with the current player's history (entry 0 is set to
// this round's differential and then to the result); with a slope of 0 the handicap as it is.
i16 HcpComputeIndex(i16 adjusted);
// The skill level for a handicap, each level with its own thresholds to move up and down; a
// change is stored and the profile written: 1.
u16 HcpUpdateSkillLevel(i16 handicap);
// A handicap kept inside a skill level's range (level 0 20.0..500.0, 1 4.0..22.0, 2 +500.0..8.0;
// another level: 0).
i16 HcpClampToSkillLevel(u16 level, i16 handicap);

// After a round played for handicaps (not in match play), one player after another in slot
// order: recorded players skipped, the handicap updated and the profile written; each player
// whose handicap changed is told in a box over the leaderboard, whose button (class 201) goes
// on with the next. After the last, with two players or more, the winner's box.
enum : u16 { HCP_CLS_NEXT_PLAYER = 201 };
// The message of a new handicap: the name, the word and the handicap, and the new skill level
// (0..2) on a second line (-1: the level stayed).
void HcpNewHandicapText(const char* name, i16 handicap, i16 new_level, char* out, size_t size);
void HcpStartRoundUpdates();
void HcpUpdateNextPlayer();
i16 HcpNextPlayerButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
void HcpResetModule();  // tests: no player visited

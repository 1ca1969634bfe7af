// Pending commentary, until its facts, event hooks and derived variables exist: facts and
// events are recorded for tests and nothing is spoken through them.
#pragma once

#include "core/types.h"

void GamPendingReset();  // tests: nothing recorded
// The commentary's facts and player events: recorded for tests; the counter also ages the
// phrases said (CmtAddAgingSteps).
void CmtSetVariable(i32 id, i32 value);
void CmtAddToCounter(u16 n);
void CmtHoleStart();
void CmtOnStroke(MEMHANDLE record);
void CmtOnMulligan(MEMHANDLE record);
// Tests: what the commentary was told since the reset.
struct CMT_PENDING_LOG {
  i32 variables[300];  // CMT_NOT_SET where none was given
  u32 counter;         // the sum of CmtAddToCounter's n
  u32 counter_calls, hole_starts, strokes, mulligans, match_holes_closed;
};
const CMT_PENDING_LOG* CmtPendingLog();

// The commentary's pending sections during a shot: nothing is spoken; it answers 2000 (the
// commentary is off). Tests read what was asked.
i32 CmtSpeakPending(u32 longest_ms);
struct CMT_SPEECH_LOG {
  u16 pending_calls;
  u32 pending_ms[64];  // the first 64 CmtSpeakPending arguments
};
const CMT_SPEECH_LOG* CmtSpeechLog();
void CmtSpeechReset();

// The derived variables worked out before each choice for a section: nothing yet.
void CmtComputeDerived(u16 section);

// The pre-shot talk and the repeated talk: nothing is said yet.
void CmtPreShotComment(u32 longest_ms);
void CmtSayOrQueue(u16 section);
// A match-play hole given up: recorded.
void CmtOnMatchHoleClosed();
// The commentary of a pick-up and of a decided match hole's scorecard: nothing yet.
void CmtOnPickUp();
void CmtOnScorecardShown();
// The round start and hole end: nothing spoken (counted in the round flow's pending log).
void CmtRoundStart();
void CmtHoleEndEvent(u16 event);

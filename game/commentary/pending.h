// Pending commentary, until its engine, facts and event hooks exist: nothing is loaded and
// nothing is spoken; tests read what it was told.
#pragma once

#include "core/types.h"

// 1 when it started, 0 when it could not.
u16 CmtStartup(u32 free_memory, const char* language);
void CmtShutdown();
void CmtPendingSetStartupResult(u16 result);  // tests
void GamPendingReset();                       // tests: no commentary
// The commentary's facts and player events: recorded for tests, nothing spoken. A new player
// record (CMT_PLAYER_SLOTS signed slots) has every slot "not set".
enum : u32 { CMT_PLAYER_SLOTS = 273 };
enum : i32 { CMT_NOT_SET = 1234567890 };
void CmtSetVariable(i32 id, i32 value);
void CmtAddToCounter(u16 n);
void CmtInitPlayerRecord(MEMHANDLE record);
void CmtHoleStart();
void CmtOnStroke(MEMHANDLE record);
void CmtOnMulligan(MEMHANDLE record);
// Tests: what the commentary was told since the reset.
struct CMT_PENDING_LOG {
  i32 variables[300];  // CMT_NOT_SET where none was given
  u32 counter;         // the sum of CmtAddToCounter's n
  u32 counter_calls, hole_starts, strokes, mulligans;
};
const CMT_PENDING_LOG* CmtPendingLog();

// The commentary's speech during and after a shot: nothing is spoken. CmtSpeakPending answers
// 2000 (the commentary is off), CmtSpeakSection 0 (nothing said). Tests read what was asked.
i32 CmtSpeakPending(u32 longest_ms);
u32 CmtSpeakSection(u16 section, u32 longest_ms);
struct CMT_SPEECH_LOG {
  u16 pending_calls, section_calls;
  u32 pending_ms[64];  // the first 64 CmtSpeakPending arguments
  u16 sections[8];     // the first 8 sections asked for
  u32 section_ms[8];
};
const CMT_SPEECH_LOG* CmtSpeechLog();
void CmtSpeechReset();

// The pre-shot talk and the repeated talk: nothing is said yet.
void CmtPreShotComment(u32 longest_ms);
void CmtSayOrQueue(u16 section);
// The commentary of a pick-up and of a decided match hole's scorecard: nothing yet.
void CmtOnPickUp();
void CmtOnScorecardShown();
// The round start and hole end: nothing spoken (counted in the round flow's pending log).
void CmtRoundStart();
void CmtHoleEndEvent(u16 event);

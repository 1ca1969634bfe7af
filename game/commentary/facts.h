// The commentary's side of the game: the facts the physics, the swing, the course and the round
// flow hand over, the round's and the hole's events counted in the player records and the
// shared record, the flight marks, the shot class, and when a section is spoken (the pre-shot
// talk, the sections flagged during the flight, the result talk repeated after the rest).
// Every entry returns at once doing nothing while the commentary does not run (unless said
// otherwise); the test trace counts every call and fact either way.
#pragma once

#include "core/types.h"

// Player record slots with a fixed use (see the commentary's scripts for the others).
enum : u16 {
  CMT_SLOT_GENERAL = 1,   // 1-12: the hole's general values (1 the hole number)
  CMT_SLOT_TEE_SET = 13,  // 13-19: the tee set's values (14 the par)
  CMT_SLOT_PAR = 14,
  CMT_SLOT_HANDICAP_STROKES_DONE = 29,
  CMT_SLOT_HOLE_AVERAGE = 35,
  CMT_SLOT_HOLE_MULLIGANS = 40,
  CMT_SLOT_ROUND_MULLIGANS = 23,
  CMT_SLOT_TALK = 123,  // 2 at hole start, 1 after a stroke, 0 once talked
  CMT_SLOT_HOLES_UP = 129,
  CMT_SLOT_STROKES = 131,  // strokes on the hole, to par, net, net to par (131-134)
  CMT_SLOT_TO_PAR = 132,
  CMT_SLOT_NET = 133,
  CMT_SLOT_NET_TO_PAR = 134,
  CMT_SLOT_RESULTS = 135,  // holes at -2 .. +2 (135-139), over par (140), their runs (141-145)
  CMT_SLOT_RUNS = 141,
  CMT_SLOT_LAST_STROKES = 148,
  CMT_SLOT_LAST_TO_PAR = 149,
  CMT_SLOT_CLUB = 163,
  CMT_SLOT_MATERIAL = 165,  // of the lie the shot is played from
  CMT_SLOT_LIE_ROW = 166,   // its object code
  CMT_SLOT_PUTT = 167,
  CMT_SLOT_REST_MATERIAL = 193,
  CMT_SLOT_REST_OBJECT = 194,  // 13 holed
  CMT_SLOT_FLIGHT_END = 199,
  CMT_SLOT_FIRST_CONTACT = 204,
  CMT_SLOT_GROUND_REACHED = 205,
  CMT_SLOT_GREEN_REACHED = 206,
  CMT_SLOT_HANDICAP_STROKES = 217,
  CMT_SLOT_HOLED_OUT = 250,
};
enum : u16 {
  CMT_FACTS = 55,  // ids 1 to 54
  CMT_SHARED_SLOTS = 64,
  CMT_CLEAR_SECTIONS = 0xFFFF,  // CmtFlagSection: every mark cleared
  CMT_HOLE_END_EVENT = 2900,
  CMT_HOLED = 13,  // the rest object code of a holed ball
};
enum : u32 { CMT_PENDING_GAP_MS = 2000 };

// A fact (id 1 to 54) for the current player or the shared record.
void CmtSetVariable(i32 id, i32 value);
// The player slot of a fact id; 0 for the ids ignored and those of the shared record (1-4).
u16 CmtFactSlot(i32 id);
// Adds n to the phrases' aging count; works also when the commentary does not run.
void CmtAddToCounter(u16 n);

// The round's and the hole's events.
void CmtRoundStart();
void CmtHoleStart();  // of the current player, after its hole and tee set are set
void CmtPreShotComment(u32 longest_ms);
void CmtOnStroke(MEMHANDLE record);
void CmtOnMulligan(MEMHANDLE record);
void CmtOnPickUp();
void CmtOnScorecardShown();
void CmtOnMatchHoleClosed();
void CmtOnBallEvent();  // the current player's ball holed
void CmtHoleEndEvent(u16 event);

// The flight: phase 0 at the impact, 2 at each contact, 1 at rest (lie: material in the low
// byte, object code in the high byte, bit 15 in play).
void CmtBallFlightEvent(u16 lie, u16 phase);
i32 CmtClassifyLieForEvent(u16 lie);
u16 CmtCheckLie(u16 lie);
// The shot class from the distance to the hole before (a) and after (b) and the shot's length
// (c), in yards; -3 to 5.
i8 CmtClassifyShot(f32 before, f32 after, f32 distance);

// When a section is spoken.
void CmtFlagSection(u16 section);
i32 CmtSpeakPending(u32 longest_ms);
void CmtSayOrQueue(u16 section);
void CmtWaitForSpeech();

// After a state load: the speech counts as ended, no hole info is held and no pending section
// counts as spoken.
void CmtStartAfresh();
// Back to the state at process start: no marks, no closed hole.
void CmtFactsResetModule();

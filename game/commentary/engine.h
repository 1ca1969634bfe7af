// The commentary engine: six section scripts of phrase records, each a condition over 337
// numbered variables with a weight, the samples to say (with spoken numbers) and the changes
// made once it is said. An ask for a section weighs every record whose condition holds for
// the current player, lowers those said lately, picks one of the best ten at random by weight
// (with its follow-on) and says it through the speech bank.
//
// Script bytes: records "<RS>" ... and the end "<ER>". A record: flags 'F' letter i16 (little-
// endian; 'F' follow-on after it, 'S' is the follow-on of that number, 'R' a random value in
// [0, n) into variable 336), the condition's stack code up to a line feed, 'P' and the sample
// words (big-endian i16, 0 ends them), set records 'S' var op ('V' var | any byte, i16), and
// 'H' with an i32 rest time (little-endian; 20 without it).
#pragma once

#include <vector>

#include "core/types.h"
#include "game/commentary/speechbank.h"

enum : u16 {
  CMT_SECTIONS = 6,    // 0 before the shot, 1 in the air, 2 bounce and roll, 3 passing the hole,
                       // 4 the result, 5 the summary
  CMT_RECORDS = 1024,  // a section's records that can be candidates
  CMT_VARIABLES = 337,
  CMT_SHARED_FIRST = 273,  // shared slot k is variable 273 + k
  CMT_VAR_HOLE = 1,
  CMT_VAR_ROUND_MEMORY = 20,   // to 33
  CMT_VAR_HOLE_MEMORY = 34,    // to 54
  CMT_VAR_SHOT_MEMORY = 55,    // to 107 (97 to 107 also at a new result)
  CMT_VAR_SWING_MEMORY = 108,  // to 116
  CMT_VAR_NEW_ROUND = 117,     // the scope marks, 117 to 120
  CMT_VAR_NEW_HOLE = 118,
  CMT_VAR_IMPACT = 119,
  CMT_VAR_PRE_SHOT = 120,
  CMT_VAR_SECTION = 121,
  CMT_VAR_STROKES = 131,
  CMT_VAR_CHOICE = 261,  // 0 at every choice that is not a follow-on
  CMT_SHARED_FREQUENCY = CMT_SHARED_FIRST + 12,
  CMT_SHARED_SAME_SECTION = CMT_SHARED_FIRST + 13,
  CMT_SHARED_UNSAID = CMT_SHARED_FIRST + 14,  // 0 when a phrase is committed
  CMT_SHARED_PLAYERS = CMT_SHARED_FIRST + 35,
  CMT_SHARED_RANDOM = CMT_SHARED_FIRST + 63,
};
enum : u32 {
  CMT_DEFAULT_REST = 20,
  CMT_STACK_DEPTH = 32,  // a condition passing it is false
  CMT_NO_LIMIT_MS = 48695774,
};
// The stem of a section's script ("shotprep." ...), null from CMT_SECTIONS on.
const char* CmtScriptStem(u16 section);

// Loads the six scripts of the language (a missing one is fatal), sets up the variables and
// tables and opens the speech bank; 1, or 0 with everything freed. The word is not used.
u16 CmtLoadScripts(u32 word, const char* language);
void CmtFreeScripts();
// Chooses and speaks a phrase of the section for the current player; its playing time in ms,
// 0 when nothing was said.
u32 CmtSpeakSection(u16 section, u32 longest_ms);
// Milliseconds until the current speech ends (negative once it has); -2000 above 20000.
i32 CmtSpeechTimeLeft();
// The current speech counts as ended now.
void CmtEndSpeech();
// The result counter of the result talk (9: no result talk follows).
i32 CmtGetResultCounter();
void CmtSetResultCounter(i32 value);
// Applies the pending aging steps to every penalty.
void CmtAgePhrases();
void CmtAddAgingSteps(u16 steps);
// Runs the chosen phrases' set records when said, gives them their rest and copies the
// working variables into the record.
void CmtCommitPhrase(MEMHANDLE record, u16 said);

// A spoken number: the samples of a code (9980-10020 style A, 10080-10120 B, 10180-10220 C,
// 10280-10320 D, each about its middle as the offset) for a value; their count, 0 when the
// number cannot be said.
u16 CmtSpokenNumber(i32 code, i32 value, i32 samples[3]);

// The engine's variables (CMT_NOT_SET without scripts) and what it keeps of each record.
i32 CmtGetVariable(u16 variable);
void CmtPutVariable(u16 variable, i32 value);
i16 CmtGetPenalty(u16 section, u16 record);
f32 CmtGetRestFactor(u16 section, u16 record);
i32 CmtGetEmphasis();

// Tests: every ask and every phrase said, the first CMT_TRACE_KEPT of each.
enum : u32 { CMT_TRACE_KEPT = 4096 };
struct CMT_TRACE_ASK {
  u16 section;
  u32 longest_ms;
};
enum : i16 { CMT_TRACE_TEST_PHRASE = -1 };  // the section of the test phrase
struct CMT_TRACE_PHRASE {
  i16 section;
  i16 records[2];  // the phrase and its follow-on (-1 for none)
  std::vector<i32> samples;
  u32 start_tick;
  u32 bytes, ms;
};
// The hooks the trace counts, running or not.
enum CMT_TRACE_CALL : u16 {
  CMT_CALL_ROUND_START,
  CMT_CALL_HOLE_START,
  CMT_CALL_PRE_SHOT,
  CMT_CALL_STROKE,
  CMT_CALL_MULLIGAN,
  CMT_CALL_PICK_UP,
  CMT_CALL_SCORECARD,
  CMT_CALL_MATCH_HOLE_CLOSED,
  CMT_CALL_BALL_EVENT,
  CMT_CALL_HOLE_END,
  CMT_CALL_SAY_OR_QUEUE,
  CMT_CALL_COUNTER,
  CMT_CALLS
};
enum : u16 { CMT_TRACE_FACTS = 64 };
struct CMT_TRACE {
  std::vector<CMT_TRACE_ASK> asks;
  std::vector<CMT_TRACE_PHRASE> phrases;
  u32 ask_count, phrase_count;
  i32 facts[CMT_TRACE_FACTS];  // the last value of each fact id, CMT_NOT_SET for none
  u32 counter;                 // the sum of CmtAddToCounter's n
  u32 calls[CMT_CALLS];
  std::vector<u32> pending_ms;  // CmtSpeakPending's times, the first CMT_TRACE_KEPT
};
const CMT_TRACE* CmtTrace();
void CmtTracePhrase(const CMT_TRACE_PHRASE& phrase);
void CmtTraceCall(CMT_TRACE_CALL call);
void CmtTraceFact(i32 id, i32 value);
void CmtTraceCounter(u16 n);
void CmtTracePending(u32 longest_ms);
void CmtTraceReset();  // tests: nothing traced

// Back to the state at process start (the scripts are the caller's to free).
void CmtEngineResetModule();

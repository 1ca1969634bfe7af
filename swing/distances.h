// Club distances: how far each club's full swing goes and how far a putt runs for each reading
// of the putting meter, on the current course at the match's dryness, read from the course's
// distance file "NN_DDD.CFG"; the putting scale's notches derive from them.
#pragma once

#include "core/types.h"

enum : u16 { CLB_PUTT_READINGS = 26, CLB_NOTCHES = 19, CLB_NO_NOTCH = 0xFFFF };
enum : u16 { GOP_WEATHER_DRYNESS = 10 };

// The file's name for a course and dryness ("%02u_%03u.CFG").
void ClbDistanceFileName(u32 course, u16 dryness, char out[16]);
// Reads the current course's file at the match's dryness from its GENERAL folder; every fault
// is fatal ("Bad distances file: <path>" for its text). Rebuilds both notch tables.
void ClbLoadDistances();
// Parses an unscrambled distance file's text of size bytes (no terminator needed); 0, or 1
// when it is malformed (a missing word, line end or number, a putter distance other than the
// last putt distance, putt distances that do not increase strictly, no "End").
u16 ClbParseDistances(const char* text, u32 size, i32 clubs[19], i32 putts[CLB_PUTT_READINGS]);
i32 ClbGetMaxDistance(u8 club);  // 16.16 m
const i32* ClbPuttDistances();   // 26 values, 0 until a file is loaded
// Each club's distance from a lie: x 1.12 on the roughs, then x the power percent of the
// ground whose effects the lie takes (MouEffectGround).
void ClbDistancesOnGround(i32 out[19], u16 lie);
// The putting scale of the feedback bar: the step (feet with imperial units, else metres) and
// the bar's x of the notch for putts of 1..19 steps (CLB_NO_NOTCH beyond the putter's reach).
void ClbPuttScale(f32* step, u16 out[CLB_NOTCHES]);
// The meter fraction (0..1) that sends a putt that far; 0 beyond the longest putt.
f64 ClbPuttFraction(i32 distance);
void ClbBuildPuttNotches(u16 out[CLB_NOTCHES], i32 step);

void ClbDistancesResetModule();  // the built-in tables

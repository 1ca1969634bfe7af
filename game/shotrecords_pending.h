// Pending saved shots, until the shot records exist.
#pragma once

#include "core/types.h"

// A saved shot's header as the replay reads it (the stored record's fields it uses).
// Flag bits: the male bit, and player attribute 2 as stored (set for a left-hander).
enum : u8 { SHR_FLAG_MALE = 1, SHR_FLAG_LEFT_HANDED = 2 };
struct SHOT_RECORD_HEADER {
  char player_name[32];
  u16 course;
  u8 skill_level;
  u16 wind_speed, wind_variability, dryness;
  u8 hole, club;
  i32 start[3];
  u16 aim_x, lie, stance;
  u8 flags, golfer_model, shirt_colour, shot;
};
// Loads saved shot index + 1 for replay: 0 restored, EC_SHOT_RELOAD refused. Nothing is
// restored yet: every record is refused, unless tests give a loader of their own.
u16 ShrLoadSavedShot(u16 feedback, u16 index);
void ShrPendingSetLoader(u16 (*loader)(u16 feedback, u16 index));  // null: refuse
// A saved shot from the after-shot choices: none is written; 0.
u16 ShrSaveShotToSaved();

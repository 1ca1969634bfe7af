// The game options of the one current match set-up, its hole set, the presets of the three
// skill levels, and the set-up's 128-byte file record.
#pragma once

#include "core/types.h"
#include "swing/distances.h"
#include "swing/wind.h"

enum : u16 {
  GOP_MATCH_TYPE = 0,
  GOP_TEES = 1,
  GOP_MULLIGANS = 2,
  GOP_GIMMIES = 3,
  GOP_HOLE_SELECTION = 4,
  GOP_RANDOMISE_HOLES = 5,
  GOP_NUMBER_OF_HOLES = 6,
  GOP_HOLES_LEFT = 7,
  // GOP_WIND_SPEED (8) and GOP_WIND_VARIABILITY (9) are the wind's, GOP_WEATHER_DRYNESS (10)
  // the club distances'.
  GOP_USE_HANDICAPS = 11,
  GOP_PLAY_FOR_HANDICAPS = 12,
  GOP_OPTION_COUNT = 13,
  GOP_HOLES = 18,
  GOP_SETUP_BYTES = 128,
  // The match type of a saved-shot replay and of a lesson: held in memory only, never in a file.
  GOP_MATCH_TYPE_REPLAY = 830,
};
// The match types as they score; 3 and 4 score nothing.
enum : u16 { MTY_STROKEPLAY = 0, MTY_MATCHPLAY = 1, MTY_STABLEFORD = 2 };

// The record as it is kept; its file form is GOP_SETUP_BYTES little-endian words, reserved zero.
struct MATCH_SETUP {
  u16 version_major, version_minor;
  u16 options[GOP_OPTION_COUNT];
  u16 holes_in_play[GOP_HOLES];   // chosen for the round (frozen when it starts)
  u16 playable_holes[GOP_HOLES];  // still to play
  u16 reserved[13];
};

u16 GopGetOption(u16 option);  // 0 above 12
// Unchecked; numbers above 12 are ignored; the number of holes also sets the holes left.
void GopSetOption(u16 option, u16 value);
u16 GopCountDownHolesLeft();  // holes left after lowering it (it stays at 0)
u16 GopGetPlayableHole(u16 hole);
void GopSetPlayableHole(u16 hole, u16 flag);
// The round's holes: the playable flags become the holes in play and the chosen-hole copy.
void GopApplyPlayableHoles();
// An abandoned round: the chosen-hole copy becomes playable again.
void GopRestorePlayableHoles();
void GopCopySavedHoleFlags(u16 out[GOP_HOLES]);
void GopCopySetup(MATCH_SETUP* out);
// 1 when the record passes the checks, 0 when not; nothing changes.
u16 GopCheckSetup(const MATCH_SETUP* setup);
// 1 when the record passes the checks and replaces the current one, 0 when refused (unchanged).
u16 GopValidateAndApply(const MATCH_SETUP* setup);
// A record read from a file: GopValidateAndApply, then its holes in play become the chosen-hole
// copy. 1 when loaded, 0 when refused (a damaged file).
u16 GopLoadSetup(const MATCH_SETUP* setup);
// Puts back a copy taken with GopCopySetup, unchecked: the way out of the in-memory replay type.
void GopRestoreSetup(const MATCH_SETUP* setup);
// The current record's bytes; mode 1 stores the chosen-hole copy as the playable holes.
void GopEncodeCurrentSetup(u16 mode, u8 out[GOP_SETUP_BYTES]);
// Writes them to a file.
// 0, or the file layer's status (a short write is ERR_FWRITE).
u16 GopWriteSetup(i16 file, u16 mode);
// Reads a record: 0, or ERR_FREAD for a short read (the record is then untouched).
u16 GopReadSetup(i16 file, MATCH_SETUP* out);
void GopEncodeSetup(const MATCH_SETUP* setup, u8 out[GOP_SETUP_BYTES]);
void GopDecodeSetup(const u8 in[GOP_SETUP_BYTES], MATCH_SETUP* out);
// The preset of the skill level (0 for a level other than 1 and 2), through the checks.
void GopApplyPreset(u16 skill_level);
u16 GopIsPresetPending();
u16 GopSetPresetPending(u16 flag);
// The allowed values of option 2, 3 or 10 from index start on; other options fill nothing.
void GopFillValueList(i32* out, u16 start, u16 option);
u16 GopIsAllowedValue(u16 value, u16 option);
// Back to the defaults of program start.
void GopResetModule();

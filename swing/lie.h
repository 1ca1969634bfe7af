// The lie of a shot: the club, the ground under the ball, the slope measured along and across
// the aim, the club weights that blend values between the long and the short end of the bag,
// the player's stance with its effects, and the ground-effect rows of the ground and club.
#pragma once

#include "core/types.h"
#include "swing/clubs.h"

struct MOU_LIE {
  u16 club;
  u16 ground;                     // the ground whose effects the shot takes (GND_TEE..GND_EXTRA2)
  u16 lie_ground;                 // the lie word's own ground code
  f64 slope_across, slope_along;  // left/right and up/down angles, radians
  f64 slope_power;
  u16 chip_mode;
  f64 stance_tilt, stance_slice, stance_direction, stance_tee;  // radians
  f64 stance_power;
  f64 cw, cw2;      // reach blends: 1 and 0 for the 1 Wood, 0 and 1 for the putter
  f64 club_weight;  // 1.0 for the 1 Wood down to 0.33 for the putter
  f64 tc, gl;       // timing point, late loss for the skill level
  i16 power_row[CLB_POWER_COLUMNS];
  i16 spin_row[CLB_SPIN_COLUMNS];
  f64 spin_step, turn_step;  // per follow-through step: spin factor and turn (degrees)
};

// The stance word: bits 0-5 open (-) or closed stance and 6-11 the ball position (both signed,
// full effect at 17), 12-14 the tee height (0..7, full effect at 5), 15 chip mode.
enum : u16 { MOU_STANCE_CHIP = 0x8000 };

// The shot's player comes from the world's player provider; unset, a ball in play on the
// fairway and the default stance of the club on the lie's ground.
u16 MouShotBallLie();
// The match's options, as the game provides them. Unset: every option 0.
struct MOU_SHOT_HOOKS {
  u16 (*game_option)(u16 option);
};
void MouSetShotHooks(const MOU_SHOT_HOOKS* hooks);  // null: all unset
u16 MouShotGameOption(u16 option);

// The lie of the player's club at the swing's ball, measured along the aim bearing (radians,
// from -z toward +x). Needs the club table and the ground-effect tables.
void MouLieAndSlope(f64 aim_bearing);
MOU_LIE* MouGetLie();
// The stance a club starts with on a ground: bits 0-14 written, the chip bit read.
void MouDefaultStance(u16* stance, u8 club, u8 ground);
// The ground whose effects a lie takes: its ground code, or for a code above the tables'
// (a blocked swing, no material) the ground of its material, the fairway when that has none.
u16 MouEffectGround(u16 lie);

void MouLieResetModule();  // tests: the state at process start (hooks kept)

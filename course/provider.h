// The current player as the play floor gives it to the world: one table, installed once. The
// swing, the golfer's film, placement, shadow and effects, the photo choice and the plan view
// all read the player here. An unset entry answers as the program does without players; the
// answers every module shares are below, the others each module keeps for itself.
#pragma once

#include "core/types.h"

// The ball's screen point and the golfer's scale in percent there.
struct PRV_GOLFER_SPAN {
  i16 x, y;
  u16 scale;
};

struct PRV_PLAYER_PROVIDER {
  void (*ball_position)(i32 out[3]);
  void (*set_ball_position)(const i32 position[3]);
  u16 (*ball_lie)();
  u16 (*photo_number)();
  u8 (*club)();
  u16 (*attribute)(u16 attribute);  // attribute 30: the aim, degrees
  u16 (*is_left_handed)();
  u16 (*is_recorded)();
  u8 (*stance_swing)();
  u16 (*stance_word)();  // the stance word of the shot (see swing/lie.h)
  // A new club's stance and aim: *swing the swing chosen for it.
  void (*update_stance_and_aim)(u16 club, u16* swing);
  // The golfer's span in the photo shown (mode 1: for building the film).
  u16 (*golfer_span)(PRV_GOLFER_SPAN* out, u16 mode);
  // {left, right, scale} of the golfer's body and feet around a screen point at a camera
  // depth: 0, or EC_POSITION_NOT_IN_PHOTO for a scale outside 10..200.
  u16 (*golfer_span_at_ball)(i16 body[3], i16 feet[3], const i16 screen[2], i32 depth);
  i32 (*aim_angle)(const i32 point[3], u16 column);  // degrees
  // The commentary's facts: a variable, and a step of its counter.
  void (*set_fact)(i32 id, i32 value);
  void (*add_to_counter)(u16 steps);
};
void PrvSetPlayerProvider(const PRV_PLAYER_PROVIDER* provider);  // null: all unset
const PRV_PLAYER_PROVIDER* PrvPlayer();                          // never null

// The shared answers: unset, a right-handed player who is not recorded, whose ball lies at
// (0, 0, 0), club 0 and stance swing 0; facts are dropped.
void PrvBallPosition(i32 out[3]);
u8 PrvClub();
u16 PrvIsLeftHanded();
u16 PrvIsRecorded();
u8 PrvStanceSwing();
void PrvSetFact(i32 id, i32 value);
void PrvAddToCounter(u16 steps);

// The provider with some entries changed: `edit` gets the table to change (tests and the data
// kit's checks stand a player of their own in).
template <class EDIT>
void PrvEditPlayerProvider(EDIT edit) {
  PRV_PLAYER_PROVIDER provider = *PrvPlayer();
  edit(provider);
  PrvSetPlayerProvider(&provider);
}

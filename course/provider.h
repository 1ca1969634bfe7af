// The providers of the world's lower floors, each one table installed once: the current player
// as the play floor gives it (the swing, the golfer's film, placement, shadow and effects, the
// photo choice and the plan view all read the player here), and the scene's services as the
// scene floor gives them to the terrain and the swing below it. An unset entry answers as the
// program does without players, or without the scene.
#pragma once

#include "core/types.h"

struct SWING_IDENTITY;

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

// What the terrain and the swing ask of the scene floor above them (ScnInstallHooks installs
// it). Unset: no photo is current (key 0), no flag is shown, scaled or waved (the calm period,
// 5), no divot or splash is launched (size 0), the golfer stands level (slope 0, the depth left
// as it is), and no shadow is loaded, queued or freed (0).
struct PRV_SCENE_PROVIDER {
  void (*current_photo_key)(u32* out);  // the photo cache's current PHOTO_KEY
  u16 (*flag_shown)();
  u16 (*flag_wave_speed)();  // waving period in steps of 25 ms
  void (*scale_flag_frame)();
  void (*launch_divot)(f32 depth, u16 full, u16 unused, u16 club, f32 power, f32 direction,
                       const i32 position[3]);
  void (*launch_splash)(i32 kind, i32 strength, const i32 position[3]);
  i32 (*divot_size)(u16 club, f32 depth, u16 full);
  // The screen slope the golfer stands at on the ground at the ball; *depth: the camera depth
  // of the first foot.
  f64 (*place_golfer_feet)(const i32 ball[3], i32* depth, const SWING_IDENTITY* identity,
                           u16 left_handed);
  // The golfer's shadow file of a swing's film: loaded (whole, or checked for the swing-test
  // view), queued for the prefetch, freed.
  u16 (*load_shadow)(const char* name);
  u16 (*load_shadow_checked)(const char* name);
  u16 (*prefetch_shadow)(const char* name);
  void (*free_shadow)();
};
void PrvSetSceneProvider(const PRV_SCENE_PROVIDER* provider);  // null: all unset

// The scene's answers, unset as above.
u32 PrvCurrentPhotoKey();
u16 PrvFlagShown();
u16 PrvFlagWaveSpeed();
void PrvScaleFlagFrame();
void PrvLaunchDivot(f32 depth, u16 full, u16 unused, u16 club, f32 power, f32 direction,
                    const i32 position[3]);
void PrvLaunchSplash(i32 kind, i32 strength, const i32 position[3]);
i32 PrvDivotSize(u16 club, f32 depth, u16 full);
f64 PrvPlaceGolferFeet(const i32 ball[3], i32* depth, const SWING_IDENTITY* identity,
                       u16 left_handed);
u16 PrvLoadShadow(const char* name);
u16 PrvLoadShadowChecked(const char* name);
u16 PrvPrefetchShadow(const char* name);
void PrvFreeShadow();

/*
 * Keeps one table of function pointers for the player and one for the scene, and forwards each
 * request through the matching entry. Entries are tested for null at the call, so callers can run
 * with nothing installed and get a fixed answer or no action. Installing copies the whole table,
 * so the caller's own need not outlive the call, and a later install replaces every entry at once.
 */
#include "course/provider.h"

namespace {
const u16 PRV_CALM_WAVE = 5;

PRV_PLAYER_PROVIDER prv_player{};
PRV_SCENE_PROVIDER prv_scene{};
}  // namespace

void PrvSetPlayerProvider(const PRV_PLAYER_PROVIDER* provider) {
  // Null installs an empty table, which puts the player calls back on their fallbacks.
  prv_player = provider ? *provider : PRV_PLAYER_PROVIDER{};
}
const PRV_PLAYER_PROVIDER* PrvPlayer() { return &prv_player; }

void PrvBallPosition(i32 out[3]) {
  if (prv_player.ball_position)
    prv_player.ball_position(out);
  else
    out[0] = out[1] = out[2] = 0;
}
u8 PrvClub() { return prv_player.club ? prv_player.club() : 0; }
u16 PrvIsLeftHanded() { return prv_player.is_left_handed ? prv_player.is_left_handed() : 0; }
u16 PrvIsRecorded() { return prv_player.is_recorded ? prv_player.is_recorded() : 0; }
u8 PrvStanceSwing() { return prv_player.stance_swing ? prv_player.stance_swing() : 0; }
void PrvSetFact(i32 id, i32 value) {
  if (prv_player.set_fact) prv_player.set_fact(id, value);
}
void PrvAddToCounter(u16 steps) {
  if (prv_player.add_to_counter) prv_player.add_to_counter(steps);
}

void PrvSetSceneProvider(const PRV_SCENE_PROVIDER* provider) {
  prv_scene = provider ? *provider : PRV_SCENE_PROVIDER{};
}

u32 PrvCurrentPhotoKey() {
  // Preset so the answer is also 0 when an installed entry writes nothing.
  u32 key = 0;
  if (prv_scene.current_photo_key) prv_scene.current_photo_key(&key);
  return key;
}
u16 PrvFlagShown() { return prv_scene.flag_shown ? prv_scene.flag_shown() : 0; }
u16 PrvFlagWaveSpeed() {
  return prv_scene.flag_wave_speed ? prv_scene.flag_wave_speed() : PRV_CALM_WAVE;
}
void PrvScaleFlagFrame() {
  if (prv_scene.scale_flag_frame) prv_scene.scale_flag_frame();
}
void PrvLaunchDivot(f32 depth, u16 full, u16 unused, u16 club, f32 power, f32 direction,
                    const i32 position[3]) {
  if (prv_scene.launch_divot)
    prv_scene.launch_divot(depth, full, unused, club, power, direction, position);
}
void PrvLaunchSplash(i32 kind, i32 strength, const i32 position[3]) {
  if (prv_scene.launch_splash) prv_scene.launch_splash(kind, strength, position);
}
i32 PrvDivotSize(u16 club, f32 depth, u16 full) {
  return prv_scene.divot_size ? prv_scene.divot_size(club, depth, full) : 0;
}
f64 PrvPlaceGolferFeet(const i32 ball[3], i32* depth, const SWING_IDENTITY* identity,
                       u16 left_handed) {
  // Without an entry *depth is not written, so the caller must give it a value before the call.
  return prv_scene.place_golfer_feet
             ? prv_scene.place_golfer_feet(ball, depth, identity, left_handed)
             : 0;
}
u16 PrvLoadShadow(const char* name) {
  return prv_scene.load_shadow ? prv_scene.load_shadow(name) : 0;
}
u16 PrvLoadShadowChecked(const char* name) {
  return prv_scene.load_shadow_checked ? prv_scene.load_shadow_checked(name) : 0;
}
u16 PrvPrefetchShadow(const char* name) {
  return prv_scene.prefetch_shadow ? prv_scene.prefetch_shadow(name) : 0;
}
void PrvFreeShadow() {
  if (prv_scene.free_shadow) prv_scene.free_shadow();
}

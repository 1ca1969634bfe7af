// Divots and splashes: the clod of turf a club throws up and the scar it leaves, sand and rough
// spray at the strike, and water splashes where the ball or the clod lands in water. Each is
// an animated sprite from the course's packed file "divotNN.grp", scaled by its distance and
// drawn through the depth-sorted overlays; the flying clod is a small physics object with
// gravity, drag, bounces and the hole's objects. At most three effects live at once.
#pragma once

#include "core/types.h"
#include "course/scene/overlay.h"

enum : u16 {
  DIV_KINDS = 5,  // sand spray, flying divot, divot scar, rough spray, water splash
  DIV_SIZES = 3,
  DIV_SIDES = 3,
  DIV_SLOTS = 3,
  DIV_MAX_FRAMES = 35,
  DIV_MAX_FIRST = 5000,  // the highest first frame number
  DIV_SFX_SPLASH = 33,
  DIV_MIN_HEIGHT = 4,  // pixels
  DIV_MAX_HEIGHT = 150,
};
enum : u16 { DIV_SAND_SPRAY = 0, DIV_FLYING_DIVOT, DIV_DIVOT_SCAR, DIV_ROUGH_SPRAY, DIV_WATER };
// Effect types.
enum : i32 {
  DIV_BALL_IN_WATER = 1,
  DIV_SAND = 2,
  DIV_ROUGH = 3,
  DIV_FLYING = 4,
  DIV_DIVOT_IN_WATER = 5,
  DIV_SCAR = 6,
};
enum : i32 { DIV_UNTIMED = 0x71234567, DIV_DIVOT_TICKS_PER_FRAME = 29826 };  // 25 ms
enum : u32 { DIV_WAIT_TICKS = 4772184 };                                     // 4 s

// One sprite group: one kind, size and side. Scale: 16.16 m, the effect's height; the hot
// spot (in pixels of the picture) sits on the position; the frames stay run-length coded in
// the data block, frame i from offsets[i] to offsets[i + 1].
struct DIV_GROUP {
  i32 scale, hot_x, hot_y, frame_count, width, height;
  u32 offsets[DIV_MAX_FRAMES + 1];
  MEMHANDLE data;
  u16 whiten, hold_last;
};

// One live effect. Ticks are shot times; position, velocity and depth in 16.16 m (m/s).
struct DIV_EFFECT {
  u16 active, visible, flying, animating;
  u16 timed;  // the shot time has been seen: the start tick is set
  const DIV_GROUP* group;
  const DIV_GROUP* second;  // replaces the group when the effects settle
  i16 x0, y0, x1, y1;
  i32 scale, ticks_per_frame;
  u32 start_tick, current_tick, last_physics_tick;
  i32 depth;
  i32 position[3];
  i32 ground;  // the ground height under a flying divot at its start
  i32 velocity[3];
  i32 type;
  i32 fixed_frame;  // shown while not animating
  OVERLAY_SPRITE sprite;
};

// The player's stance swing and handedness come from the world's player provider. What else the
// effects ask of the floors above; unset: no shot view to run while waiting (the wait ends the
// effects at once), and SndPlayEffect.
struct DIV_HOOKS {
  void (*shot_view_frame)(u32 shot_time);
  i32 (*play_effect)(u32 sfx, i32 pan, i32 volume, i32 handle);
};
void DivSetHooks(const DIV_HOOKS* hooks);  // null: all unset

// After the system options changed: with options 23 (divots) and 24 (splashes) as they are
// enabled nothing; otherwise everything is stopped and, with either on, loaded again.
void DivApplyOptions();
// Loads the current course's groups when nothing is enabled and either option is on: 1, and
// the enable flags set from the options; 0 when the loading fails (the effects stay off).
u16 DivInit();
// Ends the effects and frees the groups; nothing when neither is enabled.
void DivStopAll();
u16 DivDivotsOn();
u16 DivSplashesOn();

// The strike's divot size: 0 for the putter, else the club's base by the depth of the strike
// (-depth within 0..1, a quarter of it without `full`).
i32 DivSizeForClub(u16 club, f32 depth, u16 full);
// A flying divot and its scar at the ball (divots on). Direction: the heading in radians.
void DivLaunchDivot(f32 depth, u16 full, u16 unused, u16 club, f32 power, f32 direction,
                    const i32 position[3]);
// A splash of a class (1 ball in water, 2 sand, 3 rough, 5 divot in water) and a strength in
// percent (splashes on; below 10 nothing, above 100 taken as 100).
void DivLaunchSplash(i32 kind, i32 strength, const i32 position[3]);

// What the launches last asked for, whether the effects were on or not (replays compare them).
struct DIV_LAUNCHES {
  u32 divots, splashes;
  f32 depth, power, direction;  // the last divot's
  u16 full, club;
  i32 kind, strength;  // the last splash's
  i32 position[3];     // of the last of either
};
const DIV_LAUNCHES* DivGetLaunches();

// The overlays' client: the shot's blocks, and this frame's sprites.
void DivOverlayBeginShot();
void DivOverlayEndShot();
void DivOverlayAddSprites();

// Per frame of the shot view: the shot time of every live effect, and the flying divot's
// physics up to it.
void DivSetFrameTime(u32 shot_time);
void DivStepFlight(DIV_EFFECT* effect);
// The effect's screen rectangle and depth this frame: 0 when it lies behind the camera or off
// the screen.
u16 DivPlaceEffect(DIV_EFFECT* effect);
// The overlay callback: the effect's frame decoded and scaled into the sprite's image; 1 when
// drawn.
u16 DivDrawEffect(OVERLAY_SPRITE* sprite);
void DivEndAll();
// The second groups replace the first, the scar is hidden, and effects off screen end.
void DivSettleAll();
// Runs the shot view while an effect still animates, at most 4 s, then ends every effect.
void DivWaitUntilDone();

// The loaded state: a group (null out of range), an effect slot, the palette (16-bit colours
// of the screen's layout) and whitening levels, the scratch frame's size in bytes.
const DIV_GROUP* DivGetGroup(u16 kind, u16 size, u16 side);
DIV_EFFECT* DivGetEffect(u16 slot);
const u16* DivGetPalette();
const u8* DivGetWhitening();
u32 DivGetScratchSize();

// The coded pixels of a run-length TGA (a count byte with bit 7 set repeats the next byte
// (count & 127) + 1 times, else count + 1 literal bytes follow) into `count` bytes, never
// reading past `size` bytes of code: the bytes written (count for a whole frame).
u32 DivDecodeRle(const u8* code, u32 size, u8* out, u32 count);

void DivResetModule();  // tests: the state at process start (the hooks stay)

// The shot driver: runs the flight in steps of 0.025 s (40 samples a second), records every
// step as a sample of the trajectory with its sound events, plays the recording back in real
// time, evaluates the shot once the ball rests (rest, lie, distances, the commentary's facts,
// the outcome), and works out the pre-shot facts and the response tables of each shot.
#pragma once

#include "core/types.h"

enum : u16 { PHY_MAX_SAMPLES = 1400, PHY_MAX_EVENTS = 99, PHY_STEPS_PER_SECOND = 40 };
enum : u8 { PHY_NO_EVENT = 255 };

// The recording: per sample the moves of x, y, z and ground in eighths of the 16.16 units,
// and the events (sample, sound kind, value) ended by the sample mark 0xFFFF.
struct PHY_EVENT {
  u16 sample;
  u8 kind, value;
};
struct PHY_TRAJECTORY {
  i32 track[4][PHY_MAX_SAMPLES];
  PHY_EVENT events[PHY_MAX_EVENTS + 1];
};
const PHY_TRAJECTORY* PhyTrajectory();
// The recording to write: emptied by the impact, filled by a stored shot's unpacking.
PHY_TRAJECTORY* PhyTrajectoryToRestore();

// The commentary and the player, as the game provides them. Unset: lie and shot classes 0, the
// commentary not started and told nothing, the ball at the shot's start, its distance to the
// pin measured there, the sound layer's effects.
struct PHY_SHOT_HOOKS {
  i32 (*classify_lie)(u16 lie);
  i8 (*classify_shot)(f32 before, f32 after, f32 distance);
  void (*on_ball_event)();
  void (*flag_section)(u16 section);
  void (*speak_pending)(u32 phrase);
  u16 (*commentary_started)();
  void (*ball_position)(i32 out[3]);
  i32 (*distance_to_pin)();
  i32 (*play_effect)(u32 sfx, i32 pan, i32 volume, i32 handle);
};
void PhySetShotHooks(const PHY_SHOT_HOOKS* hooks);  // null: all unset
// The hooks' answers as the flight and the cup use them.
i32 PhyClassifyLie(u16 lie);
void PhyTellFlightEvent(u16 lie, u16 event);
void PhyTellBallHoled();
// A fact for the commentary.
void PhySetFact(u16 id, i32 value);

void PhySetInPlay(u16 flag);
void PhySetBallStart(const i32 position[3]);
void PhyResetBallToStart();
// deadline 0: one step (or, once at rest, the evaluation); else the tick by which to stop.
// 1 when the shot is evaluated (or was already).
u16 PhySimulateShot(u32 deadline);
// The playback at ticks since the launch: the ball and the ground point under it; 1 while
// the ball moves or rests in play.
u16 PhyBallAtTime(i32 ticks, i32 ball[3], i32 ground[3]);
u16 PhyIsBallMoving();
u16 PhyIsShotDone();
void PhyRestartPlayback();
// Advances the playback by up to count samples; with effects 1 the events of the samples
// passed fire.
void PhyFireSampleEvents(i16 count, i32 ball[3], i32 ground[3], u16 with_effects);
// The last recorded point whose lie is playable; out unchanged when there is none.
void PhyLastPlayablePoint(i32 out[3]);
void PhyGetRestPosition(i32 out[3]);
u16 PhyGetRestLie();
void PhySetRestLie(const u16* lie);
i32 PhyGetLandingTimeMs();
i32 PhyGetFlightTimeMs();
i32 PhyGetRemainingMs();
// 0 shot distance (yd), 1 distance to the hole (yd), 2 launch direction, 3 the roll as a
// percentage of the whole distance, any other the side sector.
u16 PhyGetShotFact(u32 index);
i32 PhyGetShotHint();
// The pre-shot facts and the shot's response tables; aim column: a screen column of view 0.
void PhyPreShotFacts(i16 aim_column);
// The outcome code and hint; distances in yards.
void PhyRateShot(f32 before, f32 after, f32 shot_distance);
u16 PhyCameraDepthSteps();

void PhyShotResetModule();  // the recording empty (hooks kept)

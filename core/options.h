// The system options: the user's machine-wide switches and levels, kept as the 24-byte record
// of "SYSOPTS.CFG" in the current folder together with the counter that numbers new player
// files.
#pragma once

#include "core/types.h"

enum : u16 {
  OPT_PHOTO_GAMMA = 0,  // gamma x 100 of the photo decoding, 0 = none; off at every start
  OPT_SLOPE_TILT,
  OPT_GREEN_GRID,
  OPT_PLAN_VIEW,
  OPT_SWING_FEEDBACK,
  OPT_REVERSE_VIEW,
  OPT_VIDEO,
  OPT_SHOT_ANALYSIS,
  OPT_SHADOWS,
  OPT_CLOUDS,
  OPT_HOLE_INTRO,
  OPT_IMPERIAL_UNITS,
  OPT_SWAP_MOUSE_BUTTONS,
  OPT_MASTER_VOLUME,  // levels 0-127
  OPT_EFFECTS_VOLUME,
  OPT_AMBIENT_VOLUME,
  OPT_MUSIC_VOLUME,
  OPT_SPEECH_VOLUME,
  OPT_SOUND,  // the sound system runs (from the next start)
  OPT_SOUND_EFFECTS,
  OPT_AMBIENT,
  OPT_MUSIC,
  OPT_COMMENTARY,  // speech commentary (from the next start)
  OPT_DIVOTS,
  OPT_SPLASHES,
  OPT_COMMENT_FREQUENCY,  // 0-100
  OPT_RATE_LEVEL,         // 0-100, the output-rate slider
  OPT_COUNT
};

// The record's size in the file.
enum : u32 { OPT_RECORD_SIZE = 24 };

// Loads "SYSOPTS.CFG", or takes the defaults (adjusted to the language and the memory class)
// when it is missing or not one record; then gives the input layer the stored button order.
// Always 0.
u16 OptLoadOptions();
// Writes "SYSOPTS.CFG"; a failure is fatal. Always 0.
u16 OptSaveOptions();
// A flag as 0 or 1, a level or word as stored; 0 for a number of OPT_COUNT or more.
u16 OptGetOption(u16 number);
// Stores an option (nothing is saved): words whole (OPT_RATE_LEVEL its low byte), flags their
// bit 0, levels their low byte (then the stream volumes are refreshed). OPT_SOUND stays 0
// while the sound system is not available; OPT_SWAP_MOUSE_BUTTONS tells the input layer.
void OptSetOption(u16 number, u16 value);
// Flips a flag (without the sound availability test); other numbers do nothing.
void OptToggleOption(u16 number);
// 1 when the reverse view, the video or the shot analysis is on.
u16 OptAnyPostShotOption();
u32 OptGetIdCounter();
// Adds 1 to the counter and saves the file.
void OptAdvanceIdCounter();
// Non-English languages take metric units; below the full memory class the costly effects
// (video, shot analysis, shadows, divots, splashes) are off.
void OptAdjustDefaults();

// Back to the state at process start: a zero record, the built-in defaults (for tests).
void OptResetModule();

// The wind: a direction that wanders around the hole's bearing in random steps and a speed that
// drifts toward random targets inside a band set by the match options, driven by a random
// generator of its own so that a shot's wind can be saved and replayed exactly; and the small
// indicator window that shows its speed and an arrow.
//
// Directions in 32768 units a turn (0 toward -z, growing toward +x); speeds 16.16, in mph in
// the set-up values and in m/s in the state.
#pragma once

#include "core/types.h"

enum : u16 {
  WND_WID_ARROW = 209,  // bitmap window whose animation frames are the arrow's directions
  WND_WID_UNITS = 210,
  WND_WID_SPEED = 211,
  CLS_WIND = 53,
  WND_TEXT_MPH = 126,
  WND_TEXT_KMH = 127,
  WND_STATE_BYTES = 28,
};
// The game options the wind reads (through the swing's game-option hook).
enum : u16 { GOP_WIND_SPEED = 8, GOP_WIND_VARIABILITY = 9 };

struct WIND_STATE {
  u32 random;     // the wind's own generator
  i32 target;     // speed target, m/s
  i32 gust;       // gust step, m/s
  i32 countdown;  // steps to the next direction step
  i32 direction;
  i32 speed;  // m/s
  u32 clock;  // tick clock of the last gust update
};
struct WIND_CONFIG {
  i32 direction_scale;
  i32 countdown;  // between direction steps
  i32 gust_divisor;
  i32 base_speed;   // mph
  i32 variability;  // mph
  i32 max_speed;    // m/s
  i32 min_speed;    // m/s
};
const WIND_STATE* WndState();
WIND_CONFIG* WndConfig();

// The wind's generator: the shared generator's formula on the wind's own state.
u32 WndNextRandom();
// Seeds from the platform's local time, then WndSetupHole.
void WndStartHole();
// The seed, the hole's bearing as base and current direction, the options, the countdown, the
// gust clock and the number of arrow frames of window 209 (fatal when it cannot be read).
void WndSetupHole(u32 seed);
void WndApplyOptions();
i32 WndOptionToSpeed(u16 percent);  // 16.16 mph; 100 % is 30 mph
// The band base -/+ variability / 2 within 0..50 mph, converted to m/s; the current speed
// and its target start at the band's minimum.
void WndClampSpeedBand(WIND_CONFIG* config);
// Mode 1: a step per whole second since the gust clock (which restarts); 2: 40 steps; any
// other: one. out[0] and out[2] the velocity x and z (m/s), out[1] untouched. Inactive or
// without wind: direction and speed 0 and no velocity. The generator's state.
u32 WndStepGusts(i32 out[3], u32 mode);
u16 WndIsActive();
void WndSetActive(u16 active);  // turned on, the gust clock restarts
// The seven words little-endian; saving restarts the gust clock of a blowing wind, restoring
// takes the current tick clock as the last gust update.
void WndSaveState(u8 out[WND_STATE_BYTES]);
void WndRestoreState(const u8 in[WND_STATE_BYTES]);
// The direction relative to view 0 (0..32768; 0 or 32768 blowing along the view).
i32 WndRelativeDirection();
u16 WndFlagMirrored();
f32 WndGetSpeedMph();
// The arrow frame for a relative direction among that many frames.
u16 WndArrowFrame(i32 relative, u16 frames);
// CLS_WIND: a bitmap window that steps the wind 40 times and shows it every second while it
// and the game screen are shown, once started by a CMD_SETSTATE command.
i16 WndIndicatorProc(u16 window, u16 message, u16 wparam, u32 lparam);
void WndUpdateIndicator();

void WndResetModule();  // the state at process start

/*
 * Steps a random wind and shows it in a small window. Setting up a hole seeds the generator, takes
 * the hole's bearing as base direction and turns the match options into a speed band; WndStepGusts
 * then advances direction and speed, gives the velocity and sets two provider facts. All of this
 * works on one shared state, so the indicator, which steps the wind at each refresh, moves the
 * same wind that other callers get. A replay needs the same state, band and base direction, and
 * the same order of draws.
 */
#include "swing/wind.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/error.h"
#include "core/maths.h"
#include "core/options.h"
#include "course/course.h"
#include "course/provider.h"
#include "course/views.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/clock.h"
#include "swing/lie.h"
#include "swing/mouse.h"

namespace {
const u32 WND_RAND_MULTIPLIER = 1664525, WND_RAND_INCREMENT = 1013904223;
const u32 WND_TICKS_PER_SECOND = 1193046;
const i32 WND_MAX_MPH = 0x320000;  // 50 mph
const u32 WND_INDICATOR_PERIOD_MS = 1000;
const WIND_CONFIG WND_START_CONFIG = {2048, 20, 5, 4 * 65536, 5 * 32768, 0, 0};

WIND_STATE wnd_state;
WIND_CONFIG wnd_config = WND_START_CONFIG;
i32 wnd_base_direction = 0;
u16 wnd_frames = 0;
u16 wnd_active = 0;

// Both draws take the top bits, as the low bits of such a generator repeat quickly.
i32 RandomHigh16() { return static_cast<i32>(WndNextRandom()) >> 16; }
i32 RandomByte() { return static_cast<i32>(WndNextRandom() >> 24); }

void StepOnce() {
  WIND_STATE& w = wnd_state;
  const WIND_CONFIG& c = wnd_config;
  if (--w.countdown <= 0) {
    i32 r = RandomHigh16();
    const i32 delta = wnd_base_direction - w.direction;
    // A draw larger than twice the distance from the base is turned toward the base; a smaller one
    // keeps its sign. With base 1000, direction 900 and a draw of -5000, the draw becomes 5000,
    // and scale 2048 moves the direction by 156 to 1056.
    if (delta != 0 && std::abs(r) > 2 * static_cast<i64>(std::abs(delta)))
      r = delta < 0 ? -std::abs(r) : std::abs(r);
    w.direction += (r * c.direction_scale) >> 16;
    w.countdown = c.countdown;
    // Varies the wait slightly: for 20 the factor is 2 and the shift rounds down, so the wait
    // becomes 19 or 20.
    w.countdown += static_cast<i32>((static_cast<i64>(RandomHigh16()) * (w.countdown / 10)) >> 16);
  }
  const i64 band = static_cast<i64>(c.max_speed) - c.min_speed;
  if (w.speed == w.target) w.target = static_cast<i32>(((band * RandomByte()) >> 8) + c.min_speed);
  // A quarter of the band scaled by a random byte, but at least a sixteenth of the band, then
  // divided. A band of 4 m/s (262144) and a byte of 128 give 32768, and a fifth of that is 6553,
  // about 0.1 m/s a step.
  i64 g = band >> 2;
  const i64 floor = g >> 2;
  g = (g * RandomByte()) >> 8;
  if (g < floor) g = floor;
  w.gust = static_cast<i32>(g / (c.gust_divisor ? c.gust_divisor : 1));
  // The last move lands exactly on the target, which the equality test above needs before it draws
  // a new one.
  if (w.speed < w.target)
    w.speed = w.target - w.speed > w.gust ? w.speed + w.gust : w.target;
  else if (w.speed > w.target)
    w.speed = w.speed - w.target > w.gust ? w.speed - w.gust : w.target;
}

i32 FixedTimes(f64 unit, i32 s) {
  const f32 f = static_cast<f32>(unit);
  return static_cast<i32>((static_cast<i64>(MthFloatToFixed(&f)) * s) >> 8);
}

void PutWord(u8* out, u32 v) {
  for (u16 i = 0; i < 4; ++i) out[i] = static_cast<u8>(v >> (8 * i));
}
u32 GetWord(const u8* in) {
  return in[0] | static_cast<u32>(in[1]) << 8 | static_cast<u32>(in[2]) << 16 |
         static_cast<u32>(in[3]) << 24;
}
}  // namespace

const WIND_STATE* WndState() { return &wnd_state; }
WIND_CONFIG* WndConfig() { return &wnd_config; }

u32 WndNextRandom() {
  wnd_state.random = wnd_state.random * WND_RAND_MULTIPLIER + WND_RAND_INCREMENT;
  return wnd_state.random;
}

void WndStartHole() {
  PLT_LOCAL_TIME t;
  PltLocalTime(&t);
  u32 seed = t.second;
  seed = seed * 32 + t.minute;
  seed = seed * 32 + t.hour;
  seed = seed * 16 + t.day_of_month;
  seed = seed * 16 + t.month;
  seed = seed * 8 + t.weekday;
  seed = seed * 256 + t.day_of_year;
  WndSetupHole(seed);
}

void WndSetupHole(u32 seed) {
  wnd_state.random = seed;
  wnd_base_direction = static_cast<i32>(CrsGetWind() * 32768 / 6.2831854820251465);
  wnd_state.direction = wnd_base_direction;
  WndApplyOptions();
  wnd_state.countdown = wnd_config.countdown;
  TimStartTimer(&wnd_state.clock);
  if (u16 status = WinGetAnimFrameByID(WND_WID_ARROW, &wnd_frames, 1)) ErrFatal(status);
}

// The base speed comes first because variability is a percentage of it: options 50 and 40 give 15
// and 6 mph, a band of 12 to 18 mph.
void WndApplyOptions() {
  wnd_config.base_speed = WndOptionToSpeed(MouShotGameOption(GOP_WIND_SPEED));
  wnd_config.variability = MouShotGameOption(GOP_WIND_VARIABILITY) * wnd_config.base_speed / 100;
  WndClampSpeedBand(&wnd_config);
}

i32 WndOptionToSpeed(u16 percent) { return static_cast<i32>(percent * 30 * 65536 / 100); }

void WndClampSpeedBand(WIND_CONFIG* config) {
  const i32 half = config->variability >> 1;
  i32 low = config->base_speed - half, high = config->base_speed + half;
  if (low < 0) low = 0;
  if (high > WND_MAX_MPH) high = WND_MAX_MPH;
  config->min_speed = static_cast<i32>(low * 0.44704);
  config->max_speed = static_cast<i32>(high * 0.44704);
  // Equal speed and target make the next step draw a new target. This changes the module's state
  // whichever config is passed.
  wnd_state.speed = wnd_state.target = config->min_speed;
}

u32 WndStepGusts(i32 out[3], u32 mode) {
  WIND_STATE& w = wnd_state;
  // A still wind returns before any draw, so the generator does not advance.
  if (!wnd_active || MouShotGameOption(GOP_WIND_SPEED) == 0) {
    w.direction = w.speed = 0;
    out[0] = out[2] = 0;
    return w.random;
  }
  u32 steps = 1;
  if (mode == 1) {
    steps = (TimGetTicks() - w.clock) / WND_TICKS_PER_SECOND;
    TimStartTimer(&w.clock);
  } else if (mode == 2) {
    steps = 40;
  }
  for (u32 k = 0; k < steps; ++k) StepOnce();
  const f64 angle = w.direction * 3.1415926536 / 16384;
  const i32 s = w.speed >> 8;
  out[0] = FixedTimes(std::sin(angle), s);
  out[2] = -FixedTimes(std::cos(angle), s);
  // The force rises by one with each doubling: 1 m/s (s = 256) gives 1, 8 m/s gives 4, and 16 m/s
  // or more gives 5. The floor of 64 keeps zero out of the logarithm.
  const f64 force = std::log2(std::max(s, 64) / 256.0) + 1.0;
  PrvSetFact(3, std::clamp(static_cast<i32>(force), 0, 5));
  PrvSetFact(4, WndRelativeDirection() * 360 / 32768);
  return w.random;
}

u16 WndIsActive() { return wnd_active; }
// The gust clock restarts as the wind comes back, so that a pause is not caught up.
void WndSetActive(u16 active) {
  if (active && !wnd_active) TimStartTimer(&wnd_state.clock);
  wnd_active = active;
}

void WndSaveState(u8 out[WND_STATE_BYTES]) {
  if (wnd_active) TimStartTimer(&wnd_state.clock);  // a still wind keeps no time
  const WIND_STATE& w = wnd_state;
  const u32 words[7] = {w.random,
                        static_cast<u32>(w.target),
                        static_cast<u32>(w.gust),
                        static_cast<u32>(w.countdown),
                        static_cast<u32>(w.direction),
                        static_cast<u32>(w.speed),
                        w.clock};
  for (u16 i = 0; i < 7; ++i) PutWord(out + 4 * i, words[i]);
}

// The saved clock word is not read back. Base direction and speed band are not among the words, so
// an exact replay needs them set up alike.
void WndRestoreState(const u8 in[WND_STATE_BYTES]) {
  WIND_STATE& w = wnd_state;
  w.random = GetWord(in);
  w.target = static_cast<i32>(GetWord(in + 4));
  w.gust = static_cast<i32>(GetWord(in + 8));
  w.countdown = static_cast<i32>(GetWord(in + 12));
  w.direction = static_cast<i32>(GetWord(in + 16));
  w.speed = static_cast<i32>(GetWord(in + 20));
  w.clock = TimGetTicks();
}

i32 WndRelativeDirection() {
  // The view heading has 65536 units a turn, hence the halving. Heading 0 and direction 8192 sum
  // to 40960, which becomes 8192. At most one turn is added or taken, so the sum must lie within a
  // turn of the range.
  i32 r = 32768 - CamViewHeading(0) / 2 + wnd_state.direction;
  if (r < 0)
    r += 32768;
  else if (r > 32768)
    r -= 32768;
  return r;
}

u16 WndFlagMirrored() { return WndRelativeDirection() >= 16384 ? 1 : 0; }

f32 WndGetSpeedMph() { return static_cast<f32>(wnd_state.speed / 65536.0 * 2.236936292); }

u16 WndArrowFrame(i32 relative, u16 frames) {
  if (frames == 0) return 0;
  // Frames run against the relative direction, and the last shift rounds to the nearest one. With
  // 16 frames, 8192 gives 25746 * 16 >> 14 = 25, then 26 >> 1 = 13. The remainder wraps results
  // past the last frame: 0 gives 17, so frame 1, the same as 32768.
  const i64 f = ((((32768 - static_cast<i64>(relative) + 1170) * frames) >> 14) + 1) >> 1;
  return static_cast<u16>(f % frames);
}

i16 WndIndicatorProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message == MSG_DESTROY || message == MSG_DISABLE || message == MSG_HIDE) {
    WinKillTimers(window, MSG_COMMAND);
  } else if (message == MSG_COMMAND && wparam == CMD_SETSTATE &&
             WinGetWindowID(window) == WID_WIND) {
    const bool screen_hidden =
        WinIsWindowIDInUse(WID_GAMESCREEN) && WinTestStyleByID(WID_GAMESCREEN, WSTYLE_HIDDEN);
    // The timer sends this same command, so each refresh arms the next. While hidden, nothing is
    // armed here, and a new command has to start the refresh again. Old timers are killed first so
    // that they do not pile up.
    if (!WinTestStyle(window, WSTYLE_HIDDEN) && !screen_hidden) {
      i32 velocity[3];
      WndStepGusts(velocity, 2);
      WndUpdateIndicator();
      WinKillTimers(window, MSG_COMMAND);
      WinSetTimer(WND_INDICATOR_PERIOD_MS, window, MSG_COMMAND, CMD_SETSTATE, 0);
      WinSendMessage(window, MSG_PAINT, 0, 0);
    }
    return 0;
  }
  return WinBitmapProc(window, message, wparam, lparam);
}

void WndUpdateIndicator() {
  if (!WinIsWindowIDInUse(WID_WIND)) return;
  f32 speed = WndGetSpeedMph();
  const char* units;
  if (OptGetOption(OPT_IMPERIAL_UNITS) == 1) {
    units = WinGetTextByID(WND_TEXT_MPH);
  } else {
    speed *= 1.6f;
    units = WinGetTextByID(WND_TEXT_KMH);
  }
  char text[32];
  std::snprintf(text, sizeof text, "%4.0f", speed);
  WinSetTextString(WinGetWinHandleFromWindowID(WND_WID_UNITS), units, 0);
  WinSetTextString(WinGetWinHandleFromWindowID(WND_WID_SPEED), text, 0);
  const u16 frame = MouShotGameOption(GOP_WIND_SPEED) == 0
                        ? 0
                        : WndArrowFrame(WndRelativeDirection(), wnd_frames);
  WinSetAnimFrameByID(WND_WID_ARROW, frame);
  WinSendMessageByID(WID_WIND, MSG_PAINT, 0, 0);
}

void WndResetModule() {
  wnd_state = WIND_STATE{};
  wnd_config = WND_START_CONFIG;
  wnd_base_direction = 0;
  wnd_frames = 0;
  wnd_active = 0;
}

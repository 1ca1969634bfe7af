// The menu and leaderboard music and the course's ambient sound: which of them has the one
// stream, at which output format, and the music's fade before a silent screen or the ambience
// takes over.
#pragma once

#include "core/types.h"

enum : u16 {
  GAM_MUSIC_MENU = 0,
  GAM_MUSIC_LEADERBOARD = 1,
  GAM_FADE_SPEEDS = 5,
  GAM_FADE_MAX_STEPS = 4000,
  GAM_MUSIC_RATE_UPDATES = 6,   // updates a second while music plays
  GAM_MIXER_RATE_UPDATES = 60,  // and at the mixer rate
  GAM_FADE_VOICE_EFFECT = 36,   // the ambient effect, whose voices fade with the music
};
enum : u32 { GAM_MUSIC_RATE = 44100, GAM_AMBIENT_RATE_UNIT = 11025 };

// The menu music (looping, "sfx\glfmusic.am4") or the leaderboard's (once, "sfx\leader.am4"),
// unless this module's music plays: the speech and the stream stop, the output goes to
// 44100 Hz, and with the music option on the stream starts. The ambience's flag is cleared
// with the stream it stopped.
void GamStartMusic(u16 leaderboard);
// The music this module started fades out at the speed (0 fastest .. 4), and the output goes
// back to the mixer rate; nothing while none plays.
void GamStopMusic(u16 speed);
// The course's ambience ("sfx\amb<course>.am<mixer rate / 11025>", course 2's in a lesson or
// practice), after the music faded at speed 3; nothing more while it plays.
void GamStartAmbient();
// After the commentary's speech has ended, the ambience this module started stops.
void GamStopAmbient();
// From full volume down by the speed's factor a step, 1 ms a step, until below 5 (or a key,
// or 4000 steps); then the stream stops.
void GamFadeOutMusic(u16 speed);

u16 GamIsMusicPlaying();
u16 GamIsAmbientPlaying();
// The fade factor of a speed (single precision); speeds above 4 take 4's.
f32 GamFadeFactor(u16 speed);

// What the module calls below it. Null entries (or a null table) are the real functions;
// tests give recorders.
struct GAM_MUSIC_SERVICES {
  void (*stop_speech)();
  void (*stop_stream)();
  void (*set_output_format)(u32 rate, u32 updates);
  void (*play_stream)(const char* name, u16 kind, u16 loop, u16 limit_ahead);
  u32 (*mixer_rate)();
  void (*pump_messages)();
  u16 (*key_pressed)();
  void (*service_streams)();
  void (*wait_ms)(u16 ms);
  void (*set_voice_volume)(i32 sfx, i32 handle, i32 volume);
  void (*set_stream_volume)(u16 option, i32 fade);
  void (*wait_for_speech)();
};
void GamSetMusicServices(const GAM_MUSIC_SERVICES* services);
// Neither flag set, the real services.
void GamMusicResetModule();

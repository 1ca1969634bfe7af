// Music and ambient control (see music.h).
#include "game/music.h"

#include <cstdio>

#include "audio/sound.h"
#include "audio/stream.h"
#include "audio/voices.h"
#include "core/input.h"
#include "core/options.h"
#include "core/port.h"
#include "core/seam.h"
#include "core/soundhook.h"
#include "course/course.h"
#include "game/commentary/facts.h"
#include "screens/lessons/lessonmode.h"
#include "swing/mouse.h"

namespace {
// The volume is multiplied by the factor each step, so a factor nearer 1 fades longer: from 127 to
// below 5 takes about ten steps at speed 0, some 980 at speed 3 and some 2020 at speed 4. The
// limit of 4000 steps lies above all of these.
const f32 gam_fade_factors[GAM_FADE_SPEEDS] = {0.7236f, 0.9935f, 0.9956f, 0.9967f, 0.9984f};
const f32 GAM_FADE_START = 127.0f, GAM_FADE_END = 5.0f;
const u16 GAM_AMBIENT_FADE_SPEED = 3, GAM_LESSON_AMBIENCE = 2;

// At most one of the two is set, as both sounds use the same stream and starting one clears the
// other's flag.
u16 gam_music_playing = 0, gam_ambient_playing = 0;

// The entries are matched by position, so their order must stay that of the fields in
// GAM_MUSIC_SERVICES.
const GAM_MUSIC_SERVICES gam_real_music = {
    SndStopSpeech,       SndStopStream,    SndSetOutputFormat, SndPlayStream,
    SndGetMixerRate,     PrtPumpMessages,  InpKeyPressed,      SndServiceStreams,
    MouWaitMilliseconds, voice_set_volume, SndSetStreamVolume, CmtWaitForSpeech};
GAM_MUSIC_SERVICES gam_music = gam_real_music;

void GamBackToMixerRate() {
  gam_music.set_output_format(gam_music.mixer_rate(), GAM_MIXER_RATE_UPDATES);
}
}  // namespace

f32 GamFadeFactor(u16 speed) {
  return gam_fade_factors[speed < GAM_FADE_SPEEDS ? speed : GAM_FADE_SPEEDS - 1];
}

void GamStartMusic(u16 leaderboard) {
  if (gam_music_playing) return;
  gam_music.stop_speech();
  gam_music.stop_stream();
  gam_ambient_playing = 0;  // the stream it had is gone
  gam_music.set_output_format(GAM_MUSIC_RATE, GAM_MUSIC_RATE_UPDATES);
  // With the option off the flag stays clear, although the output already runs at the music rate.
  if (OptGetOption(OPT_MUSIC) != 1) return;
  if (leaderboard)
    gam_music.play_stream("sfx\\leader.am4", STREAM_MUSIC, 0, 1);
  else
    gam_music.play_stream("sfx\\glfmusic.am4", STREAM_MUSIC, 1, 0);
  gam_music_playing = 1;
}

void GamStopMusic(u16 speed) {
  if (!gam_music_playing) return;
  GamFadeOutMusic(speed);
  GamBackToMixerRate();
  gam_music_playing = 0;
}

void GamStartAmbient() {
  GamStopMusic(GAM_AMBIENT_FADE_SPEED);
  if (gam_ambient_playing) return;
  // Needed even after GamStopMusic, which does nothing when GamStartMusic set the music rate but
  // started no stream.
  GamBackToMixerRate();
  if (OptGetOption(OPT_AMBIENT) != 1) return;
  const u32 course =
      LesIsLessonActive() || LesIsPracticeActive() ? GAM_LESSON_AMBIENCE : CrsGetCurrentCourse();
  // Course 7 at a mixer rate of 22050 gives "sfx\amb07.am2".
  char name[32];
  std::snprintf(name, sizeof name, "sfx\\amb%02u.am%u", static_cast<unsigned>(course % 100),
                static_cast<unsigned>(gam_music.mixer_rate() / GAM_AMBIENT_RATE_UNIT));
  gam_music.play_stream(name, STREAM_AMBIENT, 1, 0);
  gam_ambient_playing = 1;
}

void GamStopAmbient() {
  // The wait comes before the flag test, so the commentary finishes even when no ambience plays.
  gam_music.wait_for_speech();
  if (!gam_ambient_playing) return;
  gam_music.stop_stream();
  gam_music.stop_speech();
  gam_ambient_playing = 0;
}

void GamFadeOutMusic(u16 speed) {
  const f32 factor = GamFadeFactor(speed);
  f32 volume = GAM_FADE_START;
  for (u16 step = 0; step < GAM_FADE_MAX_STEPS; ++step) {
    gam_music.pump_messages();
    volume *= factor;
    // Tested before the level is set, so a key press skips the rest of the fade and goes straight
    // to the stop below.
    if (gam_music.key_pressed() || volume < GAM_FADE_END) break;
    gam_music.service_streams();
    gam_music.wait_ms(1);
    const i32 level = static_cast<i32>(volume);
    gam_music.set_voice_volume(GAM_FADE_VOICE_EFFECT, VOICE_ANY, level);
    gam_music.set_stream_volume(OPT_MUSIC_VOLUME, level);
  }
  gam_music.stop_stream();
}

u16 GamIsMusicPlaying() { return gam_music_playing; }
u16 GamIsAmbientPlaying() { return gam_ambient_playing; }

void GamSetMusicServices(const GAM_MUSIC_SERVICES* services) {
  gam_music = SemWithReal(services, gam_real_music);
}

void GamMusicResetModule() {
  gam_music_playing = gam_ambient_playing = 0;
  gam_music = gam_real_music;
}

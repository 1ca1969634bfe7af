// The music and ambient control through a recorder of the sound calls below it: which stream
// plays at which output format, the fade's steps, and the flags that make a start or a stop
// take effect only once.
#include <string>
#include <vector>

#include "core/options.h"
#include "course/course.h"
#include "game/music.h"
#include "core/playmode.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/scripts.h"
#include "support.h"

namespace {
struct MUSIC_LOG {
  std::vector<std::string> calls;
  u32 waits = 0, pumps = 0;
  u32 key_at_pump = 0;  // the pump after which a key is down (0: never)
  u32 rate = 22050;
  i32 last_voice_volume = -1, last_stream_fade = -1;
};
MUSIC_LOG music_log;

std::string Format(u32 rate, u32 updates) {
  return "format(" + std::to_string(rate) + ", " + std::to_string(updates) + ")";
}

const GAM_MUSIC_SERVICES music_recorder = {
    [] { music_log.calls.push_back("stop speech"); },
    [] { music_log.calls.push_back("stop stream"); },
    [](u32 rate, u32 updates) { music_log.calls.push_back(Format(rate, updates)); },
    [](const char* name, u16 kind, u16 loop, u16 limit) {
      music_log.calls.push_back(std::string("play ") + name + " " + std::to_string(kind) + " " +
                                std::to_string(loop) + " " + std::to_string(limit));
    },
    [] { return music_log.rate; },
    [] { ++music_log.pumps; },
    [] {
      return static_cast<u16>(music_log.key_at_pump && music_log.pumps >= music_log.key_at_pump);
    },
    [] {},
    [](u16 ms) { music_log.waits += ms; },
    [](i32 sfx, i32, i32 volume) {
      if (sfx == GAM_FADE_VOICE_EFFECT) music_log.last_voice_volume = volume;
    },
    [](u16 option, i32 fade) {
      if (option == OPT_MUSIC_VOLUME) music_log.last_stream_fade = fade;
    },
    [] { music_log.calls.push_back("wait for speech"); },
};

class MusicTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    music_log = MUSIC_LOG{};
    GamSetMusicServices(&music_recorder);
    OptSetOption(OPT_MUSIC, 1);
    OptSetOption(OPT_AMBIENT, 1);
    CrsSetCourseNumber(1);
  }
  void TearDown() override {
    GamSetMusicServices(nullptr);
    PmdSetPractice(0);
    PmdSetLesson(0);
    StartupTest::TearDown();
  }
  static std::vector<std::string> Take() {
    std::vector<std::string> calls;
    calls.swap(music_log.calls);
    return calls;
  }
  static u32 Count(const std::vector<std::string>& calls, const std::string& call) {
    u32 n = 0;
    for (const std::string& c : calls) n += c == call;
    return n;
  }
};

// The two pieces of music at 44100 Hz, 6 updates; their stop fades and goes back to the mixer
// rate with 60 updates. With the music option off the stream and the speech still stop, nothing
// plays, and the stop that follows does nothing.
TEST_F(MusicTest, MusicStartsAtItsFormatAndStopsBackAtTheMixerRate) {
  struct CASE {
    u16 music_option, leaderboard;
    const char* play;  // null: nothing plays
  };
  const CASE cases[] = {
      {1, 0, "play sfx\\glfmusic.am4 1 1 0"},
      {1, 1, "play sfx\\leader.am4 1 0 1"},
      {0, 0, nullptr},
      {0, 1, nullptr},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(std::to_string(c.music_option) + " " + std::to_string(c.leaderboard));
    GamMusicResetModule();
    GamSetMusicServices(&music_recorder);
    OptSetOption(OPT_MUSIC, c.music_option);
    GamStartMusic(c.leaderboard);
    std::vector<std::string> expected = {"stop speech", "stop stream", Format(44100, 6)};
    if (c.play) expected.push_back(c.play);
    EXPECT_EQ(Take(), expected);
    EXPECT_EQ(GamIsMusicPlaying(), c.play ? 1 : 0);
    GamStartMusic(c.leaderboard);
    EXPECT_EQ(Take().size(), c.play ? 0u : 3u) << "a second start while it plays does nothing";
    music_log.waits = 0;
    GamStopMusic(2);
    if (c.play) {
      EXPECT_EQ(Take(), (std::vector<std::string>{"stop stream", Format(22050, 60)}));
      EXPECT_GT(music_log.waits, 0u) << "faded";
    } else {
      EXPECT_EQ(Take(), std::vector<std::string>{});
      EXPECT_EQ(music_log.waits, 0u);
    }
    EXPECT_EQ(GamIsMusicPlaying(), 0);
  }
}

// From 127 the volume falls below 5 at the 10th, 497th, 734th, 979th and 2021st step at speeds
// 0 to 4: each step before that waits 1 ms and sets its volume; then the stream stops.
TEST_F(MusicTest, TheFadeEndsBelowFiveAtEachSpeedsStep) {
  const u32 steps[GAM_FADE_SPEEDS] = {10, 497, 734, 979, 2021};
  for (u16 speed = 0; speed < GAM_FADE_SPEEDS; ++speed) {
    SCOPED_TRACE(speed);
    music_log = MUSIC_LOG{};
    GamFadeOutMusic(speed);
    EXPECT_EQ(music_log.pumps, steps[speed]);
    EXPECT_EQ(music_log.waits, steps[speed] - 1);
    EXPECT_EQ(Take(), std::vector<std::string>{"stop stream"});
    // The last volume set is that of the step before, not yet below 5.
    f32 volume = 127.0f;
    for (u32 n = 1; n < steps[speed]; ++n) volume *= GamFadeFactor(speed);
    EXPECT_GE(volume, 5.0f);
    EXPECT_LT(volume * GamFadeFactor(speed), 5.0f);
    EXPECT_EQ(music_log.last_voice_volume, static_cast<i32>(volume));
    EXPECT_EQ(music_log.last_stream_fade, static_cast<i32>(volume));
  }
}

// A key during the fade ends it at that step and stops the stream at once.
TEST_F(MusicTest, AKeyEndsTheFadeAndStopsTheStream) {
  music_log.key_at_pump = 40;
  GamFadeOutMusic(4);
  EXPECT_EQ(music_log.pumps, 40u);
  EXPECT_EQ(music_log.waits, 39u);
  EXPECT_EQ(Take(), std::vector<std::string>{"stop stream"});
}

// The ambience of the course at the mixer rate (its number / 11025 in the name), course 2's in
// a lesson or practice; a second start while it plays plays nothing.
TEST_F(MusicTest, TheAmbienceIsTheCoursesAtTheMixerRate) {
  struct CASE {
    u32 course, rate;
    u16 lesson, practice;
    const char* play;
  };
  const CASE cases[] = {
      {1, 22050, 0, 0, "play sfx\\amb01.am2 2 1 0"}, {1, 22050, 0, 1, "play sfx\\amb02.am2 2 1 0"},
      {1, 22050, 1, 0, "play sfx\\amb02.am2 2 1 0"}, {1, 44100, 0, 0, "play sfx\\amb01.am4 2 1 0"},
      {3, 11025, 0, 0, "play sfx\\amb03.am1 2 1 0"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.play);
    GamMusicResetModule();
    GamSetMusicServices(&music_recorder);
    music_log.rate = c.rate;
    CrsSetCourseNumber(c.course);
    PmdSetLesson(c.lesson);
    PmdSetPractice(c.practice);
    GamStartAmbient();
    EXPECT_EQ(Take(), (std::vector<std::string>{Format(c.rate, 60), c.play}));
    GamStartAmbient();
    EXPECT_EQ(Take(), std::vector<std::string>{}) << "it plays already";
    EXPECT_EQ(GamIsAmbientPlaying(), 1);
  }
  // With the ambience option off the format changes and nothing plays.
  GamMusicResetModule();
  GamSetMusicServices(&music_recorder);
  music_log.rate = 22050;
  OptSetOption(OPT_AMBIENT, 0);
  GamStartAmbient();
  EXPECT_EQ(Take(), std::vector<std::string>{Format(22050, 60)});
  EXPECT_EQ(GamIsAmbientPlaying(), 0);
}

// The ambience stops after the commentary's speech has ended, and only when it plays.
TEST_F(MusicTest, TheAmbienceStopsAfterTheSpeech) {
  GamStopAmbient();
  EXPECT_EQ(Take(), std::vector<std::string>{"wait for speech"});
  GamStartAmbient();
  Take();
  GamStopAmbient();
  EXPECT_EQ(Take(), (std::vector<std::string>{"wait for speech", "stop stream", "stop speech"}));
  EXPECT_EQ(GamIsAmbientPlaying(), 0);
}

// Music started while the ambience plays takes the stream: a later ambient start fades that
// music out first and plays the ambience again, and the ambient stop of a round's end leaves
// the music that took over alone.
TEST_F(MusicTest, MusicTakesTheStreamFromTheAmbience) {
  GamStartAmbient();
  GamStartMusic(GAM_MUSIC_MENU);
  EXPECT_EQ(GamIsAmbientPlaying(), 0);
  Take();
  music_log.waits = 0;
  GamStartAmbient();
  EXPECT_EQ(Take(), (std::vector<std::string>{"stop stream", Format(22050, 60), Format(22050, 60),
                                              "play sfx\\amb01.am2 2 1 0"}));
  EXPECT_GT(music_log.waits, 900u) << "faded at speed 3";
  EXPECT_EQ(GamIsMusicPlaying(), 0);
  EXPECT_EQ(GamIsAmbientPlaying(), 1);
}

// The end of a round: the leaderboard's music over the ambience, its done button's stop and
// menu music, then the round's quit stops the ambience and the main menu starts its music.
// The menu music plays on afterwards.
TEST_F(MusicTest, TheMenusHaveTheirMusicAfterARound) {
  GamStartAmbient();
  GamStartMusic(GAM_MUSIC_LEADERBOARD);  // the leaderboard
  GamStopMusic(3);                       // its done button
  GamStartMusic(GAM_MUSIC_MENU);
  Take();
  GamStopAmbient();               // the round's quit
  GamStartMusic(GAM_MUSIC_MENU);  // the main menu
  const std::vector<std::string> calls = Take();
  EXPECT_EQ(Count(calls, "stop stream"), 0u) << "the menu music was not stopped";
  EXPECT_EQ(GamIsMusicPlaying(), 1);
  EXPECT_EQ(GamIsAmbientPlaying(), 0);
}
}  // namespace

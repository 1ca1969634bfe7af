// The streams the music and ambient control names exist on the demo installation: each starts
// on the virtual sound device and is heard.
#include <filesystem>
#include <string>

#include "../audio/sound_fixture.h"
#include "audio/stream.h"
#include "core/options.h"
#include "course/course.h"
#include "game/music.h"
#include "core/playmode.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/scripts.h"

namespace {
// Reads the real stream files from disk, so each named stream must exist and decode; the device
// behind it is the fixture's virtual one, whose captured output is examined.
class MusicStreamsTest : public sound_test::SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    Start({});
    const std::string demo = std::string(VERDANT_DEMO_DATA) + "/verdant/SFX/";
    for (const auto& entry : std::filesystem::directory_iterator(demo)) {
      const std::string name = entry.path().filename().string();
      // Matches the upper-case extension by its beginning, so .AM1, .AM2 and .AM4 are all copied
      // and other files stay behind.
      if (name.find(".AM") != std::string::npos)
        std::filesystem::copy_file(entry.path(), root_ + "/SFX/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // With either option off, its start call would play nothing and no stream would open.
    OptSetOption(OPT_MUSIC, 1);
    OptSetOption(OPT_AMBIENT, 1);
    CrsSetCourseNumber(1);
  }
  void TearDown() override {
    SndStopStream();
    PmdSetPractice(0);
    SoundTest::TearDown();
  }
};

// Each stream in turn, half a second of it serviced as the main loop does: heard throughout.
TEST_F(MusicStreamsTest, EachNamedStreamIsHeard) {
  struct CASE {
    const char* name;
    void (*start)();
  };
  const CASE cases[] = {
      {"menu music", [] { GamStartMusic(GAM_MUSIC_MENU); }},
      {"leaderboard music", [] { GamStartMusic(GAM_MUSIC_LEADERBOARD); }},
      {"course 1's ambience", [] { GamStartAmbient(); }},
      {"practice ambience",
       [] {
         PmdSetPractice(1);
         GamStartAmbient();
       }},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the playing flags; otherwise the practice case's GamStartAmbient would find the
    // ambience already playing and do nothing.
    GamMusicResetModule();
    SndStopStream();
    // Called before both frame counts, so the difference covers just this case's playback.
    PltAudioDeviceClock();
    const size_t start = sound_test::CapturedFrames();
    c.start();
    ASSERT_EQ(SndStreamState().open, 1u);
    // Fifty steps of 10 ms, with the streams serviced after each one.
    for (u32 t = 0; t < 500; t += 10) {
      PltClockAdvance(10);
      SndServiceStreams();
    }
    PltAudioDeviceClock();
    const size_t frames = sound_test::CapturedFrames() - start;
    const std::vector<i16> heard = sound_test::Channel(0, start, frames);
    size_t loud = 0;
    for (i16 sample : heard) loud += sample != 0;
    EXPECT_GT(frames, 0u);
    // Music passes through zero, so single silent samples are allowed, but more than half must be
    // non-zero.
    EXPECT_GT(loud, frames / 2) << "of " << frames;
  }
}
}  // namespace

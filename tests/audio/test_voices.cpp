// The voice manager's choice of a voice, as a table of sequences of plays: free voices,
// priorities, caller handles and the flags of the effect table; the activity refresh; the
// volume groups and the pan law.
#include "sound_fixture.h"

namespace sound_test {
namespace {
enum : i32 { kNone = -1 };

class VoiceTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    Restart();
    speech_ = Segment(Cosine(8 * 5512, 300, 8000));
  }
  // Sound started afresh: every voice free. Sounds of 2 s, so that nothing ends while a case
  // runs, and one of 36 ms.
  void Restart() {
    SndShutdown();
    Start({Tone(1, 5512), Tone(2, 5512), Tone(3, 100), Tone(36, 5512), Tone(37, 5512)});
  }
  // Plays an effect through the voice manager, a phrase through the layer.
  u32 Play(i32 sfx, i32 handle) {
    if (sfx == SFX_SPEECH) return static_cast<u32>(SndPlaySpeech(Phrase({speech_}), handle));
    return voice_play_effect(sfx, 0, 100, handle);
  }
  std::string speech_;
};

TEST_F(SoundTest, TheLibraryStartsOnItsDriverOnly) {
  struct {
    const char* name;
    SOUND_START start;
    bool no_device, no_cooperation;
    u32 result;
    bool started;
    u32 own_buffers;  // the voices' own buffers made at the start
  } cases[] = {
      {"no sound device", {SOUND_DRIVER_NONE, 16, 22050}, false, false, 1, false, 0},
      {"another driver", {5, 16, 22050}, false, false, SOUND_BAD_DRIVER, false, 0},
      {"no device to open", {SOUND_DRIVER_DSOUND, 16, 22050}, true, false, DS_NO_DEVICE, false, 0},
      {"cooperation refused",
       {SOUND_DRIVER_DSOUND, 16, 22050},
       false,
       true,
       DS_NO_COOPERATION,
       false,
       0},
      {"at a rate", {SOUND_DRIVER_DSOUND, 16, 22050}, false, false, 1, true, DS_VOICES},
      // Without a rate the buffers wait for the output format, so no creation fails and the
      // frequency switch stays on.
      {"at rate 0", {SOUND_DRIVER_DSOUND, 16, 0}, false, false, 1, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceFaults(c.no_device, c.no_cooperation);
    EXPECT_EQ(sound_lib_init(&c.start), c.result);
    EXPECT_EQ(sound_is_started(), c.started ? 1u : 0u);
    EXPECT_EQ(PltAudioBufferCount(), c.own_buffers);
    EXPECT_EQ(voice_play_effect(1, 0, 127, -2), 0u);  // no bank is loaded
    EXPECT_EQ(dsound_frequency_switch(), c.started);
    sound_lib_shutdown();
    EXPECT_FALSE(PltAudioIsOpen());
    PltAudioSetFaults({});
  }
}

TEST_F(VoiceTest, EachPlayTakesTheVoiceItsRulesChoose) {
  struct PLAY {
    i32 sfx, handle;
    u32 result;
    i32 voice;  // the voice that took it
  };
  struct CASE {
    const char* name;
    std::vector<PLAY> plays;
  } cases[] = {
      {"eight effects fill the voices; a ninth is refused; a phrase takes voice 0",
       {{1, -2, 1, 0},
        {1, -2, 1, 1},
        {1, -2, 1, 2},
        {2, -2, 1, 3},
        {1, -2, 1, 4},
        {2, -2, 1, 5},
        {1, -2, 1, 6},
        {1, -2, 1, 7},
        {1, -2, 0, kNone},
        {SFX_SPEECH, 0, 1, 0}}},
      {"a second phrase of handle 0 plays on the first one's voice",
       {{1, -2, 1, 0}, {SFX_SPEECH, 0, 1, 1}, {SFX_SPEECH, 0, 1, 1}}},
      {"a second ambient effect is refused while the first plays",
       {{SFX_AMBIENT, -2, 1, 0}, {SFX_AMBIENT, -2, 0, kNone}}},
      {"ids outside the table are refused", {{SFX_COUNT, -2, 0, kNone}, {-1, -2, 0, kNone}}},
      {"a known handle whose voice has a higher priority refuses the effect",
       {{SFX_SPEECH, 5, 1, 0}, {1, 5, 0, kNone}}},
      {"a known handle of equal priority gives its voice to the new effect",
       {{1, 7, 1, 0}, {2, -2, 1, 1}, {2, 7, 1, 0}}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    for (size_t i = 0; i < c.plays.size(); ++i) {
      const PLAY& p = c.plays[i];
      SCOPED_TRACE(i);
      std::vector<VOICE> before(VOICE_COUNT);
      for (u32 v = 0; v < VOICE_COUNT; ++v) before[v] = *voice_get(v);
      EXPECT_EQ(Play(p.sfx, p.handle), p.result);
      for (u32 v = 0; v < VOICE_COUNT; ++v) {
        const VOICE& now = *voice_get(v);
        if (static_cast<i32>(v) == p.voice) {
          EXPECT_EQ(now.effect, p.sfx);
          EXPECT_EQ(now.handle, p.handle);
          EXPECT_EQ(dsound_is_playing(v), 1u);
        } else {
          // No other voice changes hands.
          EXPECT_EQ(now.effect, before[v].effect) << "voice " << v;
          EXPECT_EQ(now.handle, before[v].handle) << "voice " << v;
        }
      }
    }
  }
}

TEST_F(VoiceTest, AnEndedVoiceCountsAsPlayingUntilTheNextRefresh) {
  ASSERT_EQ(voice_play_effect(3, 0, 127, -2), 1u);
  Run(40);
  EXPECT_EQ(dsound_is_playing(0), 0u);
  EXPECT_EQ(voice_get(0)->effect, 3);  // not refreshed yet
  EXPECT_EQ(voice_get(0)->priority, 100u);
  voice_set_volume(-2, -2, 50);  // refreshes
  EXPECT_EQ(voice_get(0)->effect, -1);
  EXPECT_EQ(voice_get(0)->priority, 0u);
  EXPECT_EQ(voice_get(0)->handle, -2);  // a finished voice keeps its handle
}

TEST_F(VoiceTest, StopAndVolumeMatchEffectAndHandle) {
  ASSERT_EQ(voice_play_effect(1, 0, 127, 3), 1u);   // voice 0
  ASSERT_EQ(voice_play_effect(2, 0, 127, -2), 1u);  // voice 1
  ASSERT_EQ(voice_play_effect(1, 0, 127, -2), 1u);  // voice 2
  voice_set_volume(1, -2, 64);
  EXPECT_EQ(Driver(0).wanted_level, 64);
  EXPECT_EQ(Driver(1).wanted_level, 127);
  EXPECT_EQ(Driver(2).wanted_level, 64);
  voice_stop(-2, 3);
  EXPECT_EQ(dsound_is_playing(0), 0u);
  EXPECT_EQ(dsound_is_playing(1), 1u);
  voice_stop(2, -2);
  EXPECT_EQ(dsound_is_playing(1), 0u);
  EXPECT_EQ(dsound_is_playing(2), 1u);
  // A group's volume scales its voices, taken over at the next poll.
  group_set_volume(GROUP_EFFECTS, 64);
  EXPECT_EQ(Driver(2).wanted_level, 64 * 64 / 127);
  EXPECT_EQ(Driver(2).level, 64);
  SndPoll();
  EXPECT_EQ(Driver(2).level, 64 * 64 / 127);
  EXPECT_EQ(BufferInfo(Driver(2).buffer).volume, dsound_attenuation(90 * 32 / 127));
}

TEST_F(VoiceTest, ThePanLawNarrowsTheStage) {
  struct {
    i32 pan;
    u32 left, right;
  } cases[] = {
      {0, 91, 91}, {-128, 111, 64}, {128, 64, 111}, {-500, 111, 64}, {64, 78, 101}, {-1, 91, 91},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pan);
    u32 left = 0, right = 0;
    voice_pan_gains(c.pan, &left, &right);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
  }
}
}  // namespace
}  // namespace sound_test

// The sound layer: its start on the device and without one, the switches and levels of the
// system options read at every call, the output format, the stop of speech, the phrase's
// limits (twenty segments; segments too short for their state), the rate a loaded group
// keeps, and the mixed output of a played effect in the virtual device's capture and in the
// file of SDL's disk driver.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "audio/banks.h"
#include "platform/msgbox.h"
#include "sound_fixture.h"
#include "tools/kit/sound/sound.h"

namespace sound_test {
namespace {
class LayerTest : public SoundTest {
 protected:
  // The level the voice that took the last effect or phrase plays at.
  static i32 Level(i32 sfx, i32 handle) { return Driver(VoiceOf(sfx, handle)).level; }
};

TEST_F(LayerTest, WithoutADeviceSoundStaysUnavailableAndEveryCallIsHarmless) {
  struct {
    const char* name;
    bool open, cooperation;  // faults
  } cases[] = {{"no device", true, false}, {"no cooperation", false, true}};
  WriteSoundBanks({Tone(1, 100)});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceFaults(c.open, c.cooperation);
    testing::internal::CaptureStdout();
    EXPECT_EQ(SndInit(22050), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // no bank is loaded
    EXPECT_FALSE(PltAudioIsOpen());
    EXPECT_EQ(SndIsAvailable(), 0);
    // The switch of sound is not stored while sound is unavailable.
    OptSetOption(OPT_SOUND, 1);
    EXPECT_EQ(OptGetOption(OPT_SOUND), 0);
    // With every switch on all the same, nothing plays.
    for (u16 flag = OPT_SOUND; flag <= OPT_COMMENTARY; ++flag)
      if (!OptGetOption(flag)) OptToggleOption(flag);
    SndSetOutputFormat(44100, 6);
    EXPECT_EQ(SndPlayEffect(1, 0, 127, -2), 0);
    EXPECT_EQ(SndPlaySpeech(Phrase({Segment(Cosine(64, 441, 1000))}), 0), 0);
    SndStopSpeech();
    SndPoll();
    SndShutdown();
    EXPECT_EQ(PltAudioBufferCount(), 0u);
    OptToggleOption(OPT_SOUND);
    PltAudioSetFaults({});
  }
}

TEST_F(LayerTest, CallsBeforeTheStartAndAfterTheShutdownDoNothing) {
  for (u16 flag = OPT_SOUND; flag <= OPT_COMMENTARY; ++flag) OptToggleOption(flag);
  const SPEECH_SEGMENT* phrase = Phrase({Segment(Cosine(64, 441, 1000))});
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round ? "after the shutdown" : "before the start");
    SndPoll();
    SndSetOutputFormat(44100, 6);
    EXPECT_EQ(SndPlayEffect(1, 0, 127, -2), 0);
    EXPECT_EQ(SndPlaySpeech(phrase, 0), 0);
    SndStopSpeech();
    SndShutdown();
    EXPECT_EQ(SndIsAvailable(), 0);
    EXPECT_FALSE(PltAudioIsOpen());
    if (round == 0) {
      Start({Tone(1, 100)});
      EXPECT_EQ(SndIsAvailable(), 1);
      EXPECT_EQ(SndPlayEffect(1, 0, 127, -2), 1);
      SndShutdown();
    }
  }
}

TEST_F(LayerTest, EachSwitchSilencesItsOwnKindOnly) {
  Start({Tone(1, 5512)});
  const std::string speech = Segment(Cosine(8 * 5512, 300, 8000));
  struct {
    u16 option;
    i32 effect, phrase;
  } cases[] = {
      {OPT_SOUND_EFFECTS, 0, 1},
      {OPT_COMMENTARY, 1, 0},
      {OPT_SOUND, 0, 0},
      {OPT_MUSIC, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    voice_stop_all();
    OptSetOption(c.option, 0);
    EXPECT_EQ(SndPlayEffect(1, 0, 127, -2), c.effect);
    EXPECT_EQ(SndPlaySpeech(Phrase({speech}), 0), c.phrase);
    OptSetOption(c.option, 1);
  }
}

TEST_F(LayerTest, LevelsComeFromTheOptionsAtEveryCall) {
  Start({Tone(1, 5512)});
  const std::string speech = Segment(Cosine(8 * 5512, 300, 8000));
  struct {
    u16 master, effects, volume;
    i32 level;
  } effects[] = {
      {127, 127, 127, 127}, {0, 127, 127, 0},   {100, 100, 100, 62},
      {127, 64, 127, 64},   {64, 127, 127, 64}, {127, 127, 0, 0},
  };
  for (const auto& c : effects) {
    SCOPED_TRACE(testing::Message() << c.master << " " << c.effects << " " << c.volume);
    voice_stop_all();
    OptSetOption(OPT_MASTER_VOLUME, c.master);
    OptSetOption(OPT_EFFECTS_VOLUME, c.effects);
    ASSERT_EQ(SndPlayEffect(1, 0, c.volume, -2), 1);
    EXPECT_EQ(Level(1, -2), c.level);
    if (c.level == 0) {
      EXPECT_EQ(BufferInfo(Driver(VoiceOf(1)).buffer).volume, -10000);
    }
  }
  struct {
    u16 master, speech;
    i32 level;
  } phrases[] = {{127, 127, 127}, {64, 127, 64}, {127, 100, 100}, {0, 127, 0}, {100, 100, 78}};
  for (const auto& c : phrases) {
    SCOPED_TRACE(testing::Message() << c.master << " " << c.speech);
    OptSetOption(OPT_MASTER_VOLUME, c.master);
    OptSetOption(OPT_SPEECH_VOLUME, c.speech);
    ASSERT_EQ(SndPlaySpeech(Phrase({speech}), 0), 1);
    EXPECT_EQ(Level(SFX_SPEECH, 0), c.level);
  }
}

TEST_F(LayerTest, AnEmptyPhraseTouchesNoVoice) {
  Start({});
  const SPEECH_SEGMENT empty[] = {{0, nullptr}};
  EXPECT_EQ(SndPlaySpeech(empty, 0), -1);
  EXPECT_EQ(SndPlaySpeech(nullptr, 0), -1);
  for (u32 v = 0; v < VOICE_COUNT; ++v) {
    EXPECT_EQ(voice_get(v)->effect, -1);
    EXPECT_EQ(voice_get(v)->handle, -2);
  }
  // Speech plays although COMMENTS holds no entries.
  EXPECT_EQ(SndPlaySpeech(Phrase({Segment(Cosine(800, 441, 1000))}), 0), 1);
  EXPECT_EQ(Driver(VoiceOf(SFX_SPEECH, 0)).state, DS_PLAYING);
}

TEST_F(LayerTest, OnlyANewFormatPairStopsTheVoices) {
  EXPECT_EQ(SndGetOutputRate(), 0u) << "unavailable";
  Start({Tone(1, 5512)});
  EXPECT_EQ(SndGetOutputRate(), 22050u);
  ASSERT_EQ(SndPlayEffect(1, 0, 127, -2), 1);
  const u32 voice = static_cast<u32>(VoiceOf(1));
  SndSetOutputFormat(22050, 10);  // the pair of the start
  EXPECT_EQ(dsound_is_playing(voice), 1u);
  SndSetOutputFormat(22050, 60);
  EXPECT_EQ(dsound_is_playing(voice), 0u);
  ASSERT_EQ(SndPlayEffect(1, 0, 127, -2), 1);
  SndSetOutputFormat(22050, 60);
  EXPECT_EQ(dsound_is_playing(static_cast<u32>(VoiceOf(1))), 1u);
  // A rate of exactly 60 stands for the rate option's level, mapped onto 6..600.
  struct {
    u16 level;
    u32 rate;
  } cases[] = {{0, 6}, {33, 202}, {100, 600}, {50, 303}};
  u32 updates = 0;
  for (const auto& c : cases) {
    OptSetOption(OPT_RATE_LEVEL, c.level);
    SndSetOutputFormat(60, ++updates);
    EXPECT_EQ(dsound_output_rate(), c.rate) << c.level;
  }
  EXPECT_EQ(SndGetOutputRate(), 60u) << "the rate as given";
  SndShutdown();
  EXPECT_EQ(SndGetOutputRate(), 0u);
}

TEST_F(LayerTest, StoppingSpeechStopsEveryVoiceOfHandleZero) {
  Start({Tone(1, 5512)});
  ASSERT_EQ(SndPlayEffect(1, 0, 127, 0), 1);   // an effect given handle 0
  ASSERT_EQ(SndPlayEffect(1, 0, 127, -2), 1);  // one without
  ASSERT_EQ(SndPlaySpeech(Phrase({Segment(Cosine(8 * 5512, 300, 8000))}), 1), 1);
  SndStopSpeech();
  EXPECT_EQ(dsound_is_playing(0), 0u);
  EXPECT_EQ(dsound_is_playing(1), 1u);
  EXPECT_EQ(dsound_is_playing(2), 1u);  // the phrase of handle 1
}

// S5-F5: a phrase plays at most its first twenty segments; the slots past them do not exist.
TEST_F(LayerTest, APhraseOfMoreThanTwentySegmentsPlaysTheFirstTwenty) {
  Start({});
  std::vector<std::string> segments;
  for (u32 k = 0; k < 25; ++k) segments.push_back(Segment(Cosine(441 * 8, 441, 1000 + 500 * k)));
  ASSERT_EQ(SndPlaySpeech(Phrase(segments), 0), 1);
  EXPECT_EQ(sound_effect(SFX_SPEECH)->count, 20u);
  const i32 voice = VoiceOf(SFX_SPEECH, 0);
  Run(20 * 160 + 50);
  EXPECT_EQ(Driver(voice).state, DS_IDLE);
  const RUN heard = Heard();
  EXPECT_NEAR(static_cast<f64>(heard.end - heard.first), 20 * 7056, 20);
  // The last one heard is the twentieth.
  const f64 last = Rms(Channel(0, heard.end - 6900, 6800));
  EXPECT_NEAR(last, (1000 + 500 * 19) * 0.7088 / std::sqrt(2.0), 200);
}

// S5-F6: a segment too short to hold its starting state, or given a positive length, has no
// words: nothing of it is read (the 2 bytes here end their heap block) and it is skipped.
TEST_F(LayerTest, ASegmentShorterThanItsStateIsSkippedWithoutARead) {
  Start({});
  const std::string tone = Segment(Cosine(441 * 8, 441, 8000));
  std::vector<u8> two = {0x12, 0x34};
  const SPEECH_SEGMENT shorts[] = {
      {-2, two.data()},
      {5, two.data()},
      {-static_cast<i32>(tone.size()), reinterpret_cast<const u8*>(tone.data())},
      {0, nullptr}};
  ASSERT_EQ(SndPlaySpeech(shorts, 0), 1);
  EXPECT_EQ(sound_effect(SFX_SPEECH)->count, 3u);
  EXPECT_EQ(sound_sample(SFX_SPEECH_FIRST_SAMPLE)->length, 0u);
  EXPECT_EQ(sound_sample(SFX_SPEECH_FIRST_SAMPLE + 1)->length, 0u);
  // The third is the one that plays, at once.
  const i32 voice = VoiceOf(SFX_SPEECH, 0);
  EXPECT_EQ(Driver(voice).next_segment, 3u);
  EXPECT_EQ(Driver(voice).state, DS_PLAYING);
  // A phrase of nothing but short segments starts and ends at once.
  const SPEECH_SEGMENT only_short[] = {{-3, two.data()}, {0, nullptr}};
  ASSERT_EQ(SndPlaySpeech(only_short, 0), 1);
  EXPECT_EQ(Driver(voice).state, DS_IDLE);
}

// S5-F20: once their bank is loaded, the groups keep its rate; at an output of 44100 Hz a
// 22050 Hz effect plays at its own speed and its voice lasts as long as its sound.
TEST_F(LayerTest, AnEffectLastsAsLongAtEveryOutputRate) {
  Start({Tone(1, 2646, 441, 12000)});  // 21168 samples: 960 ms
  struct {
    u32 rate, updates;
  } formats[] = {{22050, 60}, {44100, 6}};
  for (const auto& f : formats) {
    SCOPED_TRACE(f.rate);
    SndSetOutputFormat(f.rate, f.updates);
    EXPECT_EQ(sound_group(GROUP_EFFECTS)->rate, 22050u);
    const size_t start = CapturedFrames();
    ASSERT_EQ(SndPlayEffect(1, 0, 127, -2), 1);
    const u32 voice = static_cast<u32>(VoiceOf(1));
    EXPECT_EQ(BufferInfo(Driver(static_cast<i32>(voice)).buffer).frequency, 22050u);
    Run(959);
    EXPECT_EQ(dsound_is_playing(voice), 1u);
    Run(1);
    EXPECT_EQ(dsound_is_playing(voice), 0u);
    Run(100);
    const std::vector<i16> left = Channel(0, start, CapturedFrames() - start);
    size_t last = left.size();
    while (last > 0 && left[last - 1] == 0) --last;
    EXPECT_NEAR(static_cast<f64>(last), 42336, 4);
    EXPECT_NEAR(Crossings(std::vector<i16>(left.begin(), left.begin() + static_cast<long>(last))),
                2 * 441 * 0.96, 2);
  }
}

// The effects test sound: a 1 kHz cosine at half scale of 11024 samples, a whole number of
// words (1378), so that it plays 22048 bytes from offset 2 of the voice's buffer.
class MixedOutputTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    cosine_ = Entry(1, Cosine(11024, 1000, 16384));
    source_rms_ = Rms(cosine_.code.decoded);
  }
  DEMO_BANK_ENTRY cosine_;
  f64 source_rms_ = 0;
};

TEST_F(MixedOutputTest, TheCapturedEffectHasItsLengthAndLevel) {
  struct {
    u16 master, effects_on;
    i32 result;
    f64 level;
  } cases[] = {{127, 1, 1, 0.7088}, {64, 1, 1, 0.3544}, {127, 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.master << " " << c.effects_on);
    SndShutdown();
    Start({cosine_});
    OptSetOption(OPT_MASTER_VOLUME, c.master);
    OptSetOption(OPT_SOUND_EFFECTS, c.effects_on);
    ASSERT_EQ(SndPlayEffect(SFX_SWISH_WOOD_2, 0, 127, 2), c.result);
    if (c.result) {
      EXPECT_EQ(Cursor(Driver(VoiceOf(1, 2)).buffer), 2u);
    }
    Run(600);
    const RUN heard = Heard();
    if (c.level == 0) {
      EXPECT_EQ(heard.end, 0u);  // silence
      continue;
    }
    EXPECT_NEAR(static_cast<f64>(heard.end - heard.first), 22048, 2);
    const std::vector<i16> left = Channel(0, heard.first, heard.end - heard.first);
    EXPECT_EQ(left, Channel(1, heard.first, heard.end - heard.first));
    EXPECT_NEAR(Rms(left) / source_rms_, c.level, c.level * 0.01);
  }
}

TEST_F(MixedOutputTest, ThroughSdlsDiskDriverTheEffectIsOneUnbrokenRun) {
  const std::string path = ::testing::TempDir() + "verdant_sound_disk.raw";
  setenv("VERDANT_AUDIO", "sdl", 1);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  setenv("VERDANT_AUDIO_LEAD", "500", 1);
  PltClockReset();  // the real clock
  Start({cosine_});
  ASSERT_EQ(PltAudioDeviceKind(), PLT_AUDIO_DEVICE_SDL);
  ASSERT_EQ(SndPlayEffect(SFX_SWISH_WOOD_2, 0, 127, 2), 1);
  for (u32 end = PltClockMs() + 1200; static_cast<i32>(PltClockMs() - end) < 0;) {
    SndPoll();
    PltClockWaitUntil(PltClockMs() + 10);
  }
  SndShutdown();
  for (const char* name :
       {"VERDANT_AUDIO", "SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "VERDANT_AUDIO_LEAD"})
    unsetenv(name);
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  std::vector<i16> out(bytes.size() / 2);
  std::copy(bytes.begin(), bytes.begin() + static_cast<long>(out.size() * 2),
            reinterpret_cast<char*>(out.data()));
  size_t first = out.size(), end = 0;
  for (size_t i = 0; i < out.size(); ++i)
    if (out[i] != 0) first = std::min(first, i / 2), end = i / 2 + 1;
  ASSERT_LT(first, end);
  EXPECT_NEAR(static_cast<f64>(end - first), 22048, 2);
  std::vector<i16> left, right;
  size_t gap = 0, longest = 0;
  for (size_t f = first; f < end; ++f) {
    left.push_back(out[2 * f]);
    right.push_back(out[2 * f + 1]);
    gap = out[2 * f] == 0 ? gap + 1 : 0;
    longest = std::max(longest, gap);
  }
  EXPECT_LE(longest, 2u);
  EXPECT_EQ(left, right);
  EXPECT_NEAR(Rms(left) / source_rms_, 0.7088, 0.7088 * 0.01);
}
}  // namespace
}  // namespace sound_test

// The sound driver on the virtual device: where a segment is placed, the chaining of a
// phrase's segments, pan and level, the output format and its fallbacks, the buffer made a
// second time, and the warning box of a failed play.
#include "audio/banks.h"
#include "platform/msgbox.h"
#include "sound_fixture.h"

namespace sound_test {
namespace {
// Plays small generated banks and phrases through the sound layer, then compares the driver's
// voice record with the device buffer behind it. Each test calls Start first, and those that need
// a failing device set its faults afterwards, so that the start itself succeeds. VoiceOf finds the
// voice that took a sound. Time passes only when a test moves the clock, so a state read right
// after a play is the state at its first instant.
class DriverTest : public SoundTest {};

TEST_F(DriverTest, ShortSegmentsPlayFromTheEndOfTheVoicesOwnBuffer) {
  // The second argument counts words, each decoding to 8 samples or 16 bytes. A segment that fits
  // the voice's 22050-byte buffer starts at 22050 minus its size: 1250 words are 20000 bytes, so
  // it starts at 2050. The 30000 bytes of 1875 words do not fit.
  Start({Tone(1, 1250), Tone(2, 1875), Tone(3, 1378), Tone(4, 1)});
  struct {
    i32 sfx;
    bool own;
    u32 offset, size;
  } cases[] = {
      {1, true, 2050, 22050},  // 20000 bytes
      {2, false, 0, 30000},    // a buffer of its own
      {3, true, 2, 22050},     // 22048 bytes
      {4, true, 22034, 22050},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sfx);
    ASSERT_EQ(SndPlayEffect(static_cast<u32>(c.sfx), 0, 127, -2), 1);
    const DS_VOICE& v = Driver(VoiceOf(c.sfx));
    EXPECT_EQ(v.state, DS_PLAYING);
    EXPECT_EQ(v.buffer == v.own_buffer, c.own);
    // The clock has not moved since the play, so the cursor still stands at the starting offset.
    EXPECT_EQ(Cursor(v.buffer), c.offset);
    EXPECT_EQ(BufferInfo(v.buffer).bytes, c.size);
  }
  // The voices' own buffers stay; the one made for the long segment goes when it stops.
  voice_stop_all();
  EXPECT_EQ(PltAudioBufferCount(), u32{DS_VOICES});
}

TEST_F(DriverTest, APhrasesSegmentsFollowOneAnotherAtThePollThatFindsTheLastStopped) {
  Start({});
  // Three segments of 160 ms (3528 samples), each at its own level.
  const f64 levels[3] = {4000, 12000, 24000};
  ASSERT_EQ(SndPlaySpeech(Phrase({Segment(Cosine(3528, 441, levels[0])),
                                  Segment(Cosine(3528, 441, levels[1])),
                                  Segment(Cosine(3528, 441, levels[2]))}),
                          0),
            1);
  const i32 voice = VoiceOf(SFX_SPEECH, 0);
  ASSERT_GE(voice, 0);
  const size_t start = CapturedFrames();
  for (u32 k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    Run(159);
    // next_segment is the index of the one to follow, so it is already 1 while the first plays.
    // After the last it stays at 3, the phrase's count.
    EXPECT_EQ(Driver(voice).next_segment, k);
    Run(1);  // this poll finds the buffer stopped
    EXPECT_EQ(Driver(voice).next_segment, k < 3 ? k + 1 : 3);
  }
  EXPECT_EQ(Driver(voice).state, DS_IDLE);
  Run(40);
  // Back to back: 3 x 7056 device frames without a gap, each at its level.
  const RUN heard = Heard();
  EXPECT_EQ(heard.first, start);
  EXPECT_NEAR(static_cast<f64>(heard.end - heard.first), 3 * 7056, 2);
  // A cosine can pass through zero on a sample, so up to two silent frames in a row are no gap.
  EXPECT_LE(LongestGap(heard.first, heard.end), 2u);
  for (u32 k = 0; k < 3; ++k) {
    // The window leaves out 100 frames at the front and 156 at the back, keeping the joins between
    // segments out of the measurement.
    const f64 rms = Rms(Channel(0, start + 7056 * k + 100, 6800));
    // 0.7088 is the centre pan's -299 hundredths of a decibel as a factor, and a cosine's RMS is
    // its peak over the root of 2: a level of 4000 gives about 2005.
    EXPECT_NEAR(rms, levels[k] * 0.7088 / std::sqrt(2.0), levels[k] * 0.02) << k;
  }
}

TEST_F(DriverTest, PanAndLevelGoThroughThePanLawAndTheAttenuationTable) {
  Start({Tone(1, 5512)});
  struct {
    i32 pan, level;
    i32 volume, buffer_pan;
  } cases[] = {
      {0, 127, -299, 0}, {-128, 127, -124, -492}, {128, 127, -124, 492}, {0, 64, -901, 0},
      {0, 0, -10000, 0}, {-256, 127, -299, 0},    {300, 127, -124, 492},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pan << " " << c.level);
    voice_stop_all();
    // Called below SndPlayEffect, so the option volumes do not scale the level under test.
    ASSERT_EQ(voice_play_effect(1, c.pan, c.level, -2), 1u);
    const PLT_AUDIO_BUFFER_INFO info = BufferInfo(Driver(VoiceOf(1)).buffer);
    EXPECT_EQ(info.volume, c.volume);
    EXPECT_EQ(info.pan, c.buffer_pan);
  }
  // These values are 2000 x log10(level / 127) with the fraction dropped: 32 gives -1197.3, so
  // -1197. Level 128 would come out above zero and is held at 0.
  EXPECT_EQ(dsound_attenuation(1), -4207);
  EXPECT_EQ(dsound_attenuation(32), -1197);
  EXPECT_EQ(dsound_attenuation(63), -608);
  EXPECT_EQ(dsound_attenuation(100), -207);
  EXPECT_EQ(dsound_attenuation(128), 0);
}

TEST_F(DriverTest, ANewOutputRateStopsEveryVoiceAndMakesNewBuffers) {
  Start({Tone(1, 5512)});
  ASSERT_EQ(SndPlayEffect(1, 0, 127, -2), 1);
  const i32 voice = VoiceOf(1);
  // Kept from before the change, to show below that the old buffer is gone from the device.
  const u32 old_buffer = Driver(voice).own_buffer;
  EXPECT_EQ(BufferInfo(old_buffer).frequency, 22050u);
  SndSetOutputFormat(44100, 6);
  EXPECT_EQ(Driver(voice).state, DS_IDLE);
  EXPECT_EQ(dsound_is_playing(static_cast<u32>(voice)), 0u);
  EXPECT_EQ(dsound_output_rate(), 44100u);
  EXPECT_EQ(dsound_update_rate(), 3u);  // half the value given
  PLT_AUDIO_BUFFER_INFO gone{};
  EXPECT_NE(PltAudioGetBufferInfo(old_buffer, &gone), PLT_AUDIO_OK);
  for (u32 v = 0; v < DS_VOICES; ++v)
    EXPECT_EQ(BufferInfo(dsound_voice(v)->own_buffer).frequency, 44100u) << v;
  ASSERT_EQ(SndPlayEffect(1, 0, 127, -2), 1);
  // Still 16 bytes a word: the segment is not resampled to the new output rate.
  EXPECT_EQ(BufferInfo(Driver(VoiceOf(1)).buffer).bytes, 5512u * 16);
}

TEST_F(DriverTest, ThePrimaryFormatFallsBackFromBitsToRates) {
  Start({});
  const struct {
    std::vector<PLT_AUDIO_FORMAT> refused;
    u32 rate, bits;
  } cases[] = {
      {{}, 22050, 16},
      {{{16, 0}}, 22050, 8},
      {{{16, 22050}, {8, 22050}}, 11025, 16},
      {{{16, 22050}, {8, 22050}, {16, 11025}, {8, 11025}, {16, 44100}}, 44100, 8},
  };
  // Asking for the current pair again changes nothing, so each case needs a new update value to
  // have the primary format set again.
  u32 updates = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refused.size());
    PLT_AUDIO_FAULTS faults;
    faults.refused_primaries = c.refused;
    PltAudioSetFaults(faults);
    SndSetOutputFormat(22050, ++updates);
    const PLT_AUDIO_PRIMARY primary = PltAudioGetPrimary();
    EXPECT_EQ(primary.rate, c.rate);
    EXPECT_EQ(primary.bits, c.bits);
    EXPECT_EQ(primary.channels, 1u);
    EXPECT_TRUE(primary.playing);
    EXPECT_EQ(dsound_output_rate(), 22050u);  // the rate asked for, whatever the primary's
  }
}

TEST_F(DriverTest, ABufferMadeASecondTimeTurnsTheFrequencySwitchOff) {
  Start({Tone(2, 1875)});
  PLT_AUDIO_FAULTS faults;
  // Effect 2 is too long for the voice's own buffer, so playing it creates one. That first
  // creation fails, and the second attempt succeeds with the switch off.
  faults.failed_creations = 1;
  PltAudioSetFaults(faults);
  EXPECT_TRUE(dsound_frequency_switch());
  ASSERT_EQ(SndPlayEffect(2, 0, 127, -2), 1);
  EXPECT_FALSE(dsound_frequency_switch());
  EXPECT_EQ(Driver(VoiceOf(2)).state, DS_PLAYING);
  // With the switch off, and every creation failing, the long segment silences its voice only.
  faults.failed_creations = 2;
  PltAudioSetFaults(faults);
  // The result is still 1: it does not tell whether the driver could make the sound audible.
  ASSERT_EQ(SndPlayEffect(2, 0, 127, -2), 1);
  EXPECT_EQ(Driver(VoiceOf(2)).state, DS_IDLE);
}

TEST_F(DriverTest, AFailedPlayShowsTheWarningBoxAndTheVoiceRunsToItsEndTime) {
  Start({Tone(1, 441)});  // 160 ms
  struct {
    u32 error;
    const char* text;
  } cases[] = {
      {0x88780096, "Buffer lost and must be restored"},
      {0x12345678, "Undetermined error"},
      {0x80004005, "Undetermined error"},
      {0x8878000A, "Requested resources already in use"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    PltMsgBoxReset();
    PLT_AUDIO_FAULTS faults;
    faults.play_error = c.error;
    PltAudioSetFaults(faults);
    testing::internal::CaptureStderr();
    ASSERT_EQ(SndPlayEffect(1, 0, 127, -2), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(PltMsgBoxHistory().size(), 1u);
    EXPECT_EQ(PltMsgBoxHistory()[0].caption, "DS3D Warning");
    EXPECT_EQ(PltMsgBoxHistory()[0].text, c.text);
    EXPECT_EQ(PltMsgBoxHistory()[0].type, MBX_OK | MBX_ICONEXCLAMATION);
    EXPECT_NE(err.find(c.text), std::string::npos);
    const u32 voice = static_cast<u32>(VoiceOf(1));
    // Playing is judged by the end time, not by the device: 441 words are 3528 samples, 160 ms at
    // 22050 Hz, and the clock alone ends it, without a poll.
    EXPECT_EQ(dsound_is_playing(voice), 1u);
    PltClockAdvance(160);
    EXPECT_EQ(dsound_is_playing(voice), 0u);
    voice_stop_all();
  }
}

TEST_F(DriverTest, ABufferThatCannotBeLockedSilencesItsVoiceOnly) {
  Start({Tone(1, 441), Tone(2, 441)});
  ASSERT_EQ(SndPlayEffect(1, 0, 127, -2), 1);
  PLT_AUDIO_FAULTS faults;
  // Set only after effect 1 has its data, so the failing lock meets effect 2 alone.
  faults.lock_error = PLT_AUDIO_ERR_INVALID_CALL;
  PltAudioSetFaults(faults);
  ASSERT_EQ(SndPlayEffect(2, 0, 127, -2), 1);
  EXPECT_EQ(Driver(VoiceOf(2)).state, DS_IDLE);
  EXPECT_EQ(Driver(VoiceOf(1)).state, DS_PLAYING);
}

TEST_F(DriverTest, WithNothingPlayingThePollStillPumpsTheDevice) {
  Start({Tone(1, 441)});
  const size_t frames = CapturedFrames();
  SndPoll();
  SndPoll();
  EXPECT_EQ(CapturedFrames(), frames);
  PltClockAdvance(1);
  SndPoll();
  // 1 ms at 44100 Hz is 44.1 frames, cut to 44; the 11 ms in all below make 485.1, cut to 485.
  EXPECT_EQ(CapturedFrames(), frames + 44);
  PltClockAdvance(10);
  SndPoll();
  EXPECT_EQ(CapturedFrames(), frames + 485);
}
}  // namespace
}  // namespace sound_test

// Damaged sound files through the corruption harness: a sample bank of three samples, a
// speech segment and a stream of two parts, each cut, with its fields at their edge values and
// randomly changed. Each is refused as its loader defines, or what it loaded is used to the
// end: every registered sample played out, the segment spoken, the stream refilled for 30 s
// with a queue and a near-end query. The sanitizers catch a read or write outside a block.
#include <string>
#include <vector>

#include "audio/adpcm.h"
#include "audio/banks.h"
#include "audio/datafile.h"
#include "audio/stream.h"
#include "core/error.h"
#include "corruption.h"
#include "sound_fixture.h"
#include "tools/kit/sound/sound.h"
#include "tools/kit/sound/stream.h"

namespace sound_test {
namespace {
const char kBank[] = "SFX/PHYSICAL.22C";

class SoundCorruptionTest : public SoundTest {
 protected:
  // Sound started without its capture (the cases play minutes of it), 44100 Hz out.
  void StartQuiet() {
    Start({});
    PltAudioKeepCapture(false);
    SndSetOutputFormat(44100, 6);
  }
  // Polls the sound, the clock moving on, until no voice of the driver plays (at most ms).
  static void PlayOut(u32 ms) {
    auto playing = [] {
      for (u32 v = 0; v < DS_VOICES; ++v)
        if (dsound_is_playing(v)) return true;
      return false;
    };
    for (u32 t = 0; t < ms && playing(); t += 10) {
      PltClockAdvance(10);
      SndPoll();
    }
  }
};

// Samples 3, 17 and 40 of PHYSICAL (an effect's, another's, and a speech slot's).
std::vector<DEMO_BANK_ENTRY> ThreeSamples() {
  return {Tone(3, 6), Tone(17, 4, 880), Tone(40, 5, 220)};
}

// The bank's head, and each entry's head and starting state.
std::vector<CORRUPT_FIELD> BankFields(const std::vector<DEMO_BANK_ENTRY>& entries) {
  std::vector<CORRUPT_FIELD> fields;
  for (size_t at : {0, 4, 8, 12, 16}) fields.push_back({"bank head word", at, 4, CORRUPT_INTEGER});
  size_t at = SOUND_BANK_HEAD;
  for (const DEMO_BANK_ENTRY& e : entries) {
    const std::string n = " of entry " + std::to_string(e.number);
    for (const char* name : {"number", "size", "kept word", "channels", "packed flag"}) {
      fields.push_back({name + n, at, 4, CORRUPT_INTEGER});
      at += 4;
    }
    fields.push_back({"starting sample" + n, at, 2, CORRUPT_INTEGER});
    fields.push_back({"starting step index" + n, at + 2, 2, CORRUPT_INTEGER});
    at += 4 + 4 * e.code.words.size();
  }
  return fields;
}

// A refused bank's fatal text names its file; a bank that loads has every sample within its
// block and plays each of them to its end.
TEST_F(SoundCorruptionTest, ADamagedBankIsFatalNamingItsFileOrPlaysEverySample) {
  const std::vector<DEMO_BANK_ENTRY> entries = ThreeSamples();
  const std::string valid = DemoBuildBank(entries);
  u32 refused = 0, played = 0;
  WriteSoundBanks({});
  CorruptRun(CorruptCases(valid, BankFields(entries), 400, 45001), [&](const CORRUPT_CASE& c) {
    SCOPED_TRACE(c.what);
    WriteFile(kBank, c.bytes);
    const std::string refusal = CorruptFatalText([&] {
      ASSERT_EQ(SndInit(22050), 1);
      const SOUND_BLOCK* block = load_data_file(dsound_bank_file(0, 22050, 1));
      for (u32 n = 0; n < SOUND_SAMPLES; ++n) {
        const SAMPLE_INFO* s = sound_sample(n);
        if (!s->data) continue;
        const u8* first = reinterpret_cast<const u8*>(s->data);
        ASSERT_GE(first, block->data);
        ASSERT_LE(first + u64{s->length} * 4, block->data + block->size);
        ASSERT_LE(s->step_index, ADPCM_MAX_INDEX);
      }
      for (u16 flag = OPT_SOUND; flag <= OPT_COMMENTARY; ++flag) OptSetOption(flag, 1);
      // The speech effect plays the samples of all twenty slots.
      sound_set_speech_count(SFX_MAX_SEGMENTS);
      for (i32 sfx = 0; sfx <= SFX_SPEECH; ++sfx) {
        SndPlayEffect(static_cast<u32>(sfx), 0, 127, VOICE_NO_HANDLE);
        PlayOut(5000);
      }
      SndShutdown();
    });
    SndShutdown();  // also after a refusal
    if (refusal.empty()) {
      ++played;
    } else {
      ++refused;
      EXPECT_NE(refusal.find(kBank), std::string::npos) << refusal;
    }
    if (c.bytes == valid) {
      EXPECT_EQ(refusal, "");
    }
  });
  EXPECT_GT(refused, 0u);
  EXPECT_GT(played, 1u);
}

// A speech segment is played as far as its length allows: nothing is read past it (the copy
// is a block of its exact size), a segment shorter than its state is skipped, and a starting
// index above 60 decodes as 60.
TEST_F(SoundCorruptionTest, ADamagedSpeechSegmentPlaysWithinItsLength) {
  StartQuiet();
  const std::string valid = Segment(Cosine(80, 300, 9000));
  const std::vector<CORRUPT_FIELD> fields = {{"starting sample", 0, 2, CORRUPT_INTEGER},
                                             {"starting step index", 2, 2, CORRUPT_INTEGER}};
  CorruptRun(CorruptCases(valid, fields, 400, 45002), [&](const CORRUPT_CASE& c) {
    SCOPED_TRACE(c.what);
    const std::unique_ptr<u8[]> bytes = CorruptExactCopy(c.bytes);
    // The segment alone, and after a whole one and before a segment of its first 3 bytes.
    const SPEECH_SEGMENT phrase[] = {
        {-static_cast<i32>(valid.size()), reinterpret_cast<const u8*>(valid.data())},
        {-static_cast<i32>(c.bytes.size()), bytes.get()},
        {c.bytes.size() < 3 ? 0 : -3, bytes.get()},
        {0, nullptr}};
    u32 started = 0;
    EXPECT_EQ(CorruptFatalText([&] {
                for (const SPEECH_SEGMENT* list : {phrase + 1, phrase + 0}) {
                  if (list[0].count == 0) continue;
                  started += SndPlaySpeech(list, 0) == 1;
                  PlayOut(5000);
                }
              }),
              "");
    // A phrase with a whole segment always starts.
    EXPECT_GE(started, 1u);
    const SAMPLE_INFO* slot = sound_sample(SFX_SPEECH_FIRST_SAMPLE + 1);
    if (c.bytes.size() < 4) {
      EXPECT_EQ(slot->data, nullptr);
    } else {
      EXPECT_EQ(slot->length, (c.bytes.size() - 4) / 4);
      EXPECT_LE(slot->step_index, ADPCM_MAX_INDEX);
    }
  });
}

// A stream of two parts: a short header is fatal 78; any other damage to the header plays
// nothing and says nothing; damaged block data is noise within the ring and the read buffer.
TEST_F(SoundCorruptionTest, ADamagedStreamEndsInTheReadErrorPlaysNothingOrPlaysWithinItsRing) {
  std::vector<i16> pcm(2 * 64 + 96);
  for (size_t k = 0; k < pcm.size(); ++k)
    pcm[k] = static_cast<i16>(std::lround(7000 * std::sin(2 * kPi * 440 * k / 44100)));
  std::string valid;
  ASSERT_TRUE(DemoBuildStream(pcm, 64, 2, 96, 1, &valid));
  const std::vector<CORRUPT_FIELD> fields = {
      {"magic", 0, 4, CORRUPT_INTEGER},  {"count0", 4, 2, CORRUPT_INTEGER},
      {"count1", 6, 2, CORRUPT_INTEGER}, {"size0", 8, 4, CORRUPT_INTEGER},
      {"size1", 12, 4, CORRUPT_INTEGER}, {"lead word of block 0", 16, 4, CORRUPT_INTEGER}};
  const std::string read_error = ErrGetText(EC_AMBIENT_READ);
  u32 refused = 0, played = 0;
  StartQuiet();
  CorruptRun(CorruptCases(valid, fields, 300, 45003), [&](const CORRUPT_CASE& c) {
    SCOPED_TRACE(c.what);
    WriteFile("SFX/CASE.AM4", c.bytes);
    bool opened = false;
    u32 refills = 0;
    const std::string refusal = CorruptFatalText([&] {
      SndPlayStream("sfx\\case.am4", STREAM_MUSIC, 1, 0);
      opened = SndStreamState().open != 0;
      const u32 first = SndStreamRefillCount();
      u32 out = 0;
      bool queued = false;
      for (u32 t = 0; t < 30000; t += 50) {
        PltClockAdvance(50);
        SndServiceStreams();
        if (t >= 10000 && !queued) queued = SndQueueStream("sfx\\case.am4", 0, &out) == 1;
        SndStreamNearEnd(1.0f, &out);
      }
      refills = SndStreamRefillCount() - first;
      SndStopStream();
    });
    if (c.bytes.size() < STREAM_HEADER_BYTES) {
      EXPECT_EQ(refusal, read_error);
      return;
    }
    EXPECT_EQ(refusal, "");
    const AM4_HEADER header = SndReadStreamHeader(reinterpret_cast<const u8*>(c.bytes.data()));
    const bool playable = SndStreamHeaderValid(header, c.bytes.size()) != 0;
    EXPECT_EQ(opened, playable);
    if (playable) {
      ++played;
      EXPECT_GT(refills, 0u);
    } else {
      ++refused;
      EXPECT_EQ(refills, 0u);
    }
    if (c.bytes == valid) {
      EXPECT_TRUE(playable);
    }
  });
  EXPECT_GT(refused, 0u);
  EXPECT_GT(played, 1u);
}

// The largest block a stream may hold decodes to 524288 bytes and plays; a word more is refused.
TEST_F(SoundCorruptionTest, AStreamBlockOfTheLargestDecodedSizePlaysAndOneWordMoreDoesNot) {
  StartQuiet();
  const u32 largest = (STREAM_MAX_BLOCK_DECODED + 16) / 4;
  for (u32 size : {largest, largest + 4}) {
    SCOPED_TRACE(size);
    std::string bytes;
    DemoPut32(&bytes, STREAM_MAGIC);
    DemoPut16(&bytes, 1);
    DemoPut16(&bytes, 0);
    DemoPut32(&bytes, size);
    DemoPut32(&bytes, 0);
    for (u32 k = 0; k < size; ++k) bytes += static_cast<char>(k * 2654435761u >> 24);
    WriteFile("SFX/LARGEST.AM4", bytes);
    const u32 refills = SndStreamRefillCount();
    EXPECT_EQ(CorruptFatalText([] {
                SndPlayStream("sfx\\largest.am4", STREAM_MUSIC, 1, 0);
                for (u32 t = 0; t < 12000; t += 50) {
                  PltClockAdvance(50);
                  SndServiceStreams();
                }
              }),
              "");
    EXPECT_EQ(SndStreamState().open, size == largest ? 1u : 0u);
    EXPECT_EQ(SndStreamRefillCount() > refills, size == largest);
    SndStopStream();
  }
}
}  // namespace
}  // namespace sound_test

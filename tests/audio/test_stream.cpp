// The music and ambient stream on the virtual device: block order and looping, the stop of a
// play-once stream (also past the end of the ring), refills after a stall, the ahead limit,
// the queue and near-end calls, the volumes and rates, the refill inside the file layer's
// reads, damaged files, and the installation's generated streams and their block boundaries.
#include <cmath>
#include <cstring>
#include <functional>

#include "audio/stream.h"
#include "core/files.h"
#include "sound_fixture.h"
#include "tools/kit/sound/stream.h"

namespace sound_test {
namespace {
struct FIXTURE_FILE {
  std::string bytes;
  std::vector<std::vector<i16>> blocks;  // decoded, in file order
};

// A stream of count0 blocks of samples0 samples and count1 of samples1, each block a tone of
// its own pitch.
FIXTURE_FILE MakeStream(u32 samples0, u32 count0, u32 samples1, u32 count1, u32 seed = 0) {
  std::vector<i16> pcm;
  for (u32 b = 0; b < count0 + count1; ++b) {
    const u32 n = b < count0 ? samples0 : samples1;
    const f64 hz = 150 + 37 * ((b + seed) % 29);
    for (u32 k = 0; k < n; ++k)
      pcm.push_back(static_cast<i16>(std::lround(6000 * std::sin(2 * kPi * hz * k / 44100))));
  }
  FIXTURE_FILE f;
  EXPECT_TRUE(DemoBuildStream(pcm, samples0, count0, samples1, count1, &f.bytes));
  EXPECT_TRUE(DemoDecodeStream(f.bytes, &f.blocks));
  return f;
}

// The blocks' samples in play order: the first part each pass, then the second.
std::vector<i16> Sequence(const FIXTURE_FILE& f, size_t count, bool loop) {
  std::vector<i16> out;
  while (out.size() < count) {
    for (const auto& b : f.blocks) out.insert(out.end(), b.begin(), b.end());
    if (!loop) break;
  }
  out.resize(count, 0);
  return out;
}

// Power of the 1 ms window of `width` samples centred on `at`, the sound taken as a loop.
f64 WindowPower(const std::vector<f64>& s, i64 at, i64 width) {
  const i64 n = static_cast<i64>(s.size());
  f64 sum = 0;
  for (i64 k = at - width / 2; k < at - width / 2 + width; ++k) sum += s[((k % n) + n) % n];
  return sum / static_cast<f64>(width);
}

// The decoded stream (its blocks in order, played as a loop) against the sound it was written
// from, at every block boundary. No gap: the 1 ms windows centred on the boundary and either
// side of it each keep at least a quarter of the sound's power there (-6 dB), and the centred
// one lies at most 6 dB further below the two beside it than it does in the sound. No click:
// the step across the boundary is at most a sixteenth of the sound's peak there.
void ExpectSeamlessBoundaries(const std::vector<i16>& sound,
                              const std::vector<std::vector<i16>>& blocks, u32 rate) {
  std::vector<f64> decoded_power, sound_power;
  std::vector<i16> decoded;
  std::vector<i64> boundaries;
  for (const auto& b : blocks) {
    boundaries.push_back(static_cast<i64>(decoded.size()));
    decoded.insert(decoded.end(), b.begin(), b.end());
  }
  ASSERT_EQ(decoded.size(), sound.size());
  f64 mean = 0;
  for (size_t k = 0; k < sound.size(); ++k) {
    decoded_power.push_back(static_cast<f64>(decoded[k]) * decoded[k]);
    sound_power.push_back(static_cast<f64>(sound[k]) * sound[k]);
    mean += sound_power.back() / static_cast<f64>(sound.size());
  }
  const i64 width = rate / 1000, n = static_cast<i64>(sound.size());
  const f64 floor = mean * 1e-3;  // silence is not a gap
  auto level = [&](const std::vector<f64>& power, i64 at) {
    return 10 * std::log10(WindowPower(power, at, width) + floor);
  };
  for (i64 b : boundaries) {
    SCOPED_TRACE(testing::Message() << "boundary at sample " << b);
    f64 heard[3], made[3];  // dB, the windows 1 ms before, at and 1 ms after the boundary
    for (i64 i = 0; i < 3; ++i) {
      heard[i] = level(decoded_power, b + (i - 1) * width);
      made[i] = level(sound_power, b + (i - 1) * width);
      EXPECT_GE(heard[i], made[i] - 6) << "window " << i - 1;
    }
    EXPECT_GE(heard[1] - (heard[0] + heard[2]) / 2, made[1] - (made[0] + made[2]) / 2 - 6);
    i32 peak = 0;
    for (i64 k = b - width; k < b + width; ++k)
      peak = std::max(peak, std::abs(i32{sound[static_cast<size_t>((k + n) % n)]}));
    const i32 step =
        decoded[static_cast<size_t>(b)] - decoded[static_cast<size_t>((b - 1 + n) % n)];
    EXPECT_LE(std::abs(step), 8 + peak / 16);
  }
}

class StreamTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    Start({});
    SndSetOutputFormat(44100, 6);
  }
  void TearDown() override {
    SndStopStream();
    SoundTest::TearDown();
  }
  // Writes the file into "SFX\" and plays it (ambient unless told otherwise); the capture's
  // frame where it begins.
  size_t Play(const std::string& name, const FIXTURE_FILE& f, u16 loop, u16 limit,
              u16 kind = STREAM_AMBIENT) {
    WriteFile("SFX/" + name, f.bytes);
    PltAudioDeviceClock();  // the capture up to now
    const size_t start = CapturedFrames();
    SndPlayStream(("sfx\\" + name).c_str(), kind, loop, limit);
    return start;
  }
  // Moves the clock on, servicing the stream every `every` ms.
  static void Pump(u32 ms, u32 every = 17) {
    for (u32 t = 0; t < ms; t += every) {
      PltClockAdvance(every);
      SndServiceStreams();
    }
  }
  static u32 Ahead() {
    const SND_STREAM_STATE s = SndStreamState();
    const i32 d = s.write_position - static_cast<i32>(Cursor(s.buffer));
    return static_cast<u32>(d < 0 ? d + static_cast<i32>(STREAM_RING_BYTES) : d);
  }
  // The capture from `start` must be the sequence, sample for sample.
  static void ExpectHeard(size_t start, const std::vector<i16>& expected) {
    PltAudioDeviceClock();
    const std::vector<i16> heard = Channel(0, start, expected.size());
    ASSERT_EQ(heard.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k)
      ASSERT_EQ(heard[k], expected[k]) << "at sample " << k;
  }
};

TEST_F(StreamTest, BlocksPlayInFileOrderAndLoopWithoutAGap) {
  struct {
    const char* name;
    u32 count0, count1;
  } cases[] = {{"three and one", 3, 1}, {"first part only", 3, 0}, {"a single block", 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FIXTURE_FILE f = MakeStream(4000, c.count0, 2400, c.count1);
    const size_t start = Play("loop.am4", f, 1, 0);
    Pump(2000);
    const size_t heard = CapturedFrames() - start;
    ExpectHeard(start, Sequence(f, heard, true));
    EXPECT_EQ(SndStreamState().end_position % (2 * (4000 * c.count0 + 2400 * c.count1)), 0);
    SndStopStream();
  }
}

TEST_F(StreamTest, APlayOnceStreamStopsAfterItsLastBlockAlsoPastTheRingsEnd) {
  // 80000 bytes a block: with 14 the last is split at the ring's end; with 15 the last lies
  // just past the wrap while the play cursor is still far above it.
  for (u32 count : {2u, 14u, 15u}) {
    SCOPED_TRACE(count);
    i16 handles = 0, streams = 0;
    FilGetOpenCounts(&handles, &streams);
    const FIXTURE_FILE f = MakeStream(40000, count, 0, 0);
    const size_t start = Play("once.am4", f, 0, 0);
    const size_t total = size_t{40000} * count;
    Pump(static_cast<u32>(total * 1000 / 44100) - 100);
    EXPECT_EQ(SndStreamState().open, 1u);  // not cut short
    Pump(1000);
    EXPECT_EQ(SndStreamState().open, 0u);
    ExpectHeard(start, Sequence(f, total + 4000, false));
    i16 handles_after = 0, streams_after = 0;
    FilGetOpenCounts(&handles_after, &streams_after);
    EXPECT_EQ(handles_after, handles);
    EXPECT_EQ(PltAudioBufferCount(), u32{DS_VOICES});  // only the voices' own buffers
  }
}

TEST_F(StreamTest, AStallIsMadeUpSampleForSample) {
  const FIXTURE_FILE f = MakeStream(132296, 10, 0, 0);  // 30 s
  const size_t start = Play("long.am4", f, 1, 0);
  Pump(5000);
  PltClockAdvance(3000);
  Pump(25000);
  ExpectHeard(start, Sequence(f, CapturedFrames() - start, true));
}

TEST_F(StreamTest, TheAheadLimitKeepsAtMostTheTargetAndOneBlockBuffered) {
  const FIXTURE_FILE f = MakeStream(20000, 6, 0, 0);
  for (u16 low : {0, 1}) {
    SCOPED_TRACE(low);
    SndSetStreamLowLatency(low);
    EXPECT_EQ(SndStreamTarget(), low ? 1.5f : 4.0f);
    const size_t start = Play("ahead.am4", f, 1, 1);
    u32 most = 0;
    for (int i = 0; i < 400; ++i) {
      Pump(17);
      most = std::max(most, Ahead());
    }
    EXPECT_LE(most, static_cast<u32>(SndStreamTarget() * STREAM_BYTES_PER_SECOND) + 40000);
    EXPECT_GT(most, static_cast<u32>(SndStreamTarget() * STREAM_BYTES_PER_SECOND) - 40000);
    ExpectHeard(start, Sequence(f, CapturedFrames() - start, true));
    SndStopStream();
  }
  SndSetStreamLowLatency(0);
}

TEST_F(StreamTest, AQueuedFileFollowsAtAPassBoundaryAndNearEndCountsToIt) {
  // A pass of 6 s, longer than the 4 s kept ahead, and a short file to follow it.
  const FIXTURE_FILE first = MakeStream(88200, 3, 0, 0), second = MakeStream(6000, 2, 0, 0, 7);
  WriteFile("SFX/NEXT.AM4", second.bytes);
  u32 out = 12345, near = 0;
  const size_t start = Play("first.am4", first, 1, 1);
  EXPECT_EQ(SndStreamNearEnd(1.0f, &near), 1);  // no end yet to wait for
  EXPECT_EQ(near, 0u);
  // In the middle of the pass nothing changes.
  const SND_STREAM_STATE before = SndStreamState();
  ASSERT_NE(before.counter, 0u);
  EXPECT_EQ(SndQueueStream("sfx\\next.am4", 0, &out), 0);
  EXPECT_EQ(out, 12345u);
  EXPECT_EQ(SndStreamState().write_position, before.write_position);
  // At the boundary: the distance to the write position, in samples.
  while (SndStreamState().end_position == -1) Pump(17);
  SND_STREAM_STATE s = SndStreamState();
  u32 play = Cursor(s.buffer);
  ASSERT_EQ(s.counter, 0u);
  ASSERT_EQ(s.write_position, 2 * 3 * 88200);  // one pass, the ring not yet wrapped
  EXPECT_EQ(SndQueueStream("sfx\\next.am4", 1, &out), 1);
  EXPECT_EQ(out, (static_cast<u32>(s.write_position) - play) / 4);
  Pump(7000);
  std::vector<i16> expected = Sequence(first, 3 * 88200, false);
  const std::vector<i16> next = Sequence(second, 36000, true);
  expected.insert(expected.end(), next.begin(), next.end());
  ExpectHeard(start, expected);
  // Near-end: 0 while more than a second is left before the end position, then 1.
  Play("first.am4", first, 1, 1);
  while (SndStreamState().end_position == -1) Pump(17);
  EXPECT_EQ(SndStreamNearEnd(1.0f, &near), 0);
  while (SndStreamNearEnd(1.0f, &near) == 0) Pump(17);
  EXPECT_EQ(near, 44100u);
  s = SndStreamState();
  play = Cursor(s.buffer);
  EXPECT_LE(static_cast<u32>(s.end_position) - play, STREAM_BYTES_PER_SECOND);
  EXPECT_GT(static_cast<u32>(s.end_position) - play, STREAM_BYTES_PER_SECOND - 3000);
  // With the music switch off a music stream opens but never plays.
  SndStopStream();
  OptSetOption(OPT_MUSIC, 0);
  Play("first.am4", first, 1, 0, STREAM_MUSIC);
  near = 0;
  EXPECT_EQ(SndStreamNearEnd(1.0f, &near), 1);
  EXPECT_EQ(near, 0u);
  u32 status = 0;
  PltAudioGetStatus(SndStreamState().buffer, &status);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(SndStreamState().open, 1u);
}

TEST_F(StreamTest, TheSlidersOfTheStreamsKindSetItsVolume) {
  const FIXTURE_FILE f = MakeStream(8000, 2, 0, 0);
  Play("music.am4", f, 1, 0, STREAM_MUSIC);
  const u32 buffer = SndStreamState().buffer;
  EXPECT_EQ(BufferInfo(buffer).volume, dsound_attenuation(63));  // music at half level
  EXPECT_EQ(BufferInfo(buffer).volume, -608);
  OptSetOption(OPT_MUSIC_VOLUME, 64);
  const i32 moved = BufferInfo(buffer).volume;
  EXPECT_EQ(moved, dsound_attenuation(32));
  OptSetOption(OPT_AMBIENT_VOLUME, 20);
  EXPECT_EQ(BufferInfo(buffer).volume, moved);
  SndSetStreamVolume(OPT_MUSIC_VOLUME, 0);
  EXPECT_EQ(BufferInfo(buffer).volume, -10000);
  SndStopStream();
  OptSetOption(OPT_AMBIENT_VOLUME, 127);
  Play("ambient.am4", f, 1, 0);
  EXPECT_EQ(BufferInfo(SndStreamState().buffer).volume, 0);
}

TEST_F(StreamTest, AStreamPlaysAtTheRateItsNameStates) {
  struct {
    const char* name;
    u32 rate;
  } cases[] = {{"x.am2", 22050}, {"x.am4", 44100}, {"x.am0", 44100}, {"x.raw", 44100}};
  const FIXTURE_FILE f = MakeStream(8000, 2, 0, 0);
  EXPECT_EQ(SndStreamRateOfName("SFX\\AMB01.AM2"), 22050u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t start = Play(c.name, f, 1, 0);
    const u32 buffer = SndStreamState().buffer;
    EXPECT_EQ(BufferInfo(buffer).frequency, c.rate);
    Pump(1003);
    EXPECT_NEAR(Cursor(buffer), 2 * c.rate * (CapturedFrames() - start) / 44100, 4);
    SndStopStream();
  }
}

TEST_F(StreamTest, TheLowLatencyPollRefillsInsideOtherReadsAndNeverNests) {
  const FIXTURE_FILE f = MakeStream(40000, 8, 0, 0);
  std::string other(3 << 20, 0);
  for (size_t k = 0; k < other.size(); ++k) other[k] = static_cast<char>(k * 131 + (k >> 13));
  WriteFile("BIG.DAT", other);
  SndSetStreamLowLatency(1);
  const size_t start = Play("ll.am4", f, 1, 0);
  // A refill reads a block in 8192-byte pieces, polling between them: one block per call.
  u32 refills = SndStreamRefillCount();
  SndServiceStreams();
  EXPECT_EQ(SndStreamRefillCount(), refills + 1);
  // A read of another file refills the stream from its polls.
  refills = SndStreamRefillCount();
  char name[] = "BIG.DAT";
  i16 handle = -1;
  ASSERT_EQ(FilOpen(&handle, name, FIL_READ | FIL_BINARY), 0);
  std::string got(other.size(), 1);
  EXPECT_EQ(FilRead(handle, &got[0], static_cast<u32>(got.size())), static_cast<i32>(other.size()));
  FilClose(handle);
  EXPECT_EQ(got, other);
  EXPECT_GT(SndStreamRefillCount(), refills + 2);
  Pump(3000);
  ExpectHeard(start, Sequence(f, CapturedFrames() - start, true));
  SndStopStream();
  SndSetStreamLowLatency(0);
  // A failed lock leaves the stream open and silent.
  PLT_AUDIO_FAULTS faults;
  faults.lock_error = PLT_AUDIO_ERR_INVALID_CALL;
  PltAudioSetFaults(faults);
  const size_t silent = Play("ll.am4", f, 1, 0);
  Pump(500);
  EXPECT_EQ(SndStreamState().open, 1u);
  EXPECT_EQ(Rms(Channel(0, silent, CapturedFrames() - silent)), 0);
  PltAudioSetFaults({});
}

TEST_F(StreamTest, DamagedFilesPlayNothingOrEndInTheReadError) {
  // A second part larger than the first plays in full (its block fits the read buffer).
  const FIXTURE_FILE wide = MakeStream(2000, 1, 4000, 2);
  const size_t start = Play("wide.am4", wide, 1, 0);
  Pump(500);
  ExpectHeard(start, Sequence(wide, CapturedFrames() - start, true));
  SndStopStream();
  auto header = [](u16 count0, u16 count1, u32 size0, u32 size1, size_t body) {
    std::string h;
    DemoPut32(&h, STREAM_MAGIC);
    DemoPut16(&h, count0);
    DemoPut16(&h, count1);
    DemoPut32(&h, size0);
    DemoPut32(&h, size1);
    return h + std::string(body, '\x13');
  };
  struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"size 0", header(1, 0, 0, 0, 64)},
      {"size 2", header(1, 0, 2, 0, 64)},
      {"size 6", header(1, 0, 6, 0, 64)},
      {"size 4 x 300000", header(1, 0, 1200000, 0, 1200000)},
      {"second size 2", header(1, 1, 8, 2, 64)},
      // The read buffer is sized for either part, so the size of a part without blocks counts.
      {"no second part, second size 4 GB", header(1, 0, 8, 0xFFFFFFF0, 64)},
      {"no second part, second size 1.8 GB", header(1, 0, 8, 0x70000000, 64)},
      {"no second part, second size 6", header(1, 0, 8, 6, 64)},
      {"count0 0", header(0, 1, 8, 8, 64)},
      {"shorter than its counts", header(4, 0, 64, 0, 255)},
      {"wrong magic", "ABCD" + header(1, 0, 8, 0, 8).substr(4)},
  };
  i16 handles = 0, streams = 0;
  FilGetOpenCounts(&handles, &streams);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("SFX/BAD.AM4", c.bytes);
    testing::internal::CaptureStdout();
    SndPlayStream("sfx\\bad.am4", STREAM_AMBIENT, 1, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(SndStreamState().open, 0u);
    EXPECT_EQ(SndStreamState().buffer, 0u);
    i16 h = 0, s = 0;
    FilGetOpenCounts(&h, &s);
    EXPECT_EQ(h, handles);
  }
  // Refused when queued as well: the stream stops and the queue reports nothing to wait for.
  Play("wide.am4", wide, 1, 0, STREAM_MUSIC);
  while (SndStreamState().section != 0 || SndStreamState().counter != 0) Pump(17);
  u32 out = 0;
  EXPECT_EQ(SndQueueStream("sfx\\bad.am4", 1, &out), 1);
  EXPECT_EQ(SndStreamState().open, 0u);
  WriteFile("SFX/SHORT.AM4", std::string(10, '\x27'));
  EXPECT_NE(FatalText([] {
              SndPlayStream("sfx\\short.am4", STREAM_AMBIENT, 1, 0);
            }).find("Error reading ambient sound file."),
            std::string::npos);
}

TEST(GeneratedStreams, EveryStreamIsPlayableSeamlessAtItsBlockBoundariesAndAtItsLevel) {
  for (const DEMO_STREAM& s : DemoMakeStreams(true)) {
    SCOPED_TRACE(s.file);
    std::string file;
    ASSERT_TRUE(DemoBuildStream(s.pcm, s.samples0, s.count0, s.samples1, s.count1, &file));
    std::vector<std::vector<i16>> blocks;
    ASSERT_TRUE(DemoDecodeStream(file, &blocks));
    const u32 size0 =
        static_cast<u8>(file[8]) | static_cast<u8>(file[9]) << 8 | static_cast<u8>(file[10]) << 16;
    EXPECT_EQ(blocks[0].size() * 2, 4 * size0 - 16);
    EXPECT_LE(blocks[0].size() * 2, 262144u);
    EXPECT_EQ(blocks[0].size() % 8, 0u);
    ExpectSeamlessBoundaries(s.pcm, blocks, s.rate);
    std::vector<i16> all;
    for (const auto& b : blocks) all.insert(all.end(), b.begin(), b.end());
    const f64 rms_db = 20 * std::log10(Rms(all) / 32768);
    i32 peak = 0;
    for (i16 v : all) peak = std::max(peak, std::abs(static_cast<i32>(v)));
    const bool music = s.rate == 44100;
    EXPECT_EQ(SndStreamRateOfName(s.file), s.rate);
    EXPECT_LE(20 * std::log10(peak / 32768.0), -1.0);
    EXPECT_GE(rms_db, music ? -20 : -30);
    EXPECT_LE(rms_db, music ? -16 : -24);
  }
}

// Steady sounds written in blocks of two sizes: loud music at its rate, a quiet ambience of
// wind and a high tone at its own. The restart at every boundary is neither a gap nor a click.
TEST(GeneratedStreams, TheWriterKeepsASteadySoundSteadyAcrossItsBlocks) {
  u32 seed = 7;
  auto noise = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<f64>(seed >> 8) / (1 << 24) * 2 - 1;
  };
  auto tone = [](f64 amplitude, f64 hz, u32 rate) {
    return [=](u32 k) { return amplitude * std::sin(2 * kPi * hz * k / rate); };
  };
  // Noise under a two-pole low-pass at 400 Hz.
  f64 low1 = 0, low2 = 0;
  const f64 cutoff = 1 - std::exp(-2 * kPi * 400 / 22050);
  struct {
    const char* name;
    u32 rate;
    std::function<f64(u32)> wave;
  } cases[] = {
      {"a loud low tone", 44100, tone(20000, 110, 44100)},
      {"a loud tone", 44100, tone(20000, 440, 44100)},
      {"a quiet high tone", 22050, tone(1500, 3000, 22050)},
      {"wind", 22050,
       [&](u32) {
         low1 += cutoff * (noise() - low1);
         return 12000 * (low2 += cutoff * (low1 - low2));
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<i16> pcm;
    for (u32 k = 0; k < 4 * 2200 + 3 * 1600; ++k)
      pcm.push_back(static_cast<i16>(std::lround(c.wave(k))));
    std::string file;
    ASSERT_TRUE(DemoBuildStream(pcm, 2200, 4, 1600, 3, &file));
    std::vector<std::vector<i16>> blocks;
    ASSERT_TRUE(DemoDecodeStream(file, &blocks));
    ExpectSeamlessBoundaries(pcm, blocks, c.rate);
  }
}
}  // namespace
}  // namespace sound_test

// The sound device: buffers, the mixer and its timing on the virtual device under the
// virtual clock; the SDL backend on SDL's dummy and disk drivers under the real clock; the
// device choice, the capture file and the test seams.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/platform.h"

namespace {
const char* const kSettings[] = {
    "VERDANT_AUDIO", "VERDANT_AUDIO_RATE", "VERDANT_AUDIO_LEAD", "VERDANT_AUDIO_CAPTURE",
    "VERDANT_CLOCK", "SDL_AUDIODRIVER",    "SDL_DISKAUDIOFILE"};
const double kPi = 3.14159265358979323846;

std::vector<i16> Sine(u32 count, double hz, u32 rate, double amplitude, double phase = 0) {
  std::vector<i16> s(count);
  for (u32 k = 0; k < count; ++k)
    s[k] = static_cast<i16>(std::lround(amplitude * std::sin(2 * kPi * hz * k / rate + phase)));
  return s;
}

// One channel (0 left, 1 right) of interleaved frames [first, first + count).
std::vector<i16> Channel(const std::vector<i16>& frames, u32 channel, size_t first, size_t count) {
  std::vector<i16> out;
  for (size_t f = first; f < first + count && 2 * f + channel < frames.size(); ++f)
    out.push_back(frames[2 * f + channel]);
  return out;
}

// Sign changes, zeros skipped.
u32 Crossings(const std::vector<i16>& s) {
  u32 crossings = 0;
  int sign = 0;
  for (i16 v : s) {
    int here = (v > 0) - (v < 0);
    if (here && sign && here != sign) ++crossings;
    if (here) sign = here;
  }
  return crossings;
}

double Rms(const std::vector<i16>& s) {
  double sum = 0;
  for (i16 v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / s.size());
}

bool AllZero(const std::vector<i16>& s) {
  return std::all_of(s.begin(), s.end(), [](i16 v) { return v == 0; });
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kSettings) unsetenv(name);
    PltSetHeadless(true);
    PltResetAudio();
    PltClockSetVirtual(0, 0);
  }
  void TearDown() override {
    PltResetAudio();
    for (const char* name : kSettings) unsetenv(name);
    PltClockReset();
  }
  // Opens the virtual device with a capture from frame 0.
  void OpenCapturing() {
    PltAudioKeepCapture(true);
    ASSERT_EQ(PltAudioOpen(), PLT_AUDIO_OK);
    ASSERT_EQ(PltAudioDeviceKind(), PLT_AUDIO_DEVICE_VIRTUAL);
  }
  // A buffer holding these samples.
  u32 Buffer(const std::vector<i16>& samples, u32 rate) {
    u32 buffer = 0;
    EXPECT_EQ(PltAudioCreateBuffer(static_cast<u32>(samples.size() * 2), rate, &buffer),
              PLT_AUDIO_OK);
    PLT_AUDIO_LOCK lock;
    EXPECT_EQ(PltAudioLock(buffer, 0, static_cast<u32>(samples.size() * 2), &lock), PLT_AUDIO_OK);
    std::copy(samples.begin(), samples.end(), reinterpret_cast<i16*>(lock.first));
    EXPECT_EQ(PltAudioUnlock(buffer, &lock), PLT_AUDIO_OK);
    return buffer;
  }
  // Moves the virtual clock on and pumps.
  void Run(u32 ms) {
    PltClockAdvance(ms);
    PltAudioPump();
  }
  u32 Status(u32 buffer) {
    u32 status = 99;
    EXPECT_EQ(PltAudioGetStatus(buffer, &status), PLT_AUDIO_OK);
    return status;
  }
  u32 Cursor(u32 buffer) {
    u32 play = 1, write = 0;
    EXPECT_EQ(PltAudioGetCursors(buffer, &play, &write), PLT_AUDIO_OK);
    EXPECT_EQ(play, write);
    return play;
  }
  // Real clock: pumps every 10 ms for `ms` milliseconds.
  void PumpFor(u32 ms) {
    for (u32 end = PltClockMs() + ms; static_cast<i32>(PltClockMs() - end) < 0;) {
      PltAudioPump();
      PltClockWaitUntil(PltClockMs() + 10);
    }
  }
  // SDL's own driver for the SDL backend under the real clock.
  void UseSdl(const char* driver) {
    setenv("VERDANT_AUDIO", "sdl", 1);
    setenv("SDL_AUDIODRIVER", driver, 1);
    PltClockReset();
  }
};

TEST_F(AudioTest, A441HzSinePlayedOnceAtEachVolumeAndFrequency) {
  const std::vector<i16> sine = Sine(22050, 441, 22050, 30000);
  const struct {
    i32 volume;
    u32 frequency;
    u32 frames;     // device frames of output
    u32 crossings;  // zero crossings a second
    double level;   // RMS against the sine at full volume
  } cases[] = {
      {0, 22050, 44100, 882, 1.0},
      {-299, 22050, 44100, 882, 0.7088},
      {-10000, 22050, 44100, 0, 0.0},
      {0, 11025, 88200, 441, 1.0},
  };
  double full_rms = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.volume);
    SCOPED_TRACE(c.frequency);
    PltResetAudio();
    PltClockSetVirtual(0, 0);
    OpenCapturing();
    u32 b = Buffer(sine, 22050);
    ASSERT_EQ(PltAudioSetVolume(b, c.volume), PLT_AUDIO_OK);
    ASSERT_EQ(PltAudioSetFrequency(b, c.frequency), PLT_AUDIO_OK);
    ASSERT_EQ(PltAudioPlay(b, false), PLT_AUDIO_OK);
    u32 ms = c.frames * 10 / 441;  // a whole number of milliseconds at 44100 Hz
    Run(ms - 1);
    EXPECT_EQ(Status(b), PLT_AUDIO_STATUS_PLAYING);
    Run(1);
    EXPECT_EQ(Status(b), 0u);
    EXPECT_EQ(Cursor(b), 44100u);
    Run(200);
    const std::vector<i16>& out = PltAudioCaptured();
    ASSERT_EQ(out.size(), 2u * (c.frames + 8820));
    std::vector<i16> left = Channel(out, 0, 0, c.frames);
    EXPECT_EQ(left, Channel(out, 1, 0, c.frames));
    EXPECT_TRUE(AllZero(Channel(out, 0, c.frames, 8820)) &&
                AllZero(Channel(out, 1, c.frames, 8820)));
    if (c.level == 0) {
      EXPECT_TRUE(AllZero(left));
      continue;
    }
    EXPECT_NE(left[1], 0);      // it starts at the first frame ...
    EXPECT_NE(left.back(), 0);  // ... and lasts to the last
    EXPECT_NEAR(Crossings(left), c.crossings * c.frames / 44100.0, 1.0);
    if (c.volume == 0 && c.frequency == 22050) full_rms = Rms(left);
    ASSERT_GT(full_rms, 0);
    EXPECT_NEAR(Rms(left) / full_rms, c.level, c.level * 0.001);
  }
}

TEST_F(AudioTest, ABufferAtTheDeviceRateComesOutAsItsSamples) {
  OpenCapturing();
  const std::vector<i16> sine = Sine(44100, 1000, 44100, 32767, 0.3);
  u32 b = Buffer(sine, 44100);
  ASSERT_EQ(PltAudioPlay(b, false), PLT_AUDIO_OK);
  Run(1000);
  EXPECT_EQ(Channel(PltAudioCaptured(), 0, 0, 44100), sine);
  EXPECT_EQ(Channel(PltAudioCaptured(), 1, 0, 44100), sine);
}

TEST_F(AudioTest, SamplesBetweenFramesAreInterpolated) {
  const std::vector<i16> samples = {0, 1000, -1000, 3000};
  const struct {
    u32 frequency;
    bool looping;
    std::vector<i16> frames;  // the first ten
  } cases[] = {
      {22050, false, {0, 500, 1000, 0, -1000, 1000, 3000, 3000, 0, 0}},
      {22050, true, {0, 500, 1000, 0, -1000, 1000, 3000, 1500, 0, 500}},
      {11025, false, {0, 250, 500, 750, 1000, 500, 0, -500, -1000, 0}},
      {66150, true, {0, 0, 3000, 500, -1000, 1500, 1000, 1000, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frequency);
    SCOPED_TRACE(c.looping);
    PltResetAudio();
    PltClockSetVirtual(0, 0);
    OpenCapturing();
    u32 b = Buffer(samples, c.frequency);
    ASSERT_EQ(PltAudioPlay(b, c.looping), PLT_AUDIO_OK);
    Run(1);
    EXPECT_EQ(Channel(PltAudioCaptured(), 0, 0, 10), c.frames);
  }
}

TEST_F(AudioTest, LocksGiveOneOrTwoRegionsAndRefuseRangesOutsideTheBuffer) {
  ASSERT_EQ(PltAudioOpen(), PLT_AUDIO_OK);
  const struct {
    u32 size, offset, bytes;
    u32 result, first, second;
  } cases[] = {
      {1048576, 1040000, 30000, PLT_AUDIO_OK, 8576, 21424},
      {1048576, 0, 1048576, PLT_AUDIO_OK, 1048576, 0},
      {22050, 22048, 4, PLT_AUDIO_OK, 2, 2},
      {22050, 0, 22052, PLT_AUDIO_ERR_INVALID_PARAM, 0, 0},
      {22050, 22050, 2, PLT_AUDIO_ERR_INVALID_PARAM, 0, 0},
      {22050, 0, 0, PLT_AUDIO_ERR_INVALID_PARAM, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    SCOPED_TRACE(c.bytes);
    u32 b = 0;
    ASSERT_EQ(PltAudioCreateBuffer(c.size, 22050, &b), PLT_AUDIO_OK);
    PLT_AUDIO_LOCK all, lock;
    ASSERT_EQ(PltAudioLock(b, 0, c.size, &all), PLT_AUDIO_OK);
    EXPECT_TRUE(std::all_of(all.first, all.first + c.size, [](u8 v) { return v == 0; }));
    ASSERT_EQ(PltAudioUnlock(b, &all), PLT_AUDIO_OK);
    ASSERT_EQ(PltAudioLock(b, c.offset, c.bytes, &lock), c.result);
    EXPECT_EQ(lock.first_bytes, c.first);
    EXPECT_EQ(lock.second_bytes, c.second);
    if (c.result == PLT_AUDIO_OK) {
      EXPECT_EQ(lock.first, all.first + c.offset);
      EXPECT_EQ(lock.second, c.second ? all.first : nullptr);
      PLT_AUDIO_LOCK again;
      EXPECT_EQ(PltAudioLock(b, 0, 2, &again), PLT_AUDIO_ERR_INVALID_CALL);
      PLT_AUDIO_LOCK other = lock;
      other.first_bytes -= 2;
      EXPECT_EQ(PltAudioUnlock(b, &other), PLT_AUDIO_ERR_INVALID_CALL);
      EXPECT_EQ(PltAudioUnlock(b, &lock), PLT_AUDIO_OK);
    }
    EXPECT_EQ(PltAudioUnlock(b, &lock), PLT_AUDIO_ERR_INVALID_CALL);
    EXPECT_EQ(PltAudioRelease(b), PLT_AUDIO_OK);
  }
  EXPECT_EQ(PltAudioBufferCount(), 0u);
}

TEST_F(AudioTest, CreationRefusesBadSizesAndRates) {
  ASSERT_EQ(PltAudioOpen(), PLT_AUDIO_OK);
  const struct {
    u32 bytes, rate, result;
  } cases[] = {
      {22050, 0, PLT_AUDIO_ERR_BAD_FORMAT},
      {22050, 99, PLT_AUDIO_ERR_BAD_FORMAT},
      {22050, 100001, PLT_AUDIO_ERR_BAD_FORMAT},
      {0, 22050, PLT_AUDIO_ERR_BAD_FORMAT},
      {22051, 22050, PLT_AUDIO_ERR_BAD_FORMAT},
      {1, 22050, PLT_AUDIO_ERR_BAD_FORMAT},
      {(16u << 20) + 2, 22050, PLT_AUDIO_ERR_BAD_FORMAT},
      {2, 100, PLT_AUDIO_OK},
      {22050, 100000, PLT_AUDIO_OK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    SCOPED_TRACE(c.rate);
    u32 b = 7;
    EXPECT_EQ(PltAudioCreateBuffer(c.bytes, c.rate, &b), c.result);
    EXPECT_EQ(b != 0, c.result == PLT_AUDIO_OK);
    PLT_AUDIO_BUFFER_INFO info;
    if (b) {
      ASSERT_EQ(PltAudioGetBufferInfo(b, &info), PLT_AUDIO_OK);
      EXPECT_EQ(info.bytes, c.bytes);
      EXPECT_EQ(info.frequency, c.rate);
      EXPECT_EQ(info.volume, 0);
      EXPECT_EQ(info.pan, 0);
    }
  }
  EXPECT_EQ(PltAudioBufferCount(), 2u);
}

TEST_F(AudioTest, APlayedOnceBufferStopsAtItsEndWithItsCursorThere) {
  OpenCapturing();
  u32 b = Buffer(std::vector<i16>(11025, 1000), 22050);
  ASSERT_EQ(PltAudioSetPosition(b, 2050), PLT_AUDIO_OK);
  ASSERT_EQ(PltAudioPlay(b, false), PLT_AUDIO_OK);
  // 20000 bytes at 22050 Hz are 20000 frames at 44100 Hz: 453.5 ms.
  Run(453);
  EXPECT_EQ(Status(b), PLT_AUDIO_STATUS_PLAYING);
  EXPECT_EQ(Cursor(b), 2050u + 2 * (453 * 441 / 20));
  Run(1);
  EXPECT_EQ(Status(b), 0u);
  EXPECT_EQ(Cursor(b), 22050u);
  Run(100);
  EXPECT_EQ(Cursor(b), 22050u);
  std::vector<i16> left = Channel(PltAudioCaptured(), 0, 0, 25000);
  EXPECT_EQ(std::count(left.begin(), left.begin() + 20000, 1000), 20000);
  EXPECT_TRUE(AllZero(std::vector<i16>(left.begin() + 20000, left.end())));
  // Played once more from its end, it ends at once.
  ASSERT_EQ(PltAudioPlay(b, false), PLT_AUDIO_OK);
  EXPECT_EQ(Status(b), 0u);
}

TEST_F(AudioTest, ALoopingRingsCursorFollowsTheClockExactly) {
  ASSERT_EQ(PltAudioOpen(), PLT_AUDIO_OK);
  u32 b = 0;
  ASSERT_EQ(PltAudioCreateBuffer(1048576, 44100, &b), PLT_AUDIO_OK);
  ASSERT_EQ(PltAudioPlay(b, true), PLT_AUDIO_OK);
  for (u32 t = 1; t <= 40; ++t) {
    Run(1000);
    ASSERT_EQ(Cursor(b), t * 88200 % 1048576) << t << " s";
    ASSERT_EQ(Status(b), PLT_AUDIO_STATUS_PLAYING | PLT_AUDIO_STATUS_LOOPING);
  }
  // Stop keeps the position; playing again goes on from it, at a new frequency.
  ASSERT_EQ(PltAudioStop(b), PLT_AUDIO_OK);
  u32 stopped = Cursor(b);
  Run(500);
  EXPECT_EQ(Cursor(b), stopped);
  EXPECT_EQ(Status(b), 0u);
  ASSERT_EQ(PltAudioSetFrequency(b, 22050), PLT_AUDIO_OK);
  ASSERT_EQ(PltAudioPlay(b, true), PLT_AUDIO_OK);
  Run(100);
  EXPECT_EQ(Cursor(b), stopped + 4410);
  // Positions: even and inside the buffer.
  EXPECT_EQ(PltAudioSetPosition(b, 1048574), PLT_AUDIO_OK);
  EXPECT_EQ(Cursor(b), 1048574u);
  EXPECT_EQ(PltAudioSetPosition(b, 1048576), PLT_AUDIO_ERR_INVALID_PARAM);
  EXPECT_EQ(PltAudioSetPosition(b, 1001), PLT_AUDIO_ERR_INVALID_PARAM);
  EXPECT_EQ(PltAudioSetFrequency(b, 99), PLT_AUDIO_ERR_INVALID_PARAM);
  EXPECT_EQ(PltAudioSetFrequency(b, 100001), PLT_AUDIO_ERR_INVALID_PARAM);
  Run(1);
  EXPECT_EQ(Cursor(b), 42u);  // wrapped: 44 frames of half a sample each past sample 524287
}

TEST_F(AudioTest, FullScaleBuffersInPhaseSaturateWithoutWrapping) {
  OpenCapturing();
  const std::vector<i16> sine = Sine(4410, 1000, 44100, 32767, 0.3);
  u32 a = Buffer(sine, 44100), b = Buffer(sine, 44100);
  ASSERT_EQ(PltAudioPlay(a, false), PLT_AUDIO_OK);
  ASSERT_EQ(PltAudioPlay(b, false), PLT_AUDIO_OK);
  Run(100);
  std::vector<i16> left = Channel(PltAudioCaptured(), 0, 0, 4410);
  for (size_t k = 0; k < sine.size(); ++k)
    ASSERT_EQ(left[k], std::clamp(2 * sine[k], -32768, 32767)) << k;
  EXPECT_EQ(*std::max_element(left.begin(), left.end()), 32767);
  EXPECT_EQ(*std::min_element(left.begin(), left.end()), -32768);
}

TEST_F(AudioTest, PanIsHeardOnlyWithAStereoPrimary) {
  const std::vector<i16> sine = Sine(44100, 1000, 44100, 20000, 0.3);
  const struct {
    u32 channels;
    i32 pan, volume;
    double left_db, right_db;  // below the source; a silent side as -100
  } cases[] = {
      {2, -2173, 0, 0, -21.73}, {2, 2173, 0, -21.73, 0}, {2, 300, -500, -8, -5},
      {2, -10000, 0, 0, -100},  {2, 20000, 0, -100, 0},  {1, -2173, 0, 0, 0},
      {1, 10000, -600, -6, -6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.channels);
    SCOPED_TRACE(c.pan);
    PltResetAudio();
    PltClockSetVirtual(0, 0);
    OpenCapturing();
    ASSERT_EQ(PltAudioSetPrimaryFormat(22050, c.channels, 16), PLT_AUDIO_OK);
    u32 b = Buffer(sine, 44100);
    ASSERT_EQ(PltAudioSetPan(b, c.pan), PLT_AUDIO_OK);
    ASSERT_EQ(PltAudioSetVolume(b, c.volume), PLT_AUDIO_OK);
    ASSERT_EQ(PltAudioPlay(b, false), PLT_AUDIO_OK);
    Run(1000);
    const double side_db[2] = {c.left_db, c.right_db};
    for (u32 channel = 0; channel < 2; ++channel) {
      std::vector<i16> out = Channel(PltAudioCaptured(), channel, 0, 44100);
      if (side_db[channel] == 0) {
        EXPECT_EQ(out, sine) << channel;
      } else if (side_db[channel] == -100) {
        EXPECT_TRUE(AllZero(out)) << channel;
      } else {
        EXPECT_NEAR(20 * std::log10(Rms(out) / Rms(sine)), side_db[channel], 0.05) << channel;
      }
    }
  }
}

TEST_F(AudioTest, ChangesTakeEffectAtTheNextFrame) {
  OpenCapturing();
  ASSERT_EQ(PltAudioSetPrimaryFormat(22050, 2, 16), PLT_AUDIO_OK);
  u32 b = Buffer(std::vector<i16>(1000, 8000), 44100);
  ASSERT_EQ(PltAudioSetPan(b, 10000), PLT_AUDIO_OK);
  ASSERT_EQ(PltAudioPlay(b, true), PLT_AUDIO_OK);
  // Each step lasts 10 ms (441 frames); what each one must sound like, left and right.
  const struct {
    void (*change)(u32 buffer);
    i16 left, right;
  } steps[] = {
      {[](u32) {}, 0, 8000},
      {[](u32) { PltAudioSetPrimaryFormat(22050, 1, 16); }, 8000, 8000},
      {[](u32 b) { PltAudioSetVolume(b, -10000); }, 0, 0},
      {[](u32 b) { PltAudioSetVolume(b, 0); }, 8000, 8000},
      {[](u32 b) { PltAudioStop(b); }, 0, 0},
      {[](u32 b) { PltAudioPlay(b, true); }, 8000, 8000},
      {[](u32 b) { PltAudioRelease(b); }, 0, 0},
  };
  for (const auto& step : steps) {
    step.change(b);
    Run(10);
  }
  const std::vector<i16>& out = PltAudioCaptured();
  ASSERT_EQ(out.size(), 2u * 441 * std::size(steps));
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    std::vector<i16> left = Channel(out, 0, 441 * i, 441), right = Channel(out, 1, 441 * i, 441);
    EXPECT_EQ(std::count(left.begin(), left.end(), steps[i].left), 441);
    EXPECT_EQ(std::count(right.begin(), right.end(), steps[i].right), 441);
  }
  EXPECT_EQ(PltAudioBufferCount(), 0u);
}

TEST_F(AudioTest, TheSameCallsAtTheSameTimesGiveTheSameBytes) {
  auto session = [this] {
    PltResetAudio();
    PltClockSetVirtual(0, 0);
    OpenCapturing();
    u32 a = Buffer(Sine(30000, 440, 22050, 12000), 22050);
    u32 b = Buffer(Sine(5000, 3000, 11025, 9000), 11025);
    PltAudioPlay(a, true);
    Run(37);
    PltAudioSetFrequency(a, 31000);
    PltAudioPlay(b, false);
    Run(123);
    PltAudioSetVolume(b, -1200);
    Run(450);
    return PltAudioCaptured();
  };
  std::vector<i16> first = session();
  EXPECT_EQ(first.size(), 2u * 610 * 441 / 10);
  EXPECT_EQ(session(), first);
}

TEST_F(AudioTest, TheDeviceRateIsASetting) {
  setenv("VERDANT_AUDIO_RATE", "48000", 1);
  OpenCapturing();
  EXPECT_EQ(PltAudioDeviceRate(), 48000u);
  u32 b = Buffer(std::vector<i16>(24000, 500), 24000);
  ASSERT_EQ(PltAudioPlay(b, false), PLT_AUDIO_OK);
  Run(999);
  EXPECT_EQ(Status(b), PLT_AUDIO_STATUS_PLAYING);
  Run(1);
  EXPECT_EQ(Status(b), 0u);
  EXPECT_EQ(PltAudioDeviceClock(), 48000u);
  std::vector<i16> left = Channel(PltAudioCaptured(), 0, 0, 48000);
  EXPECT_EQ(std::count(left.begin(), left.end(), 500), 48000);
}

TEST_F(AudioTest, WithoutACaptureNothingIsKept) {
  ASSERT_EQ(PltAudioOpen(), PLT_AUDIO_OK);
  u32 b = Buffer(std::vector<i16>(999, 500), 44100);
  ASSERT_EQ(PltAudioPlay(b, true), PLT_AUDIO_OK);
  Run(3600u * 1000);  // an hour
  EXPECT_TRUE(PltAudioCaptured().empty());
  EXPECT_EQ(PltAudioDeviceClock(), 3600ull * 44100);
  EXPECT_EQ(Cursor(b), 3600ull * 44100 % 999 * 2);
}

TEST_F(AudioTest, TheCaptureSettingWritesAWavFileAtTheClose) {
  std::string path = ::testing::TempDir() + "verdant_capture.wav";
  setenv("VERDANT_AUDIO_CAPTURE", path.c_str(), 1);
  ASSERT_EQ(PltAudioOpen(), PLT_AUDIO_OK);
  ASSERT_EQ(PltAudioSetPrimaryFormat(22050, 2, 16), PLT_AUDIO_OK);
  u32 b = Buffer({-2, 3, 258, -32768}, 44100);
  ASSERT_EQ(PltAudioSetPan(b, 10000), PLT_AUDIO_OK);
  ASSERT_EQ(PltAudioPlay(b, false), PLT_AUDIO_OK);
  Run(1);  // 44 frames
  PltAudioClose();
  std::ifstream in(path, std::ios::binary);
  std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  auto u32_at = [&](size_t at) {
    return static_cast<u32>(static_cast<u8>(file[at]) | static_cast<u8>(file[at + 1]) << 8 |
                            static_cast<u8>(file[at + 2]) << 16 |
                            static_cast<u32>(static_cast<u8>(file[at + 3])) << 24);
  };
  ASSERT_EQ(file.size(), 44u + 44 * 4);
  EXPECT_EQ(file.substr(0, 4), "RIFF");
  EXPECT_EQ(u32_at(4), 36u + 44 * 4);
  EXPECT_EQ(file.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(u32_at(16), 16u);
  EXPECT_EQ(u32_at(20), 1u | 2u << 16);  // PCM, two channels
  EXPECT_EQ(u32_at(24), 44100u);
  EXPECT_EQ(u32_at(28), 44100u * 4);
  EXPECT_EQ(u32_at(32), 4u | 16u << 16);  // 4 bytes a frame, 16 bits a sample
  EXPECT_EQ(file.substr(36, 4), "data");
  EXPECT_EQ(u32_at(40), 44u * 4);
  // Right channel only (the pan), little-endian, then silence.
  const std::string frames("\0\0\xFE\xFF\0\0\x03\0\0\0\x02\x01\0\0\0\x80\0\0\0\0", 20);
  EXPECT_EQ(file.substr(44, 20), frames);
}

TEST_F(AudioTest, ACaptureThatCannotBeWrittenIsReported) {
  OpenCapturing();
  ASSERT_EQ(PltAudioPlay(Buffer(std::vector<i16>(44100, 700), 44100), false), PLT_AUDIO_OK);
  Run(1000);  // more than a stream buffer holds
  EXPECT_FALSE(PltAudioWriteCapture("/dev/full"));
  EXPECT_FALSE(PltAudioWriteCapture("/no/such/folder/capture.wav"));
  const std::string path = ::testing::TempDir() + "verdant_capture_ok.wav";
  EXPECT_TRUE(PltAudioWriteCapture(path.c_str()));
  std::remove(path.c_str());
}

TEST_F(AudioTest, TheDeviceFollowsHeadlessTheClockAndTheSetting) {
  const struct {
    bool headless;
    const char* clock;
    const char* audio;
    u32 kind;
  } cases[] = {
      {true, nullptr, nullptr, PLT_AUDIO_DEVICE_VIRTUAL},
      {false, "virtual", nullptr, PLT_AUDIO_DEVICE_VIRTUAL},
      {false, "real", nullptr, PLT_AUDIO_DEVICE_SDL},
      {true, nullptr, "sdl", PLT_AUDIO_DEVICE_SDL},
      {false, nullptr, "virtual", PLT_AUDIO_DEVICE_VIRTUAL},
      {false, nullptr, "other", PLT_AUDIO_DEVICE_SDL},
  };
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clock ? c.clock : "-");
    SCOPED_TRACE(c.audio ? c.audio : "-");
    PltSetHeadless(c.headless);
    c.clock ? setenv("VERDANT_CLOCK", c.clock, 1) : unsetenv("VERDANT_CLOCK");
    c.audio ? setenv("VERDANT_AUDIO", c.audio, 1) : unsetenv("VERDANT_AUDIO");
    PltClockReset();
    ASSERT_EQ(PltAudioOpen(), PLT_AUDIO_OK);
    EXPECT_EQ(PltAudioDeviceKind(), c.kind);
    EXPECT_EQ(PltAudioOpen(), PLT_AUDIO_ERR_ALREADY_OPEN);
    EXPECT_EQ(PltAudioLeadFrames(), c.kind == PLT_AUDIO_DEVICE_SDL ? 2205u : 0u);
    PltAudioClose();
    EXPECT_FALSE(PltAudioIsOpen());
  }
  PltSetHeadless(true);
}

TEST_F(AudioTest, EveryFaultReachesItsCaller) {
  PLT_AUDIO_FAULTS faults;
  faults.open = true;
  PltAudioSetFaults(faults);
  EXPECT_EQ(PltAudioOpen(), PLT_AUDIO_ERR_NO_DRIVER);
  EXPECT_FALSE(PltAudioIsOpen());
  UseSdl("no-such-driver");
  PltAudioSetFaults({});
  EXPECT_EQ(PltAudioOpen(), PLT_AUDIO_ERR_NO_DRIVER);
  EXPECT_FALSE(PltAudioIsOpen());
  unsetenv("VERDANT_AUDIO");
  PltClockSetVirtual(0, 0);

  faults = {};
  faults.cooperation = true;
  faults.refused_primaries = {{16, 0}, {8, 22050}, {8, 11025}};
  faults.failed_creations = 2;
  faults.lock_error = PLT_AUDIO_ERR_UNDETERMINED;
  faults.play_error = 0x8878000A;
  PltAudioSetFaults(faults);
  ASSERT_EQ(PltAudioOpen(), PLT_AUDIO_OK);
  EXPECT_EQ(PltAudioSetCooperation(1), PLT_AUDIO_ERR_UNDETERMINED);
  EXPECT_EQ(PltAudioSetPrimaryFormat(22050, 1, 16), PLT_AUDIO_ERR_BAD_FORMAT);
  EXPECT_EQ(PltAudioSetPrimaryFormat(22050, 1, 8), PLT_AUDIO_ERR_BAD_FORMAT);
  EXPECT_EQ(PltAudioSetPrimaryFormat(11025, 1, 8), PLT_AUDIO_ERR_BAD_FORMAT);
  EXPECT_EQ(PltAudioSetPrimaryFormat(44100, 1, 8), PLT_AUDIO_OK);
  EXPECT_EQ(PltAudioGetPrimary().rate, 44100u);
  EXPECT_EQ(PltAudioGetPrimary().bits, 8u);
  u32 b = 0;
  EXPECT_EQ(PltAudioCreateBuffer(22050, 22050, &b), PLT_AUDIO_ERR_OUT_OF_MEMORY);
  EXPECT_EQ(PltAudioCreateBuffer(22050, 22050, &b), PLT_AUDIO_ERR_OUT_OF_MEMORY);
  EXPECT_EQ(b, 0u);
  ASSERT_EQ(PltAudioCreateBuffer(22050, 22050, &b), PLT_AUDIO_OK);
  PLT_AUDIO_LOCK lock;
  EXPECT_EQ(PltAudioLock(b, 0, 100, &lock), PLT_AUDIO_ERR_UNDETERMINED);
  EXPECT_EQ(lock.first, nullptr);
  EXPECT_EQ(PltAudioPlay(b, false), 0x8878000Au);
  EXPECT_EQ(Status(b), 0u);

  PltAudioSetFaults({});
  EXPECT_EQ(PltAudioSetCooperation(1), PLT_AUDIO_OK);
  EXPECT_EQ(PltAudioSetPrimaryFormat(22050, 1, 16), PLT_AUDIO_OK);
  EXPECT_EQ(PltAudioPlayPrimary(), PLT_AUDIO_OK);
  EXPECT_TRUE(PltAudioGetPrimary().playing);
  EXPECT_EQ(PltAudioLock(b, 0, 100, &lock), PLT_AUDIO_OK);
  EXPECT_EQ(PltAudioPlay(b, false), PLT_AUDIO_OK);
  EXPECT_EQ(Status(b), PLT_AUDIO_STATUS_PLAYING);
  // Bad formats and stale handles are refused too.
  EXPECT_EQ(PltAudioSetPrimaryFormat(22050, 3, 16), PLT_AUDIO_ERR_BAD_FORMAT);
  EXPECT_EQ(PltAudioSetPrimaryFormat(22050, 1, 24), PLT_AUDIO_ERR_BAD_FORMAT);
  EXPECT_EQ(PltAudioSetPrimaryFormat(0, 1, 16), PLT_AUDIO_ERR_BAD_FORMAT);
  EXPECT_EQ(PltAudioRelease(b), PLT_AUDIO_OK);
  u32 status;
  EXPECT_EQ(PltAudioGetStatus(b, &status), PLT_AUDIO_ERR_INVALID_PARAM);
  EXPECT_EQ(PltAudioPlay(b, false), PLT_AUDIO_ERR_INVALID_PARAM);
  EXPECT_EQ(PltAudioRelease(b), PLT_AUDIO_ERR_INVALID_PARAM);
  PltAudioClose();
  EXPECT_EQ(PltAudioCreateBuffer(22050, 22050, &b), PLT_AUDIO_ERR_INVALID_CALL);
  EXPECT_EQ(PltAudioSetCooperation(1), PLT_AUDIO_ERR_INVALID_CALL);
}

// The SDL backend with the dummy driver: the game thread stops pumping for half a second.
TEST_F(AudioTest, AfterAStallTheCursorHasMovedWithTheClock) {
  UseSdl("dummy");
  PltAudioKeepCapture(true);
  const u32 open_before = PltClockMs();
  ASSERT_EQ(PltAudioOpen(), PLT_AUDIO_OK);
  const u32 open_after = PltClockMs();
  ASSERT_EQ(PltAudioDeviceKind(), PLT_AUDIO_DEVICE_SDL);
  const i64 lead = PltAudioLeadFrames();
  ASSERT_EQ(lead, 2205);
  std::vector<i16> ramp(524288);  // 1 MB: no sample is 0, and each differs from its neighbours
  for (u32 k = 0; k < ramp.size(); ++k) ramp[k] = static_cast<i16>(k % 32749 + 1);
  u32 b = Buffer(ramp, 44100);
  ASSERT_EQ(PltAudioPlay(b, true), PLT_AUDIO_OK);
  PumpFor(200);
  i64 before = Cursor(b) / 2;
  u32 stall_ms = PltClockMs();
  i64 stall_clock = static_cast<i64>(PltAudioDeviceClock());
  PltClockWaitUntil(stall_ms + 500);
  i64 after = Cursor(b) / 2;
  i64 stalled = static_cast<i64>(PltClockMs() - stall_ms) * 441 / 10;
  EXPECT_NEAR(after - before, stalled, lead);
  EXPECT_NEAR(static_cast<i64>(PltAudioDeviceClock()) - stall_clock, stalled, lead);
  PumpFor(200);
  EXPECT_GT(Cursor(b) / 2, after);
  // The device clock and the platform clock since the open, each clock read bracketed by the
  // other's, since a busy machine can hold the test up between two reads.
  const u32 now_before = PltClockMs();
  const i64 device = static_cast<i64>(PltAudioDeviceClock());
  const u32 now_after = PltClockMs();
  // The dummy driver plays slower than the clock: a device that late is caught up, not
  // skipped, as long as it is less than four leads behind.
  EXPECT_GE(device, static_cast<i64>(now_before - open_after) * 441 / 10 - 4 * lead);
  EXPECT_LE(device, static_cast<i64>(now_after - open_before) * 441 / 10 + lead);
  // Every frame was the ramp's next sample (or the one after it, where the mix ran fast to
  // catch the device up), or silence while the queue lay empty, through which the buffer
  // moved on unheard: nothing was played twice or out of order.
  const std::vector<i16>& out = PltAudioCaptured();
  auto first = std::find_if(out.begin(), out.end(), [](i16 v) { return v != 0; });
  ASSERT_NE(first, out.end());
  size_t started = (first - out.begin()) / 2;
  // A busy machine can hold the device up before its first frame too: the clock then moved the
  // cursor past the ramp's start, and the first frame heard tells by how much.
  size_t at = static_cast<size_t>(*first - 1);  // the ramp's index at the frame
  u32 heard = 0, silent = 0;
  for (size_t f = started; f < out.size() / 2; ++f, ++at) {
    const i16 v = out[2 * f];
    ASSERT_EQ(v, out[2 * f + 1]);
    if (v == 0) {
      ++silent;
      continue;
    }
    ++heard;
    const i16 here = ramp[at % ramp.size()], next = ramp[(at + 1) % ramp.size()];
    if (v == here) continue;
    // Running fast, the mix reads between two samples; where the ramp falls from its top
    // back to 1 that may be any value.
    if (next == 1 && here == 32749) continue;
    ASSERT_EQ(v, next) << f;
    ++at;
  }
  // The stall was passed over, not played late.
  EXPECT_GE(silent, stalled - 2 * lead);
  EXPECT_GT(heard, 2u * 200 * 441 / 10 - lead);
}

// The SDL backend with the dummy driver on a virtual clock that jumps a second ahead: SDL's
// queue drains in real time, so it falls behind the platform clock.
TEST_F(AudioTest, WhenSdlFallsBehindThePlatformClockTheBuffersJumpAhead) {
  UseSdl("dummy");
  PltClockSetVirtual(0, 0);
  ASSERT_EQ(PltAudioOpen(), PLT_AUDIO_OK);
  ASSERT_EQ(PltAudioDeviceKind(), PLT_AUDIO_DEVICE_SDL);
  const i64 lead = PltAudioLeadFrames();
  u32 b = 0;
  ASSERT_EQ(PltAudioCreateBuffer(1048576, 44100, &b), PLT_AUDIO_OK);
  ASSERT_EQ(PltAudioPlay(b, true), PLT_AUDIO_OK);
  i64 before = Cursor(b) / 2;
  PltClockAdvance(1000);
  EXPECT_NEAR(static_cast<i64>(PltAudioDeviceClock()), 44100, lead);
  EXPECT_NEAR(Cursor(b) / 2 - before, 44100, lead);
}

// The SDL backend with the dummy driver on a virtual clock that moves on while SDL's queue,
// drained in real time, barely does. A device late by more than a lead but less than four
// plays on through everything queued, nothing skipped, while the buffers move on a little
// faster than it plays; later than that, the buffers jump ahead to the clock. (A 2 s lead:
// the queue never runs dry during the test.)
TEST_F(AudioTest, ALateSdlDeviceCatchesUpWithoutSkippingUnlessFarBehind) {
  const struct {
    u32 late_ms;  // how far the platform clock moves on
    bool jumps;
  } cases[] = {{3000, false}, {7000, false}, {9000, true}};
  const std::vector<i16> ones(524288, 1);  // every frame heard is 1, every frame passed over 0
  for (const auto& c : cases) {
    SCOPED_TRACE(c.late_ms);
    PltResetAudio();
    UseSdl("dummy");
    setenv("VERDANT_AUDIO_LEAD", "2000", 1);
    PltClockSetVirtual(0, 0);
    PltAudioKeepCapture(true);
    ASSERT_EQ(PltAudioOpen(), PLT_AUDIO_OK);
    ASSERT_EQ(PltAudioDeviceKind(), PLT_AUDIO_DEVICE_SDL);
    const i64 lead = PltAudioLeadFrames(), late = i64{c.late_ms} * 441 / 10;
    const u32 b = Buffer(ones, 44100);
    ASSERT_EQ(PltAudioPlay(b, true), PLT_AUDIO_OK);  // after a lead of silence queued
    const std::vector<i16>& out = PltAudioCaptured();
    ASSERT_EQ(out.size(), 2u * lead);
    const i64 before = Cursor(b) / 2;
    PltClockAdvance(c.late_ms);
    const i64 device = static_cast<i64>(PltAudioDeviceClock());
    const i64 moved = Cursor(b) / 2 - before;
    const i64 mixed = static_cast<i64>(out.size() / 2);
    if (c.jumps) {
      EXPECT_EQ(device, late);
      EXPECT_GT(moved, late - lead);
    } else {
      EXPECT_LT(device, late - lead);
      EXPECT_LT(moved, lead);
    }
    // SDL drains its queue (in real time) and the pumps top it up.
    i64 since = 0;  // how far the buffer moved on meanwhile
    for (u32 waited = 0; (since = Cursor(b) / 2 - before - moved) < lead / 8 && waited < 5000;
         waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const i64 heard = static_cast<i64>(out.size() / 2) - mixed;
    ASSERT_GE(heard, lead / 8);
    const i64 passed_over = std::count(out.begin() + 2 * lead, out.end(), 0) / 2;
    if (c.jumps) {
      EXPECT_GE(passed_over, late - lead);
      EXPECT_EQ(since, heard);  // on time again: at the device's pace
    } else {
      EXPECT_EQ(passed_over, 0);
      EXPECT_EQ(since, heard + heard / 100);  // a hundredth faster
    }
    PltAudioClose();
  }
}

// The SDL backend with the disk driver: what the device played ends up in a file.
TEST_F(AudioTest, ACaptureThroughTheDiskDriverHoldsTheBufferUnbroken) {
  std::string path = ::testing::TempDir() + "verdant_disk_audio.raw";
  UseSdl("disk");
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  setenv("VERDANT_AUDIO_LEAD", "500", 1);
  ASSERT_EQ(PltAudioOpen(), PLT_AUDIO_OK);
  ASSERT_EQ(PltAudioDeviceKind(), PLT_AUDIO_DEVICE_SDL);
  const std::vector<i16> sine = Sine(11025, 1000, 44100, 16384, 0.3);
  ASSERT_EQ(std::count(sine.begin(), sine.end(), 0), 0);
  PumpFor(50);
  u32 b = Buffer(sine, 44100);
  ASSERT_EQ(PltAudioPlay(b, false), PLT_AUDIO_OK);
  u64 ends = PltAudioDeviceClock() + PltAudioLeadFrames() + sine.size();
  while (PltAudioDeviceClock() < ends + 4410) PumpFor(10);
  PltAudioClose();
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  std::vector<i16> out(bytes.size() / 2);
  std::copy(bytes.begin(), bytes.begin() + out.size() * 2, reinterpret_cast<char*>(out.data()));
  auto first = std::find_if(out.begin(), out.end(), [](i16 v) { return v != 0; });
  ASSERT_NE(first, out.end());
  size_t start = (first - out.begin()) / 2;
  EXPECT_GT(start, 0u);
  ASSERT_GE(out.size() / 2, start + sine.size() + 1);
  EXPECT_EQ(Channel(out, 0, start, sine.size()), sine);
  EXPECT_EQ(Channel(out, 1, start, sine.size()), sine);
  EXPECT_TRUE(AllZero(std::vector<i16>(out.begin() + 2 * (start + sine.size()), out.end())));
}
}  // namespace

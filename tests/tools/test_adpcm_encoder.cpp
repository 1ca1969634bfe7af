// The kit's ADPCM encoder through the program's decoder: exact reconstruction, the quality of
// the round trip on tones, sweeps and noise, no wrapped sample, the starting state, the padded
// tail.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/adpcm.h"
#include "tools/kit/sound/sound.h"

namespace {
const double demo_pi = 3.14159265358979323846;

std::vector<i16> Sine(double hertz, double amplitude, u32 count) {
  std::vector<i16> s(count);
  for (u32 n = 0; n < count; ++n)
    s[n] = static_cast<i16>(std::lround(amplitude * std::sin(2 * demo_pi * hertz * n / 22050)));
  return s;
}

// A sweep from f0 to f1 over the length, the same time in each octave.
std::vector<i16> Sweep(double f0, double f1, double amplitude, u32 count) {
  std::vector<i16> s(count);
  double phase = 0;
  for (u32 n = 0; n < count; ++n) {
    phase += 2 * demo_pi * f0 * std::pow(f1 / f0, double(n) / count) / 22050;
    s[n] = static_cast<i16>(std::lround(amplitude * std::sin(phase)));
  }
  return s;
}

// White noise through a four-pole low-pass at the corner, scaled to the RMS.
std::vector<i16> LowPassNoise(double corner, double rms, u32 count) {
  std::vector<double> x(count);
  uint32_t seed = 12345;
  double a = std::exp(-2 * demo_pi * corner / 22050), y[4] = {};
  for (u32 n = 0; n < count; ++n) {
    seed = seed * 1664525u + 1013904223u;
    double v = (seed >> 8) / 8388608.0 - 1.0;
    for (double& stage : y) v = stage = (1 - a) * v + a * stage;
    x[n] = v;
  }
  double sum = 0;
  for (double v : x) sum += v * v;
  const double scale = rms / std::sqrt(sum / count);
  std::vector<i16> s(count);
  for (u32 n = 0; n < count; ++n)
    s[n] = static_cast<i16>(std::lround(std::fmax(-32768, std::fmin(32767, x[n] * scale))));
  return s;
}

std::vector<i16> Square(double hertz, i16 level, u32 count) {
  std::vector<i16> s(count);
  for (u32 n = 0; n < count; ++n)
    s[n] = std::fmod(hertz * n / 22050, 1.0) < 0.5 ? level : static_cast<i16>(-level);
  return s;
}

// The program's decoding of the code, checked against the encoder's reconstruction, with no
// code 8 and no code whose delta leaves 16 bits.
std::vector<i16> DecodeAndCheck(const DEMO_ADPCM& code) {
  std::vector<i16> out(code.words.size() * 8);
  const u32* source = code.words.data();
  if (!code.words.empty())
    adpcm_decode(&source, out.data(), adpcm_state(code.sample, code.index),
                 static_cast<u32>(code.words.size()));
  EXPECT_EQ(out, code.decoded);
  u32 state = adpcm_state(code.sample, code.index);
  u32 wrapped = 0, eights = 0;
  for (size_t n = 0; n < out.size(); ++n) {
    const u32 nibble = code.words[n / 8] >> (4 * (n % 8)) & 15;
    const i32 c = nibble < 8 ? static_cast<i32>(nibble) : static_cast<i32>(nibble) - 16;
    const i32 intended = static_cast<i16>(state & 0xFFFF) + c * adpcm_step_table[state >> 24];
    wrapped += intended < -32768 || intended > 32767;
    eights += nibble == 8;
    state = adpcm_next_state(state, nibble);
  }
  EXPECT_EQ(wrapped, 0u) << "decoded samples that wrapped";
  EXPECT_EQ(eights, 0u) << "codes of 8";
  return out;
}

double SnrDb(const std::vector<i16>& signal, const std::vector<i16>& decoded) {
  double s = 0, e = 0;
  for (size_t n = 0; n < signal.size(); ++n) {
    s += double(signal[n]) * signal[n];
    e += (double(signal[n]) - decoded[n]) * (double(signal[n]) - decoded[n]);
  }
  return 10 * std::log10(s / e);
}

TEST(AdpcmEncoderTest, RoundTripsKeepTheirQuality) {
  struct Case {
    const char* what;
    std::vector<i16> signal;
    double min_snr_db;
  };
  const Case cases[] = {
      {"1 kHz sine at -6 dBFS", Sine(1000, 16384, 22050), 27},
      {"100 Hz - 4 kHz sweep at -6 dBFS", Sweep(100, 4000, 16384, 22050), 27},
      {"noise below 3 kHz at 8000 RMS", LowPassNoise(3000, 8000, 22050), 11},
      {"+-32000 square wave", Square(441, 32000, 22050), 3},
      {"full-scale sine at 5 kHz", Sine(5000, 32767, 4410), 10},
      {"loud noise below 8 kHz at 14000 RMS", LowPassNoise(8000, 14000, 22050), 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DEMO_ADPCM code = DemoAdpcmEncode(c.signal.data(), static_cast<u32>(c.signal.size()));
    ASSERT_EQ(code.words.size(), (c.signal.size() + 7) / 8);
    std::vector<i16> decoded = DecodeAndCheck(code);
    decoded.resize(c.signal.size());
    const double snr = SnrDb(c.signal, decoded);
    EXPECT_GE(snr, c.min_snr_db);
  }
}

TEST(AdpcmEncoderTest, StartsFromTheStateItIsGiven) {
  const std::vector<i16> tone = Sine(700, 12000, 4000);
  const DEMO_ADPCM from_zero = DemoAdpcmEncodeFrom(tone.data(), 4000, 0);
  EXPECT_EQ(from_zero.sample, 0);
  EXPECT_EQ(from_zero.index, 0);
  DecodeAndCheck(from_zero);
  const DEMO_ADPCM from_state =
      DemoAdpcmEncodeFrom(tone.data(), 4000, adpcm_state(static_cast<u16>(-500), 30));
  EXPECT_EQ(from_state.sample, static_cast<u16>(-500));
  EXPECT_EQ(from_state.index, 30);
  DecodeAndCheck(from_state);
  // An index above the table starts where the decoder would: at 60.
  const DEMO_ADPCM above = DemoAdpcmEncodeFrom(tone.data(), 4000, adpcm_state(0, 200));
  EXPECT_EQ(above.index, ADPCM_MAX_INDEX);
  DecodeAndCheck(above);
}

TEST(AdpcmEncoderTest, FitsTheStartingIndexToTheOpening) {
  // Opening at full scale and falling fast: the first sample and a large index at most 60.
  std::vector<i16> loud(2000);
  for (u32 n = 0; n < loud.size(); ++n)
    loud[n] = static_cast<i16>(32767 * std::cos(2 * demo_pi * 3000 * n / 22050));
  const DEMO_ADPCM code = DemoAdpcmEncode(loud.data(), static_cast<u32>(loud.size()));
  EXPECT_EQ(code.sample, 32767);
  EXPECT_LE(code.index, ADPCM_MAX_INDEX);
  EXPECT_GE(code.index, 40u);
  DecodeAndCheck(code);
  // A quiet opening starts small.
  const std::vector<i16> quiet = Sine(200, 50, 2000);
  EXPECT_LE(DemoAdpcmEncode(quiet.data(), 2000).index, 10);
}

TEST(AdpcmEncoderTest, ThePaddedTailFallsTowardsZero) {
  // 8k + 3 samples held at 20000: five samples of silence complete the last word.
  const std::vector<i16> held(8 * 100 + 3, 20000);
  const DEMO_ADPCM code = DemoAdpcmEncode(held.data(), static_cast<u32>(held.size()));
  ASSERT_EQ(code.words.size(), 101u);
  const std::vector<i16> decoded = DecodeAndCheck(code);
  for (size_t n = held.size(); n < decoded.size(); ++n) EXPECT_LT(decoded[n], decoded[n - 1]) << n;
  EXPECT_GE(decoded[held.size() - 1], 19900);
}
}  // namespace

// The installation's effect sounds, read back as the program reads them: its banks found,
// loaded and registered, every sample decoded by the program's decoder; the length, level and
// spectrum each row of the effect table asks for, silent ends, no DC; the review files.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "audio/adpcm.h"
#include "audio/banks.h"
#include "audio/datafile.h"
#include "platform/png.h"
#include "support.h"
#include "tools/kit/sound/sound.h"

namespace {
const double full_scale = 32767;

class SoundEffectsTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    adpcm_build_table();
  }
  // Writes the sounds of the installation into drive C: and registers its three banks.
  void LoadBanks(bool quick) {
    ASSERT_TRUE(DemoWriteSounds(DEMO_TARGET{root_ + "/verdant", root_ + "/cd", quick}));
    ASSERT_TRUE(PltChangeFolder("C:\\verdant"));
    testing::internal::CaptureStdout();
    for (u32 bank = 0; bank < SOUND_BANKS; ++bank) {
      const SOUND_BLOCK* block = load_data_file(static_cast<u32>(dsound_bank_file(bank, 22050, 1)));
      ASSERT_NE(block, nullptr);
      dsound_register_bank(bank, block);
    }
    testing::internal::GetCapturedStdout();
  }
  // A sample as the program plays it.
  std::vector<i16> Decoded(u32 number) {
    const SAMPLE_INFO* info = sound_sample(number);
    std::vector<i16> out(8 * static_cast<size_t>(info->length));
    const u32* source = info->data;
    if (info->length)
      adpcm_decode(&source, out.data(),
                   adpcm_state(info->sample, static_cast<u16>(info->step_index)), info->length);
    return out;
  }
};

double Peak(const std::vector<i16>& s) {
  double peak = 0;
  for (i16 v : s) peak = std::fmax(peak, std::fabs(v));
  return peak;
}
double Rms(const std::vector<i16>& s) {
  double sum = 0;
  for (i16 v : s) sum += double(v) * v;
  return std::sqrt(sum / s.size());
}
double Db(double level) { return 20 * std::log10(level / full_scale); }

// The share of the sample's energy between lo and hi hertz.
double EnergyShare(const std::vector<i16>& s, double lo, double hi) {
  u32 n = 1;
  while (n < s.size()) n <<= 1;
  const std::vector<double> power =
      DemoPowerSpectrum(s.data(), static_cast<u32>(s.size()), n, false);
  double inside = 0, all = 0;
  for (size_t k = 1; k < power.size(); ++k) {
    const double hz = k * 22050.0 / n;
    all += power[k];
    if (hz >= lo && hz < hi) inside += power[k];
  }
  return inside / all;
}

TEST_F(SoundEffectsTest, EverySampleHasTheLengthAndLevelOfItsRow) {
  LoadBanks(true);
  struct Row {
    u32 first, last;
    double min_seconds, max_seconds;
  };
  const Row rows[] = {
      {0, 4, 0.35, 0.5},    {5, 8, 0.25, 0.35},  {9, 11, 0.08, 0.15},  {12, 12, 0.09, 0.11},
      {13, 14, 0.04, 0.07}, {16, 17, 0.25, 0.4}, {18, 20, 0.1, 0.3},   {21, 26, 0.1, 0.3},
      {27, 27, 0.27, 0.33}, {28, 28, 0.6, 0.9},  {29, 29, 0.13, 0.17}, {30, 30, 0.18, 0.22},
      {31, 32, 0.4, 0.7},   {33, 33, 0.8, 1.0},  {34, 34, 0.36, 0.44}, {35, 35, 0.13, 0.17},
      {36, 37, 1.0, 2.0},
  };
  for (const Row& row : rows)
    for (u32 number = row.first; number <= row.last; ++number) {
      SCOPED_TRACE("sample " + std::to_string(number));
      const std::vector<i16> s = Decoded(number);
      const double seconds = s.size() / 22050.0;
      EXPECT_GE(seconds, row.min_seconds);
      EXPECT_LE(seconds, row.max_seconds);
      EXPECT_LE(Db(Peak(s)), -1.0);
      // Silent at both ends (the padded tail included), no DC offset.
      ASSERT_FALSE(s.empty());
      EXPECT_LE(std::abs(s.front()), 0.01 * full_scale);
      EXPECT_LE(std::abs(s.back()), 0.01 * full_scale);
      double sum = 0;
      for (i16 v : s) sum += v;
      EXPECT_LE(std::fabs(sum / s.size()), 0.002 * full_scale);
      EXPECT_EQ(sound_sample(number)->bank, number < 36 ? 0u : 1u);
    }
  // No sample 15 (no caller plays it) and no speech in the speech bank.
  EXPECT_EQ(sound_sample(15)->length, 0u);
  for (u32 number = 38; number < SOUND_SAMPLES; ++number)
    EXPECT_EQ(sound_sample(number)->data, nullptr);
}

TEST_F(SoundEffectsTest, LevelsSitWhereTheyAreExpected) {
  LoadBanks(true);
  std::map<u32, double> peak, rms;
  for (u32 number = 0; number < 38; ++number)
    if (number != 15) {
      const std::vector<i16> s = Decoded(number);
      peak[number] = Db(Peak(s));
      rms[number] = Db(Rms(s));
    }
  // The loud impacts at -1 dBFS.
  for (u32 loud : {9u, 26u, 28u, 29u}) EXPECT_GE(peak[loud], -1.5) << loud;
  // Swishes fall in level from the fastest to the slowest, the woods and the irons.
  for (u32 number : {1u, 2u, 3u, 4u, 6u, 7u, 8u}) {
    EXPECT_LT(peak[number], peak[number - 1]) << number;
    EXPECT_LT(rms[number], rms[number - 1]) << number;
  }
  // A swish below a strike, a putt well below a drive, foliage and birdsong quiet.
  EXPECT_LT(peak[0], peak[26] - 3);
  EXPECT_LT(peak[5], peak[20] - 3);
  EXPECT_LT(peak[13], peak[26] - 6);
  EXPECT_LT(peak[14], peak[13]);
  EXPECT_LT(peak[11], peak[10]);
  EXPECT_LT(peak[10], peak[9]);
  for (u32 quiet : {31u, 32u, 36u, 37u}) EXPECT_LE(peak[quiet], -10) << quiet;
}

TEST_F(SoundEffectsTest, SpectraMatchTheirDescriptions) {
  LoadBanks(true);
  // Bounces and the trunk mostly below 1 kHz, foliage above 2 kHz, putts' "tock" at 1.2-1.8 kHz.
  for (u32 low : {9u, 10u, 11u, 35u}) EXPECT_GT(EnergyShare(Decoded(low), 0, 1000), 0.6) << low;
  for (u32 high : {31u, 32u}) EXPECT_GT(EnergyShare(Decoded(high), 2000, 11025), 0.8) << high;
  for (u32 putt : {13u, 14u}) EXPECT_GT(EnergyShare(Decoded(putt), 1100, 1900), 0.5) << putt;
  // The woods' swishes brighter than the slowest, the irons higher than the woods.
  EXPECT_GT(EnergyShare(Decoded(0), 1000, 11025), EnergyShare(Decoded(4), 1000, 11025));
  EXPECT_GT(EnergyShare(Decoded(5), 1500, 11025), EnergyShare(Decoded(0), 1500, 11025));
  // Birdsong between 2 and 6 kHz.
  for (u32 song : {36u, 37u}) EXPECT_GT(EnergyShare(Decoded(song), 2000, 6000), 0.8) << song;
}

TEST_F(SoundEffectsTest, TheFullRunWritesTheSameBanksAndItsReviewFiles) {
  ASSERT_TRUE(DemoWriteSounds(DEMO_TARGET{root_ + "/verdant", root_ + "/cd", false}));
  const std::string full =
      ReadFile("verdant/SFX/PHYSICAL.22C") + ReadFile("verdant/SFX/AMBIENTS.22C");
  LoadBanks(true);
  EXPECT_EQ(ReadFile("verdant/SFX/PHYSICAL.22C") + ReadFile("verdant/SFX/AMBIENTS.22C"), full);
  EXPECT_EQ(ReadFile("verdant/SFX/COMMENTS.22C").size(), SOUND_BANK_HEAD);
  // Beside the installation, not in it: a preview of every effect, the encoder's own
  // reconstruction, which is what the program decodes from the bank.
  u32 previews = 0;
  for (const auto& entry : std::filesystem::directory_iterator(root_ + "/sound_previews")) {
    (void)entry;
    ++previews;
  }
  EXPECT_EQ(previews, demo_effect_count);
  for (u32 k = 0; k < demo_effect_count; ++k) {
    const DEMO_EFFECT& e = demo_effects[k];
    const std::vector<i16> decoded = Decoded(e.number);
    char name[64];
    std::snprintf(name, sizeof name, "sound_previews/%02u_%s.wav", static_cast<unsigned>(e.number),
                  e.name);
    EXPECT_EQ(ReadFile(name), DemoEncodeWav(decoded, 22050)) << name;
  }
  const std::string wav = ReadFile("sound_previews/28_HIT_METAL.wav");
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.size(), 44 + 2 * Decoded(28).size());
  i32 width = 0, height = 0;
  std::vector<u8> rgb;
  EXPECT_TRUE(PltReadPng((root_ + "/sound_effects.png").c_str(), &width, &height, &rgb));
  EXPECT_GT(width, 1000);
  EXPECT_FALSE(FileExists("verdant/sound_effects.png"));
}
}  // namespace

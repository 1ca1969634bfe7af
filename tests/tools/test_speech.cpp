// Speech made by espeak-ng: the WAV check, the finishing of the sound, a sentence of every
// language through the encoder, joined sentences with their starts, the cache, and the demo's
// spoken samples played through the sound layer, whole and cut off by the next phrase.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "audio/adpcm.h"
#include "audio/sound_fixture.h"
#include "tools/kit/sound/speech.h"

namespace sound_test {
namespace {
// Opens in binary so that NUL bytes and line ends survive, which the cache entries and the sample
// files depend on. A file that cannot be opened gives an empty string, so callers check a size or
// look for a key before they use the bytes.
std::string ReadHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The samples a speech segment decodes to.
std::vector<i16> Decode(const std::string& segment) {
  // Built here because the plain TESTs have no fixture to do it and the decoder should not depend
  // on which test ran first.
  adpcm_build_table();
  const u8* p = reinterpret_cast<const u8*>(segment.data());
  // A segment is a 4-byte head followed by 32-bit words of eight 4-bit codes. With 404 bytes that
  // is 100 words and 800 samples. The segment must hold at least its head, or the unsigned
  // subtraction wraps.
  const u32 words = static_cast<u32>((segment.size() - 4) / 4);
  std::vector<i16> out(8 * words);
  const u32* source = reinterpret_cast<const u32*>(p + 4);
  // The head holds two little-endian 16-bit values: the starting sample in bytes 0-1 and the step
  // index in bytes 2-3.
  adpcm_decode(&source, out.data(),
               adpcm_state(static_cast<u16>(p[0] | p[1] << 8), static_cast<u16>(p[2] | p[3] << 8)),
               words);
  return out;
}

// Runs over the length of the signal only, so decoded must be at least as long; the padding that
// fills its last word is left out of the measure. A perfect copy of a sounding signal has no noise
// and gives infinity, which still passes a lower bound.
f64 SignalToNoise(const std::vector<i16>& signal, const std::vector<i16>& decoded) {
  f64 power = 0, noise = 0;
  for (size_t i = 0; i < signal.size(); ++i) {
    power += static_cast<f64>(signal[i]) * signal[i];
    const f64 d = static_cast<f64>(signal[i]) - decoded[i];
    noise += d * d;
  }
  // A ratio of powers, hence 10 and not 20: 25 dB means the error carries about 1/316 of the
  // signal's power.
  return 10 * std::log10(power / noise);
}

// Builds a 44-byte head and then the samples. The samples are written as 16-bit values whatever
// format, channels and bits say, so a test can falsify one field of the head and leave the rest of
// the file unchanged. Four samples make 52 bytes, with 44 in the RIFF size field.
std::string Wav(u32 format, u32 channels, u32 rate, u32 bits, const std::vector<i16>& samples) {
  std::string w = "RIFF";
  DemoPut32(&w, 36 + 2 * static_cast<u32>(samples.size()));
  w += "WAVEfmt ";
  DemoPut32(&w, 16);
  DemoPut16(&w, format);
  DemoPut16(&w, channels);
  DemoPut32(&w, rate);
  DemoPut32(&w, rate * channels * bits / 8);
  DemoPut16(&w, channels * bits / 8);
  DemoPut16(&w, bits);
  w += "data";
  DemoPut32(&w, 2 * static_cast<u32>(samples.size()));
  for (i16 s : samples) DemoPut16(&w, static_cast<u16>(s));
  return w;
}

// Tests here point VERDANT_SPEECH_CACHE at folders of their own. The variable belongs to the whole
// process, so the fixture puts back what it found, and later tests use the cache the run was
// started with.
class SpeechTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    const char* cache = std::getenv("VERDANT_SPEECH_CACHE");
    // Unset and set-but-empty are kept apart, because TearDown restores the first with unsetenv
    // and the second with setenv.
    had_cache_ = cache != nullptr;
    // Copied, since a later setenv may invalidate the pointer getenv returned.
    if (cache) cache_ = cache;
  }
  void TearDown() override {
    if (had_cache_)
      setenv("VERDANT_SPEECH_CACHE", cache_.c_str(), 1);
    else
      unsetenv("VERDANT_SPEECH_CACHE");
    SoundTest::TearDown();
  }
  bool had_cache_ = false;
  std::string cache_;
};

TEST(SpeechWavTest, OnlyMono16BitPcmAt22050HzIsTaken) {
  const std::vector<i16> samples = {1, -2, 300, -32768};
  // Each refused case differs from the valid one in a single respect. The cut at 30 bytes falls
  // inside the fmt chunk, which ends at byte 36; the cut at 36 keeps that chunk whole but leaves
  // no data chunk.
  struct {
    const char* name;
    std::string bytes;
    bool taken;
  } cases[] = {
      {"valid", Wav(1, 1, 22050, 16, samples), true},
      {"stereo", Wav(1, 2, 22050, 16, samples), false},
      {"44100 Hz", Wav(1, 1, 44100, 16, samples), false},
      {"8-bit", Wav(1, 1, 22050, 8, samples), false},
      {"not PCM", Wav(3, 1, 22050, 16, samples), false},
      {"not RIFF", "RIFX" + Wav(1, 1, 22050, 16, samples).substr(4), false},
      {"cut in its head", Wav(1, 1, 22050, 16, samples).substr(0, 30), false},
      {"no data", Wav(1, 1, 22050, 16, {}).substr(0, 36), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<i16> pcm;
    std::string error;
    EXPECT_EQ(DemoReadSpeechWav(c.bytes, &pcm, &error), c.taken);
    if (c.taken) {
      EXPECT_EQ(pcm, samples);
    } else {
      EXPECT_NE(error, "");
    }
  }
  // A data chunk that claims more than the file holds gives what there is.
  std::string cut = Wav(1, 1, 22050, 16, samples);
  // Takes off one sample: the head still claims 8 bytes of data, 6 remain, and three samples are
  // expected.
  cut.resize(cut.size() - 2);
  std::vector<i16> pcm;
  std::string error;
  ASSERT_TRUE(DemoReadSpeechWav(cut, &pcm, &error));
  EXPECT_EQ(pcm, std::vector<i16>(samples.begin(), samples.end() - 1));
}

TEST(SpeechFinishTest, SilenceIsTrimmedThePeakIsMinus3DbAndTheEndsFade) {
  // Silence on both sides of 4000 loud samples: exact zeros before them, and a tail that is not
  // quite zero after them, so trimming has to work by level and not by equality with 0.
  std::vector<i16> pcm(1000, 0);
  for (u32 i = 0; i < 4000; ++i) pcm.push_back(static_cast<i16>(i % 2 ? 10000 : -10000));
  pcm.insert(pcm.end(), {20, -30, 0, 0});  // below the silence level
  DemoFinishSpeech(&pcm);
  ASSERT_EQ(pcm.size(), 4000u);
  EXPECT_EQ(pcm.front(), 0);
  EXPECT_EQ(pcm.back(), 0);
  i32 peak = 0;
  for (i16 s : pcm) peak = std::max(peak, std::abs(static_cast<i32>(s)));
  EXPECT_EQ(peak, 23197);                          // 32767 at -3 dBFS
  EXPECT_NEAR(std::abs(pcm[55]), 23197 / 2, 200);  // half-way through the 5 ms fade
  // 5 ms at 22050 Hz is 110 samples, so index 110 is the first one past the fade and stands at
  // full level.
  EXPECT_EQ(std::abs(pcm[110]), 23197);
  // With nothing above the silence level the whole sound is trimmed away; it is not scaled up to
  // the peak.
  std::vector<i16> silent(500, 3);
  DemoFinishSpeech(&silent);
  EXPECT_TRUE(silent.empty());
}

TEST_F(SpeechTest, ASentenceInEveryLanguageSurvivesTheEncoder) {
  // In the order of the language numbers, since the index also picks the voice.
  const char* const sentences[DEMO_LANGUAGES] = {
      "The ball rolls gently towards the hole.", "Der Ball rollt sanft zum Loch.",
      "La balle roule doucement vers le trou.", "La bola rueda suavemente hacia el hoyo.",
      "La palla rotola dolcemente verso la buca."};
  for (u32 language = 0; language < DEMO_LANGUAGES; ++language) {
    SCOPED_TRACE(demo_speech_voices[language]);
    std::vector<i16> pcm;
    std::string text, error;
    ASSERT_TRUE(DemoToCodePage850(sentences[language], &text, &error));
    ASSERT_TRUE(DemoSynthesise(text, language, &pcm, &error)) << error;
    EXPECT_GT(pcm.size(), 22050u);  // more than a second
    DEMO_SPEECH speech;
    ASSERT_TRUE(DemoSpeak({text}, language, &speech, &error)) << error;
    // A single sentence gets no pause before or after it, so it equals the plain synthesis.
    EXPECT_EQ(speech.pcm, pcm);
    const std::vector<i16> decoded = Decode(speech.segment);
    // Decoding yields whole words of 8 samples, so the result may run past the sound but must not
    // fall short of it.
    ASSERT_GE(decoded.size(), pcm.size());
    EXPECT_GE(SignalToNoise(pcm, decoded), 25.0);
  }
}

TEST_F(SpeechTest, SentencesAreJoinedWithAPauseAndTheirStartsReported) {
  std::string error;
  std::vector<i16> first, second;
  ASSERT_TRUE(DemoSynthesise("Fore!", 0, &first, &error)) << error;
  ASSERT_TRUE(DemoSynthesise("Nice shot.", 0, &second, &error)) << error;
  DEMO_SPEECH speech;
  // The tilde must leave no trace in the sound: the second sentence is compared with "Nice shot."
  // synthesised without it.
  ASSERT_TRUE(DemoSpeak({"Fore!", "Nice ~shot."}, 0, &speech, &error)) << error;
  const size_t pause = 22050 * DEMO_SENTENCE_PAUSE_MS / 1000;
  ASSERT_EQ(speech.pcm.size(), first.size() + pause + second.size());
  EXPECT_TRUE(std::equal(first.begin(), first.end(), speech.pcm.begin()));
  EXPECT_TRUE(std::all_of(speech.pcm.begin() + static_cast<long>(first.size()),
                          speech.pcm.begin() + static_cast<long>(first.size() + pause),
                          [](i16 s) { return s == 0; }));
  EXPECT_TRUE(std::equal(second.begin(), second.end(),
                         speech.pcm.end() - static_cast<long>(second.size())));
  // The second start counts the pause as well, and is rounded down to whole milliseconds.
  EXPECT_EQ(speech.starts_ms,
            (std::vector<u32>{0, static_cast<u32>((first.size() + pause) * 1000 / 22050)}));
}

TEST_F(SpeechTest, TheCacheGivesTheSameBytesAndIsReadBeforeSynthesising) {
  const std::string folder = root_ + "/cache";
  setenv("VERDANT_SPEECH_CACHE", "", 1);  // none
  std::string error;
  // Three runs of one sentence: without a cache, with an empty cache that it fills, and with the
  // filled cache.
  DEMO_SPEECH uncached, stored, read;
  ASSERT_TRUE(DemoSpeak({"Keep your head down."}, 0, &uncached, &error)) << error;
  setenv("VERDANT_SPEECH_CACHE", folder.c_str(), 1);
  ASSERT_TRUE(DemoSpeak({"Keep your head down."}, 0, &stored, &error)) << error;
  ASSERT_TRUE(DemoSpeak({"Keep your head down."}, 0, &read, &error)) << error;
  EXPECT_EQ(stored.segment, uncached.segment);
  EXPECT_EQ(read.segment, uncached.segment);
  // One entry; made to hold another sound, it is what the next run speaks.
  std::vector<std::filesystem::path> entries;
  for (const auto& e : std::filesystem::directory_iterator(folder)) entries.push_back(e.path());
  ASSERT_EQ(entries.size(), 1u);
  std::string entry = ReadHost(entries[0].string());
  // An entry is its key, a NUL and then the WAV. The key is kept when the sound is replaced, so
  // that the entry still matches its sentence.
  const size_t key = entry.find('\0');
  ASSERT_NE(key, std::string::npos);
  const std::vector<i16> tone = Cosine(4410, 441, 20000);
  ASSERT_TRUE(
      DemoWriteFile(entries[0].string(), entry.substr(0, key + 1) + Wav(1, 1, 22050, 16, tone)));
  std::vector<i16> pcm, finished = tone;
  ASSERT_TRUE(DemoSynthesise("Keep your head down.", 0, &pcm, &error)) << error;
  // The spoken result equals the finished tone, not the raw one: the cache holds the sound before
  // trimming, scaling and fading, and these are applied after each read.
  DemoFinishSpeech(&finished);
  EXPECT_EQ(pcm, finished);
  // Another voice is another entry.
  ASSERT_TRUE(DemoSynthesise("Keep your head down.", 1, &pcm, &error)) << error;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            2);
}

TEST_F(SpeechTest, TheEncodedSegmentIsCachedUnderItsTextAndVoice) {
  const std::string folder = root_ + "/segments";
  setenv("VERDANT_SPEECH_CACHE", folder.c_str(), 1);
  std::string error, segment, again;
  DEMO_SPEECH speech;
  ASSERT_TRUE(DemoSpeak({"Straight down the middle."}, 0, &speech, &error)) << error;
  ASSERT_TRUE(DemoSpeakSegment("Straight down the middle.", 0, &segment, &error)) << error;
  EXPECT_EQ(segment, speech.segment);
  std::vector<std::filesystem::path> entries;
  // DemoSpeak has left its WAV entry in the same folder, so only the .seg files are counted.
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().extension() == ".seg") entries.push_back(e.path());
  ASSERT_EQ(entries.size(), 1u);
  // A second run takes the entry as it stands, without encoding again.
  std::string entry = ReadHost(entries[0].string());
  const size_t key = entry.find('\0');
  ASSERT_NE(key, std::string::npos);
  // "kept" is no valid segment, so getting it back unchanged shows that the entry was neither
  // decoded nor made anew.
  ASSERT_TRUE(DemoWriteFile(entries[0].string(), entry.substr(0, key + 1) + "kept"));
  ASSERT_TRUE(DemoSpeakSegment("Straight down the middle.", 0, &again, &error)) << error;
  EXPECT_EQ(again, "kept");
  // Another text or voice misses: each is spoken and kept beside it.
  const std::pair<const char*, u32> others[] = {{"Straight down the middle!", 0},
                                                {"Straight down the middle.", 1}};
  for (const auto& other : others) {
    // The segment is requested first, while the cache has no entry for it; DemoSpeak then supplies
    // the bytes to compare.
    ASSERT_TRUE(DemoSpeakSegment(other.first, other.second, &again, &error)) << error;
    ASSERT_TRUE(DemoSpeak({other.first}, other.second, &speech, &error)) << error;
    EXPECT_EQ(again, speech.segment) << other.first << " " << other.second;
  }
  size_t segments = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    segments += e.path().extension() == ".seg";
  EXPECT_EQ(segments, 3u);
  // DEMO_LANGUAGES is one past the last language and must be refused, even for a text that is
  // already cached.
  EXPECT_FALSE(DemoSpeakSegment("Straight down the middle.", DEMO_LANGUAGES, &again, &error));
}

TEST_F(SpeechTest, ADemoSampleIsHeardWholeAndCutOffByTheNextPhrase) {
  const std::string welcome = ReadHost(VERDANT_DEMO_DATA "/verdant/DATA/TDWELENG.RAW");
  const std::string putting = ReadHost(VERDANT_DEMO_DATA "/verdant/DATA/TDPUTENG.RAW");
  ASSERT_GT(welcome.size(), 4000u);
  ASSERT_GT(putting.size(), 4000u);
  // 8 samples a word, each lasting two output frames because 22050 Hz speech plays at 44100 Hz. A
  // file of 4004 bytes gives 1000 words, 8000 samples and 16000 frames.
  const u32 welcome_frames = static_cast<u32>((welcome.size() - 4) / 4 * 8 * 2);
  Start({});
  // Alone: heard from its start to its end, in both channels alike.
  ASSERT_EQ(SndPlaySpeech(Phrase({welcome}), 0), 1);
  const u32 voice = static_cast<u32>(VoiceOf(SFX_SPEECH, 0));
  // Frames x 1000 / 44100, reduced: 16000 frames are 362 ms.
  const u32 ms = welcome_frames * 10 / 441;
  Run(ms - 2);
  EXPECT_EQ(dsound_is_playing(voice), 1u);
  Run(30);
  EXPECT_EQ(dsound_is_playing(voice), 0u);
  const std::vector<i16> alone = Channel(0, 0, welcome_frames);
  EXPECT_EQ(alone, Channel(1, 0, welcome_frames));
  const RUN heard = Heard();
  EXPECT_LT(heard.first, 44u);
  EXPECT_GT(heard.end, welcome_frames - 441);  // the fade ends it in its last 10 ms
  EXPECT_LE(heard.end, welcome_frames + 2);
  // The reference for the second phrase, recorded from a fresh start. Sound layer, audio and
  // virtual clock are all reset, so frame 0 of the recording is the moment the phrase begins.
  const std::vector<i16> putting_alone = [&] {
    SndShutdown();
    PltResetAudio();
    PltClockSetVirtual(0, 0);
    Start({});
    EXPECT_EQ(SndPlaySpeech(Phrase({putting}), 0), 1);
    Run(1000);
    return Channel(0, 0, 44100);
  }();

  // A phrase started half-way takes the voice: from that moment on only it is heard.
  SndShutdown();
  PltResetAudio();
  PltClockSetVirtual(0, 0);
  Start({});
  ASSERT_EQ(SndPlaySpeech(Phrase({welcome}), 0), 1);
  const u32 half = ms / 2;
  Run(half);
  // Written out by hand: the entry pairs the negated byte count with a pointer into putting, and
  // the zero entry closes the list.
  const SPEECH_SEGMENT next[] = {
      {-static_cast<i32>(putting.size()), reinterpret_cast<const u8*>(putting.data())},
      {0, nullptr}};
  ASSERT_EQ(SndPlaySpeech(next, 0), 1);
  EXPECT_EQ(static_cast<u32>(VoiceOf(SFX_SPEECH, 0)), voice);
  Run(1000);
  // Milliseconds to frames, 44.1 each, rounded down: 181 ms is frame 7982.
  const size_t cut = half * 441 / 10;
  EXPECT_EQ(Channel(0, 0, cut),
            std::vector<i16>(alone.begin(), alone.begin() + static_cast<long>(cut)));
  // An exact match from the cut onwards means nothing of the first phrase is mixed into the
  // second, and that the second starts without delay.
  EXPECT_EQ(Channel(0, cut, 44100), putting_alone);
}

}  // namespace
}  // namespace sound_test

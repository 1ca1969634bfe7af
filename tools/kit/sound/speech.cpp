// Speech made by espeak-ng: the child process, the cache of its WAV output, the check of the
// WAV, the finishing of the sound and the speech segment.
#include "tools/kit/sound/speech.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/process.h"

// Turns text into finished speech samples and ADPCM segments by running espeak-ng. DemoSynthesise
// gets a sentence's WAV through DemoCachedWav, parses it with DemoReadSpeechWav and cleans it with
// DemoFinishSpeech; DemoSpeak joins sentences and encodes the whole. DemoSpeakSegment puts a
// second cache of encoded segments in front of that path. Both caches share one folder and entry
// format but use different keys, so after a change to the finish or encoder the raw WAVs can still
// be reused. The voices here are indexed by language number, so their order matters.
const char* const demo_speech_voices[DEMO_LANGUAGES] = {"en-gb", "de", "fr-fr", "es", "it"};

namespace {
const char demo_espeak[] = "espeak-ng";
const char demo_espeak_missing[] =
    "espeak-ng cannot be run: install the Debian package espeak-ng (apt-get install espeak-ng)";
// Samples below this magnitude at the ends are silence (about -54 dBFS).
const i32 demo_silence = 64;
// About 23197.
const f64 demo_peak = 32767.0 * 0.70794578438;  // -3 dBFS
// 110 samples.
const u32 demo_fade_samples = DEMO_SPEECH_RATE * 5 / 1000;

// Little-endian. The caller must have checked that four bytes exist at this offset; the casts
// through u8 stop bytes of 0x80 and above from sign-extending into the others.
u32 DemoGet32(const std::string& b, size_t at) {
  return static_cast<u32>(static_cast<u8>(b[at])) |
         static_cast<u32>(static_cast<u8>(b[at + 1])) << 8 |
         static_cast<u32>(static_cast<u8>(b[at + 2])) << 16 |
         static_cast<u32>(static_cast<u8>(b[at + 3])) << 24;
}
u32 DemoGet16(const std::string& b, size_t at) {
  return static_cast<u32>(static_cast<u8>(b[at])) | static_cast<u32>(static_cast<u8>(b[at + 1]))
                                                        << 8;
}

bool DemoReadHost(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// FNV-1a, 64 bits.
u64 DemoHash(const std::string& key) {
  // The u8 cast keeps accented letters from sign-extending, so file names do not depend on whether
  // char is signed.
  u64 hash = 14695981039346656037ull;
  for (char c : key) hash = (hash ^ static_cast<u8>(c)) * 1099511628211ull;
  return hash;
}

// espeak-ng's WAV of a UTF-8 text in a voice.
bool DemoRunEspeak(const std::string& utf8, const char* voice, std::string* wav,
                   std::string* error) {
  const std::string folder = std::filesystem::temp_directory_path().string();
  const std::string text_file = DemoUniqueName(folder, "verdant-speech-text");
  const std::string wav_file = DemoUniqueName(folder, "verdant-speech-wav");
  bool done = DemoWriteFile(text_file, utf8);
  if (!done) *error = "cannot write " + text_file;
  // "-b 1" tells espeak-ng the text is UTF-8. The text goes by file, so a sentence starting with a
  // dash cannot be taken for an option.
  const char* const argv[] = {
      demo_espeak,       "-v",   voice, "-b", "1", "-w", wav_file.c_str(), "-f",
      text_file.c_str(), nullptr};
  if (done) {
    const i32 status = PltRunProgram(argv, nullptr);
    done = status == 0 && DemoReadHost(wav_file, wav);
    // A negative status is reported as a program that could not be started; any other failure
    // names the text.
    if (!done) *error = status < 0 ? demo_espeak_missing : "espeak-ng failed on: " + utf8;
  }
  std::error_code ignored;
  // Both temporary files are removed on success and failure alike; one that was never created is
  // no error.
  std::filesystem::remove(text_file, ignored);
  std::filesystem::remove(wav_file, ignored);
  return done;
}

// A cache entry holds its key before its bytes, so that a collision of hashes is a miss.
std::string DemoCachePath(const std::string& key, const char* extension) {
  const std::string folder = DemoSpeechCacheFolder();
  // An empty path means no cache: reads then miss and writes do nothing.
  if (folder.empty()) return "";
  char name[40];
  std::snprintf(name, sizeof name, "%016llx%s", static_cast<unsigned long long>(DemoHash(key)),
                extension);
  return folder + "/" + name;
}
bool DemoCacheRead(const std::string& key, const char* extension, std::string* bytes) {
  const std::string path = DemoCachePath(key, extension);
  std::string cached;
  // The size test comes first so that the byte after the key exists. That byte must be the zero
  // separator, or an entry for a longer key beginning with this one would match. On a miss the
  // output is left untouched.
  if (path.empty() || !DemoReadHost(path, &cached) || cached.size() <= key.size() ||
      cached.compare(0, key.size(), key) != 0 || cached[key.size()] != 0)
    return false;
  bytes->assign(cached, key.size() + 1, std::string::npos);
  return true;
}
void DemoCacheWrite(const std::string& key, const char* extension, const std::string& bytes) {
  const std::string path = DemoCachePath(key, extension);
  // Nothing is reported when the entry cannot be kept: the caller already has its bytes, and the
  // next run makes them again.
  if (!path.empty() && DemoMakeFolder(DemoSpeechCacheFolder()))
    DemoReplaceFile(path, key + '\0' + bytes);
}

// The WAV from the cache, or made and kept there.
bool DemoCachedWav(const std::string& utf8, const char* voice, const std::string& version,
                   std::string* wav, std::string* error) {
  // The version in the key makes a different espeak-ng miss the old entries. The WAV is kept raw,
  // before any finishing.
  const std::string key = version + "\n" + voice + "\n" + utf8;
  if (DemoCacheRead(key, ".wav", wav)) return true;
  if (!DemoRunEspeak(utf8, voice, wav, error)) return false;
  DemoCacheWrite(key, ".wav", *wav);
  return true;
}

// What the finish and the encoder make of a fixed sound, as hex: a change of either changes it.
std::string DemoEncoderPrint() {
  // Worked out once a run. The 1102 samples take the same route as speech: finish, encode, hash.
  static const std::string print = [] {
    std::vector<i16> pcm(DEMO_SPEECH_RATE / 20);
    for (size_t i = 0; i < pcm.size(); ++i)
      pcm[i] = static_cast<i16>(9000 * std::sin(0.07 * i) + 4000 * std::sin(0.31 * i) *
                                                              std::exp(-0.0005 * i));
    DemoFinishSpeech(&pcm);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx",
                  static_cast<unsigned long long>(DemoHash(DemoEncodeSegment(
                      DemoAdpcmEncode(pcm.data(), static_cast<u32>(pcm.size()))))));
    return std::string(hex);
  }();
  return print;
}
}  // namespace

bool DemoEspeakVersion(std::string* version, std::string* error) {
  // Asked once a run: the answer does not change.
  static const struct VERSION {
    bool found;
    std::string line;
  } known = [] {
    const std::string folder = std::filesystem::temp_directory_path().string();
    const std::string out = DemoUniqueName(folder, "verdant-espeak-version");
    const char* const argv[] = {demo_espeak, "--version", nullptr};
    // The child's standard output goes to a temporary file, of which only the first line is kept.
    // An empty answer counts as not found, and a failure is remembered for the run just as a
    // success is.
    VERSION v{PltRunProgram(argv, out.c_str()) == 0, ""};
    v.found = v.found && DemoReadHost(out, &v.line) && !v.line.empty();
    v.line = v.line.substr(0, v.line.find('\n'));
    std::error_code ignored;
    std::filesystem::remove(out, ignored);
    return v;
  }();
  if (!known.found) *error = demo_espeak_missing;
  *version = known.line;
  return known.found;
}

std::string DemoSpeechCacheFolder() {
  // Returned even when set to nothing, which is how the cache is switched off; an empty
  // XDG_CACHE_HOME or HOME is passed over instead.
  if (const char* forced = std::getenv("VERDANT_SPEECH_CACHE")) return forced;
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache)
    return std::string(cache) + "/verdant-speech";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.cache/verdant-speech";
  return "";
}

bool DemoReadSpeechWav(const std::string& bytes, std::vector<i16>* pcm, std::string* error) {
  pcm->clear();
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    *error = "espeak-ng's output is not a RIFF WAVE file";
    return false;
  }
  bool format = false;
  for (size_t at = 12; bytes.size() - at >= 8;) {
    const std::string id = bytes.substr(at, 4);
    // A chunk claiming more bytes than the file holds is cut to what is there, so an overstated
    // data size still yields its samples.
    const u64 size = std::min<u64>(DemoGet32(bytes, at + 4), bytes.size() - at - 8);
    at += 8;
    if (id == "fmt ") {
      // The size test guards the reads that follow, the last of which ends at byte 16. In order:
      // PCM tag, one channel, rate, bits per sample.
      format = size >= 16 && DemoGet16(bytes, at) == 1 && DemoGet16(bytes, at + 2) == 1 &&
               DemoGet32(bytes, at + 4) == DEMO_SPEECH_RATE && DemoGet16(bytes, at + 14) == 16;
      if (!format) {
        *error = "espeak-ng's output is not 16-bit mono PCM at 22050 Hz";
        return false;
      }
    } else if (id == "data" && format) {
      // An odd last byte is dropped. An empty data chunk still succeeds here; DemoSynthesise turns
      // that into an error.
      for (size_t i = 0; i + 1 < size; i += 2)
        pcm->push_back(static_cast<i16>(DemoGet16(bytes, at + i)));
      return true;
    }
    at += size + (size & 1);
  }
  *error = "espeak-ng's output has no PCM data";
  return false;
}

void DemoFinishSpeech(std::vector<i16>* pcm) {
  // Widened before abs, since -32768 has no positive i16.
  auto loud = [](i16 s) { return std::abs(static_cast<i32>(s)) >= demo_silence; };
  const auto first = std::find_if(pcm->begin(), pcm->end(), loud);
  // The base of the reverse iterator points just past the last loud sample, ready to be a range's
  // end.
  const auto last = std::find_if(pcm->rbegin(), pcm->rend(), loud).base();
  // With no loud sample, first is the end and last the beginning, so quiet and empty input both
  // come out empty.
  if (first >= last) {
    pcm->clear();
    return;
  }
  std::vector<i16> kept(first, last);
  i32 peak = 0;
  for (i16 s : kept) peak = std::max(peak, std::abs(static_cast<i32>(s)));
  // At least one kept sample reaches 64, so there is no division by zero. A peak of 11598 is about
  // doubled, and one of 32767 is lowered to 23197.
  const f64 gain = demo_peak / peak;
  const size_t n = kept.size();
  for (size_t i = 0; i < n; ++i) {
    f64 fade = 1.0;
    if (i < demo_fade_samples) fade = static_cast<f64>(i) / demo_fade_samples;
    // Where a short sound's two fades overlap, the smaller factor wins. The first and last samples
    // become exactly 0, so joined pauses start without a click; sample 55 from either end gets
    // half its level.
    if (n - 1 - i < demo_fade_samples)
      fade = std::min(fade, static_cast<f64>(n - 1 - i) / demo_fade_samples);
    kept[i] = static_cast<i16>(std::lround(kept[i] * gain * fade));
  }
  *pcm = std::move(kept);
}

bool DemoSynthesise(const std::string& text, u32 language, std::vector<i16>* pcm,
                    std::string* error) {
  std::string version, wav;
  // Checked before the language indexes the voice table.
  if (language >= DEMO_LANGUAGES) {
    *error = "no voice for language " + std::to_string(language);
    return false;
  }
  std::string spoken = text;
  // Done before the WAV key is built, so texts differing only in pause signs share one WAV.
  spoken.erase(std::remove(spoken.begin(), spoken.end(), '~'), spoken.end());
  if (!DemoEspeakVersion(&version, error) ||
      !DemoCachedWav(DemoCodePage850ToUtf8(spoken), demo_speech_voices[language], version, &wav,
                     error) ||
      !DemoReadSpeechWav(wav, pcm, error))
    return false;
  DemoFinishSpeech(pcm);
  // Happens when the output holds nothing above the silence threshold. Failing here also assures
  // DemoSpeak that each sentence adds samples.
  if (pcm->empty()) {
    *error = "espeak-ng said nothing for: " + DemoCodePage850ToUtf8(text);
    return false;
  }
  return true;
}

bool DemoSpeak(const std::vector<std::string>& sentences, u32 language, DEMO_SPEECH* speech,
               std::string* error) {
  *speech = DEMO_SPEECH{};
  // 6615 samples.
  const size_t pause = DEMO_SPEECH_RATE * DEMO_SENTENCE_PAUSE_MS / 1000;
  for (const std::string& sentence : sentences) {
    std::vector<i16> pcm;
    if (!DemoSynthesise(sentence, language, &pcm, error)) return false;
    // Added only before a later sentence, so the speech neither begins nor ends with a pause.
    if (!speech->pcm.empty()) speech->pcm.resize(speech->pcm.size() + pause, 0);
    // Taken after the pause is added: a second sentence following one of 1 s starts at (22050 +
    // 6615) * 1000 / 22050 = 1300 ms.
    speech->starts_ms.push_back(static_cast<u32>(speech->pcm.size() * 1000 / DEMO_SPEECH_RATE));
    speech->pcm.insert(speech->pcm.end(), pcm.begin(), pcm.end());
  }
  // Encoded once over the joined sound, so a single starting state serves all sentences. If a
  // sentence fails earlier, the segment stays empty.
  speech->segment =
      DemoEncodeSegment(DemoAdpcmEncode(speech->pcm.data(), static_cast<u32>(speech->pcm.size())));
  return true;
}

bool DemoSpeakSegment(const std::string& text, u32 language, std::string* segment,
                      std::string* error) {
  std::string version;
  if (language >= DEMO_LANGUAGES) {
    *error = "no voice for language " + std::to_string(language);
    return false;
  }
  // The version is part of the key, so espeak-ng must run even when the segment is already cached.
  if (!DemoEspeakVersion(&version, error)) return false;
  // Uses the text as given, pause signs included, unlike the WAV key.
  const std::string key = "segment " + DemoEncoderPrint() + " " +
                          std::to_string(DEMO_SPEECH_RATE) + "\n" + version + "\n" +
                          demo_speech_voices[language] + "\n" + text;
  if (DemoCacheRead(key, ".seg", segment)) return true;
  DEMO_SPEECH speech;
  if (!DemoSpeak({text}, language, &speech, error)) return false;
  *segment = speech.segment;
  DemoCacheWrite(key, ".seg", *segment);
  return true;
}

// Speech for the demo installation, made at generation time by espeak-ng (the Debian package
// espeak-ng), which runs as a child process on an argument vector, the text in a temporary
// file. Its output is kept in a cache outside the installation, keyed by a hash of the text,
// the voice and espeak-ng's version, so that a second run does not synthesise again.
#pragma once

#include <string>
#include <vector>

#include "core/types.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/sound/sound.h"

enum : u32 {
  DEMO_SPEECH_RATE = 22050,
  DEMO_SENTENCE_PAUSE_MS = 300,  // between joined sentences
};
// espeak-ng's voice for each language of demo_language_codes.
extern const char* const demo_speech_voices[DEMO_LANGUAGES];

// espeak-ng's version line; false (naming the package) when it cannot be run.
bool DemoEspeakVersion(std::string* version, std::string* error);
// The cache folder: VERDANT_SPEECH_CACHE (empty: no cache), else "verdant-speech" in
// XDG_CACHE_HOME or in HOME's ".cache"; empty for none.
std::string DemoSpeechCacheFolder();

// The samples of a WAV file that is RIFF, PCM, 16-bit mono at 22050 Hz; false with the reason.
bool DemoReadSpeechWav(const std::string& bytes, std::vector<i16>* pcm, std::string* error);
// Trims the silence at both ends, normalises to a peak of -3 dBFS and fades in and out over
// 5 ms.
void DemoFinishSpeech(std::vector<i16>* pcm);
// A text in code page 850 spoken in a language, finished: false with the reason.
bool DemoSynthesise(const std::string& text, u32 language, std::vector<i16>* pcm,
                    std::string* error);

// Sentences (code page 850; the typewriter's pause sign "~" is not spoken) synthesised one by
// one and joined with DEMO_SENTENCE_PAUSE_MS of silence between them, where each starts, and
// the whole as one speech segment: u16 initial sample, u16 initial step index, the ADPCM words.
struct DEMO_SPEECH {
  std::vector<i16> pcm;
  std::vector<u32> starts_ms;
  std::string segment;
};
bool DemoSpeak(const std::vector<std::string>& sentences, u32 language, DEMO_SPEECH* speech,
               std::string* error);
// One sentence's segment as DemoSpeak makes it, kept in the cache too under the text, the voice,
// espeak-ng's version, the rate and what the finish and the encoder make of a fixed sound.
bool DemoSpeakSegment(const std::string& text, u32 language, std::string* segment,
                      std::string* error);

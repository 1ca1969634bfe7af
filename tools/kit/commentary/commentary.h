// The commentary of the demo installation: the commentary's sources (built into the
// kit), its speech banks spoken by espeak-ng, and the files of every language: the six scripts
// in "DATA\", the index "SFX\DSIDX" + code + ".22A" and the bank "SFX\DSFX_" + code + ".22A".
#pragma once

#include <map>
#include <set>
#include <string>

#include "core/types.h"
#include "tools/kit/commentary/compiler.h"
#include "tools/kit/formats/demo.h"

// The commentary's sources and tables (code page 850).
bool DemoCommentarySources(CMC_INPUT* input, std::string* error);

// A language's index (a u16 0, then the offsets of samples 0..1331) and bank (each sample one
// speech segment). Each sample with a text is spoken, of those in `spoken` only when given;
// every other one is a silent word (the starting state and one word of codes 0), since an
// empty sample would end a phrase.
struct DEMO_SPEECH_BANK {
  std::string index, bank;
};
enum : u32 { DEMO_SILENT_WORD_BYTES = 8 };
// A bank of these segments by sample number, every other sample a silent word.
DEMO_SPEECH_BANK DemoAssembleSpeechBank(const std::map<i32, std::string>& segments);
bool DemoBuildSpeechBanks(const CMC_COMMENTARY& commentary,
                          const std::set<i32>* spoken[DEMO_LANGUAGES],
                          DEMO_SPEECH_BANK banks[DEMO_LANGUAGES], std::string* error);
// The samples a quick installation speaks in a language: all in English; in German (whose round
// test plays holes 1 to 3 in metres) all but the numbers in feet and yards, the announcements of
// later holes and the metres beyond the quick course's reach; elsewhere the test phrase and the
// first hole's announcements with the remarks that follow them.
std::set<i32> DemoQuickSpokenSamples(const CMC_COMMENTARY& commentary, u32 language);
// The lengths of what a language's records can say, from its bank: every sample a record can
// reach has at least DEMO_LEAST_SAMPLE_MS of speech, and each record with its longest follow-on
// lasts at most DEMO_LONGEST_PHRASE_MS, those of the flight (sections 1 to 3) under
// DEMO_LONGEST_FLIGHT_MS; of those spoken when given, the records whose every sample is. False
// with the first fault.
enum : u32 { DEMO_LEAST_SAMPLE_MS = 100, DEMO_LONGEST_PHRASE_MS = 5900, DEMO_LONGEST_FLIGHT_MS = 1500 };
bool DemoCheckCommentary(const CMC_COMMENTARY& commentary, u32 language,
                         const DEMO_SPEECH_BANK& bank, const std::set<i32>* spoken,
                         std::string* error);
// The longest a record can last with its longest follow-on, in ms (0 for a sum without a
// range, which cannot be measured).
f64 DemoLongestPhraseMs(const CMC_LANGUAGE& language, u16 section, size_t record,
                        const DEMO_SPEECH_BANK& bank);
// The bytes of a sample in a bank (empty outside it), and their number.
std::string DemoBankSample(const DEMO_SPEECH_BANK& bank, i32 sample);
u32 DemoBankSampleBytes(const DEMO_SPEECH_BANK& bank, i32 sample);

// The scripts, indexes and banks of the five languages; without quick also the review files
// beside the installation: "commentary_previews/<code>_<phrase>.wav" and a sheet of their
// spectrograms, "commentary_<code>.png", of the test phrase and of 7, 21, 105, 250 and 690
// yards, and the listing of every script, "commentary_listings/<stem><code>.txt".
bool DemoWriteCommentary(const DEMO_TARGET& target);

// The commentary of the demo installation: the first commentary's sources (built into the
// kit), its speech banks spoken by espeak-ng, and the files of every language: the six scripts
// in "DATA\", the index "SFX\DSIDX" + code + ".22A" and the bank "SFX\DSFX_" + code + ".22A".
#pragma once

#include <map>
#include <set>
#include <string>

#include "core/types.h"
#include "tools/kit/commentary/compiler.h"
#include "tools/kit/formats/demo.h"

// The first commentary's sources and tables (code page 850).
bool DemoFirstCommentary(CMC_INPUT* input, std::string* error);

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
// The samples a quick installation speaks in a language: all in English; elsewhere the test
// phrase and what the records before the shot can say.
std::set<i32> DemoQuickSpokenSamples(const CMC_COMMENTARY& commentary, u32 language);
// The bytes of a sample in a bank (empty outside it).
std::string DemoBankSample(const DEMO_SPEECH_BANK& bank, i32 sample);

// The scripts, indexes and banks of the five languages; without quick also the review files
// beside the installation: "commentary_previews/<code>_<phrase>.wav" and a sheet of their
// spectrograms, "commentary_<code>.png", of the test phrase and of 7, 21, 105, 250 and 690
// yards, and the listing of every script, "commentary_listings/<stem><code>.txt".
bool DemoWriteCommentary(const DEMO_TARGET& target);
